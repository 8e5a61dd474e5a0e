/*
 * Holds the state of the open river project and carries it between memory, the project file and
 * the data folder beside it. Opening takes a lock, finishes an interrupted save, reads the project
 * file, settles the engine and then loads sections, grid data and cases. Saving gathers the writes
 * into one commit and puts the modified marks back if it fails. The current engine decides the
 * attribute definitions and the template for case files, and a cancelled engine question is
 * reported through CancelFlag.
 */
#include "TRProject.h"

#include "MessageService.h"
#include "PackFile.h"
#include "PlotDocument.h"
#include "ProgramDir.h"
#include "RiverFileText.h"
#include "Rprj.h"
#include "SplitUndoLists.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRDataUndoItem.h"
#include "TRMeshData.h"
#include "TRParamList.h"
#include "TVeksPlugin.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString defaultComment()
{
    return "(" + RprjText("str1") + ")";
}

// The journal of an interrupted save, in the data folder.
const QString kJournal = QStringLiteral("Save.journal");

// The folder of the project file: the journal names its files from there.
QString projectFolder(const QString& projectFile)
{
    const qsizetype slash = projectFile.lastIndexOf('/');
    return slash < 0 ? QStringLiteral("./") : projectFile.left(slash + 1);
}

QString withSlash(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

// The parameter template as a case receives it: always plain text.
bool readTemplate(const QString& path, QByteArray& plain)
{
    QByteArray bytes;
    if (!readBytes(path, bytes))
        return false;
    // A template that is not packed is taken as it is: the comma expression assigns first and then
    // returns true.
    if (!IsPackedFile(path))
        return plain = bytes, true;
    return InflateBytes(bytes, plain);
}

}  // namespace

// The member ProgramDir hides the function of the same name, hence the leading :: in the
// initialisers. The body runs after them, so RemoveWorkFiles already finds ProgramDir with its
// closing slash.
TRProject::TRProject()
    : SurEdit(std::make_unique<TRSurEdit>())
    , MeshData(std::make_unique<TRMeshData>())
    , DivideMeshData(std::make_unique<TRMeshData>())
    , CalcData(std::make_unique<TRCalcData>())
    , VerticCalcData(std::make_unique<TRCalcData>())
    , ParamList(std::make_unique<TRParamList>())
    , DataUndo(std::make_unique<TRDataUndoItem>())
    , PlotLib(CreatePlotDocument())
    , CalcPlugins(std::make_unique<TVeksPlugin>())
    , PostPlugins(std::make_unique<TVeksPlugin>())
    , PrePlugins(std::make_unique<TVeksPlugin>())
    , CreateDate(NowDateTimeText())
    , Comment(defaultComment())
    , ProgramDir(withSlash(::ProgramDir()))
    , WorkDir(withSlash(::ProgramDir()))
{
    RemoveWorkFiles();
}

TRProject::~TRProject() = default;

// The generator's work files belong to the running program and to the grid in memory, never to
// another project.
void TRProject::RemoveWorkFiles()
{
    // The generator's work files belong to the running program, not to a project; another
    // instance on this program folder keeps its own.
    if (!WorkLock.held() &&
        WorkLock.acquire(QFile::encodeName(ProgramDir + "VekS.lock").toStdString()) ==
            veks::files::FileLock::Result::HeldByOther)
        return;
    // Only a lock held by another instance stops the removal; any other result lets it go on. A
    // file that is not there does no harm, as QFile::remove just returns false.
    for (const char* name : {"Surface.csv", "calcdata.txt", "LineParameter.dat", "calcdata.csv"})
        QFile::remove(ProgramDir + QString::fromLatin1(name));
}

// Empties the project but keeps the engine names, CasesInUse and DataUndo, which CloseProject
// clears. With DataDir empty, LoadCases and SaveCases return at once and do nothing.
void TRProject::New()
{
    Author.clear();
    CreateDate = TodayText();
    Comment = defaultComment();
    ProjectFile.clear();
    DataDir.clear();
    ReleaseProjectLock();
    SurEdit->Reset();
    MeshData->Clear();
    ParamList->Clear();
    BackImageList.clear();
    SplitFileCounts.clear();
    // The grid of the project before must not stand for the new river when its sections
    // cannot be read or its generation fails.
    DivideMeshData->Clear();
    CalcData->ClearGrid();
    VerticCalcData->ClearGrid();
    RemoveWorkFiles();
}

void TRProject::CloseProject()
{
    New();
    EngineCaption.clear();
    EngineExeName.clear();
    CasesInUse = false;
    // Lowered after New(), so that nothing it does while emptying the parts can count as an
    // unsaved change.
    SurEdit->Modified = false;
    MeshData->Modified = false;
    MeshData->SourceFile.clear();
    DataUndo->Clear();
    SnapshotIndex = 0;
    SnapshotCount = 0;
    SnapshotTaken = false;
}

void TRProject::ReadProjectFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // Both paths are set before the file is read and stay when it cannot be; the other fields are
    // then left alone. "/p/river.x" gives the data folder "/p/river.file/".
    ProjectFile = path;
    DataDir = ChangeFileExt(path, QStringLiteral(".file")) + "/";
    QStringList lines;
    if (!QFileInfo(path).isFile() || !readTextLines(path, lines))
        return;
    // value() gives an empty text for a missing line, so a short file is accepted. The order must
    // match WriteProjectFile.
    Author = lines.value(0);
    CreateDate = lines.value(1);
    EngineCaption = lines.value(2);
    EngineExeName = lines.value(3);
    Comment = lines.value(4);
}

bool TRProject::WriteProjectFile(QString* failed)
{
    const QStringList lines{Author, CreateDate, EngineCaption, EngineExeName, Comment};
    if (!MarkedReadOnly(ProjectFile) && writeTextLinesCrLf(ProjectFile, lines))
        return true;
    if (failed)
        *failed = ProjectFile;
    return false;
}

// Up to the engine question everything can still be called off: the lock is a local one and the
// project's fields are kept in before. Later on, cases that cannot be read are reported and make
// the result false, but the new project stays in place.
bool TRProject::Open(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Nothing of a file that is no project is taken: no engine question, nothing written.
    if (!IsProjectFile(path)) {
        ShowError(RprjText("str81") + "\n" + path, RprjText("str9"));
        return false;
    }
    // A cancelled Open keeps the project that is open; a later Save must not write it over
    // the project that was not opened.
    const QStringList before{ProjectFile, DataDir, Author, CreateDate, EngineCaption,
                             EngineExeName, Comment};
    const QString dataDir = ChangeFileExt(path, QStringLiteral(".file")) + "/";
    veks::files::FileLock lock;
    if (!LockProject(path, lock)) {
        CancelFlag = true;
        return false;
    }
    // A save that was killed midway is finished first, so that one whole save is read.
    if (!veks::files::RecoverCommit(QFile::encodeName(dataDir + kJournal).toStdString(),
                                    QFile::encodeName(projectFolder(path)).toStdString())) {
        ShowError(RprjText("str62") + "\n" + dataDir + kJournal, RprjText("str9"));
        CancelFlag = true;
        return false;
    }
    ReadProjectFile(path);

    bool engineChanged = false;
    if (const TVeksPluginItem* engine = CalcPlugins->Current()) {
        // Only the file name is compared, so the same engine installed in another folder raises no
        // question.
        const QString exeName = FileNamePart(engine->ExePath);
        if (EngineCaption != engine->Caption || EngineExeName != exeName) {
            const QString text = RprjText("str10") + "\n" + RprjText("str11") + " : "
                                 + EngineCaption + "\n\n" + RprjText("str12") + " ["
                                 + engine->Caption + "] " + RprjText("str13") + "\n\n[OK]"
                                 + RprjText("str14") + "\n" + RprjText("str15");
            if (MessageService::instance().message(text, RprjText("str9"), MsgType::Warning,
                                                   MsgButtons::OkCancel) != MsgResult::Ok) {
                CancelFlag = true;
                // The indexes follow the order in which before was filled; the two lists have to
                // change together.
                ProjectFile = before[0];
                DataDir = before[1];
                Author = before[2];
                CreateDate = before[3];
                EngineCaption = before[4];
                EngineExeName = before[5];
                Comment = before[6];
                return false;
            }
            engineChanged = true;
            EngineCaption = engine->Caption;
            EngineExeName = exeName;
        }
    }
    if (lock.held())
        ProjectLock.takeOver(lock);
    // Only a changed engine is written back, so a project on read-only media still opens.
    if (engineChanged) {
        QString failed;
        if (!WriteProjectFile(&failed))
            ShowError(RprjText("str41") + "\n" + failed, RprjText("str9"));
    }

    // The engine has to be settled first, because both attribute loaders read the AttrSet of the
    // current one.
    SelectEngine(EngineCaption);
    LoadAttrDefs();
    LoadVerticAttrDefs();

    SurEdit->LoadFromFile(DataFile("Surface.txt"));
    BackImageList.clear();
    ReadBackImages(DataFile("BackImage.csv"));
    SplitFileCounts.clear();

    MeshData->Clear();
    if (QFileInfo(DataFile("Surface.csv")).isFile())
        MeshData->LoadFromFile(DataFile("Surface.csv"), 0);
    MeshData->Modified = false;
    DivideMeshData->Clear();
    if (QFileInfo(DataFile("DivideIni/Surface.csv")).isFile()) {
        DivideMeshData->NoErrorLog = true;
        DivideMeshData->LoadFromFile(DataFile("DivideIni/Surface.csv"), 0);
        DivideMeshData->NoErrorLog = false;
    }
    // Without sections, the grid data, the cases and the start of the split undo are all left out,
    // and the project still counts as opened.
    if (MeshData->Count() == 0) {
        // No cases of a previously open project may stay behind to be saved into this one.
        ParamList->Clear();
        return true;
    }

    if (QFileInfo(DataFile("calcdata.txt")).isFile()) {
        CalcData->LoadFromFile(DataFile("calcdata.txt"));
        if (QFileInfo(DataFile("LineParameter.dat")).isFile())
            CalcData->LineAttr.LoadFromFile(DataFile("LineParameter.dat"));
    }
    if (QFileInfo(DataFile("VerticIni/calcdata.txt")).isFile()) {
        VerticCalcData->LoadFromFile(DataFile("VerticIni/calcdata.txt"));
        if (QFileInfo(DataFile("VerticIni/LineParameter.dat")).isFile())
            VerticCalcData->LineAttr.LoadFromFile(DataFile("VerticIni/LineParameter.dat"));
    }

    // Taken before the correction below, so RestoreSplitState goes back to the split as it was
    // read.
    SaveSplitState();
    TMeshGenerateInfo& info = *SurEdit->GenerateInfo;
    // A single split has to end at the last section. If the settings say 40 but 38 sections were
    // loaded, SplitID[0] becomes 38 and Split[0] becomes 1; several splits are left as they are.
    if (SurEdit->WizStep > 2 && info.SplitNum() == 1 && info.SplitID[0] != MeshData->Count()) {
        info.SplitID[0] = MeshData->Count();
        info.Split[0] = 1;
    }

    bool ok = true;
    QString error;
    if (!ParamList->LoadCases(DataDir, &error)) {
        ShowError(RprjText("str42") + "\n" + error, RprjText("str9"));
        ok = false;
    }

    // The cases loaded above tell which folders to write to. Each Case.dat found there is replaced
    // by the new engine's template, and the list is read again so that memory matches the files.
    // If the template cannot be read, no case file is touched.
    if (engineChanged) {
        const TVeksPluginItem* engine = CalcPlugins->Current();
        QByteArray plain;
        QStringList failed;
        if (engine && !engine->InitSet.isEmpty() && readTemplate(engine->InitSet, plain)) {
            for (int i = 0; i < ParamList->Count(); ++i) {
                const QString target =
                    QFileInfo(ParamList->GetCase(i)->ParamPath).absolutePath() + "/Case.dat";
                if (QFileInfo(target).isFile() && !writeBytes(target, plain))
                    failed << target;
            }
        } else if (engine && ParamList->Count() > 0) {
            failed << engine->InitSet;
        }
        if (!failed.isEmpty()) {
            ShowError(RprjText("str40") + "\n" + failed.join('\n'), RprjText("str9"));
            ok = false;
        }
        ParamList->Clear();
        if (!ParamList->LoadCases(DataDir, &error)) {
            ShowError(RprjText("str42") + "\n" + error, RprjText("str9"));
            ok = false;
        }
    }

    // The undo lists start afresh with the state just loaded as their first entry, so a split of
    // the project open before cannot come back.
    SplitUndoList.clear();
    PushSplitUndo(info.Block, info.SplitID, info.Split, info.SplitP1, info.SplitP2, SnapshotIndex,
                  info.BlockNum(), info.SplitNum());
    SplitIDUndoList.clear();
    PushSplitIDUndo(info.SplitID, SnapshotIndex + 2);
    return ok;
}

bool TRProject::Save(const QString& path, int mode)
{
    if (path.isEmpty())
        return false;
    ProjectFile = path;
    DataDir = ChangeFileExt(path, QStringLiteral(".file")) + "/";
    QStringList failed;
    // Raised first: a new project that could not be written stays unsaved in every part.
    if (mode == 1) {
        MeshData->Modified = true;
        SurEdit->Modified = true;
        // The cases are written only once the wizard reached the case step: a mark raised
        // before it would ask for a save that cannot clear it.
        for (int i = 0; CasesInUse && i < ParamList->Count(); ++i)
            ParamList->GetCase(i)->Modified = true;
    }
    if (MarkedReadOnly(DataDir) || MarkedReadOnly(path)) {
        ShowError(RprjText("str40") + "\n" + (MarkedReadOnly(path) ? path : DataDir),
                  RprjText("str9"));
        return false;
    }
    // The folder has to exist before LockProject runs, since the lock file lies inside it.
    if (!QDir().mkpath(DataDir)) {
        ShowError(RprjText("str40") + "\n" + DataDir, RprjText("str9"));
        return false;
    }
    veks::files::FileLock lock;
    if (!LockProject(path, lock))
        return false;
    if (lock.held())
        ProjectLock.takeOver(lock);

    // One commit: every file is staged, then all replace the old ones, the project file last.
    // Anything that could not be written leaves the whole old save and every flag raised.
    const bool meshModified = MeshData->Modified;
    const bool gridNotSaved = CalcData->NotSaved;
    const bool settingsModified = SurEdit->Modified;
    std::vector<bool> casesModified;
    for (int i = 0; i < ParamList->Count(); ++i)
        casesModified.push_back(ParamList->GetCase(i)->Modified);
    // The journal lies in the data folder, while its names count from the project file's folder.
    // Open hands the same pair to RecoverCommit, so both places must stay in step.
    veks::files::CommitSet set(QFile::encodeName(DataFile(kJournal)).toStdString(),
                               QFile::encodeName(projectFolder(path)).toStdString());
    if (SaveFiles(mode, failed) && set.commit())
        return true;
    set.rollBack();
    for (const std::string& name : set.failed()) {
        const QString file = QFile::decodeName(QByteArray::fromStdString(name));
        if (!failed.contains(file))
            failed << file;
    }
    MeshData->Modified = MeshData->Modified || meshModified;
    CalcData->NotSaved = CalcData->NotSaved || gridNotSaved;
    SurEdit->Modified = SurEdit->Modified || settingsModified;
    // The rmdir below removes a folder only when it is empty, so case folders that hold files from
    // earlier saves remain.
    for (int i = 0; i < ParamList->Count() && i < int(casesModified.size()); ++i) {
        TRParamData* c = ParamList->GetCase(i);
        c->Modified = c->Modified || casesModified[size_t(i)];
        // A case folder made for this save holds nothing now.
        QDir().rmdir(DataDir + c->Folder);
    }
    ShowError(RprjText("str40") + "\n" + failed.join('\n'), RprjText("str9"));
    return false;
}

// Goes on after a failure so that failed names each file that could not be written; the result
// follows from that list alone. Save relies on this to decide between commit and roll-back.
bool TRProject::SaveFiles(int mode, QStringList& failed)
{
    // Either mark writes the whole group, so that sections and grid data on disk belong together,
    // apart from the exceptions made below.
    if (MeshData->Modified || CalcData->NotSaved) {
        if (!MeshData->SaveToCsv(DataFile("Surface.csv"), 0))
            failed << DataFile("Surface.csv");
        if (!MeshData->SaveObjectCsv(DataFile("Object.csv"), 0))
            failed << DataFile("Object.csv");
        // The engines of a running batch read the data folder's grid: it stays as it is,
        // and the sections stay marked for the next save.
        const bool running = BatchActive();
        if (!running && !CalcData->SaveToFile(DataFile("calcdata.txt")))
            failed << DataFile("calcdata.txt");
        if (!CalcData->LineAttr.SaveToFile(DataFile("LineParameter.dat")))
            failed << DataFile("LineParameter.dat");
        // Work files another instance wrote are never taken into this project.
        if (WorkFilesHeld() && !CopyIntoDataDir(ProgramDir + "calcdata.csv"))
            failed << DataFile("calcdata.csv");
        // Raised after the section files are written, so that nothing above can lower it again.
        if (running)
            MeshData->Modified = true;
    }

    // An existing Split.txt is left alone, and fewer than two counts mean there is no division to
    // record. Counts of 12 and 8 give the two lines "12" and "8".
    if (!QFileInfo::exists(DataFile("Split.txt")) && SplitFileCounts.size() >= 2) {
        QStringList lines;
        for (int count : SplitFileCounts)
            lines << QString::number(count);
        if (!writeTextLinesCrLf(DataFile("Split.txt"), lines))
            failed << DataFile("Split.txt");
    }

    if (!SurEdit->SaveToFile(DataFile("Surface.txt")))
        failed << DataFile("Surface.txt");
    if (!SaveBackImages(DataFile("BackImage.csv")))
        failed << DataFile("BackImage.csv");

    // The return value is not needed, because SaveCases adds at least one path to failed for each
    // case it could not complete.
    if (CasesInUse)
        ParamList->SaveCases(DataDir, mode == 1 ? 1 : 0, &failed);

    if (const TVeksPluginItem* engine = CalcPlugins->Current())
        EngineExeName = FileNamePart(engine->ExePath);
    QString projectFailed;
    if (!WriteProjectFile(&projectFailed))
        failed << projectFailed;
    return failed.isEmpty();
}

// True covers three outcomes: ProjectLock already holds this lock, it was acquired just now, or
// none can be had here. Only the second leaves lock held, which is why callers ask lock.held()
// before handing it to ProjectLock.
bool TRProject::LockProject(const QString& path, veks::files::FileLock& lock)
{
    const QString lockPath = ChangeFileExt(path, QStringLiteral(".file")) + "/VekS.lock";
    const std::string lockName = QFile::encodeName(lockPath).toStdString();
    if (ProjectLock.held() && ProjectLock.path() == lockName)
        return true;
    // Unavailable: no data folder yet, or a read-only one, where nothing is written either.
    if (lock.acquire(lockName) != veks::files::FileLock::Result::HeldByOther)
        return true;
    ShowError(RprjText("str60") + "\n" + path, RprjText("str9"));
    return false;
}

// If no engine has this caption, the current one stays, or the first becomes current when there
// was none, and the user is asked whether to go on with it.
void TRProject::SelectEngine(const QString& caption)
{
    if (caption.isEmpty())
        return;
    CalcCur = caption;
    for (int i = 0; i < CalcPlugins->Count(); ++i) {
        if (CalcPlugins->GetItem(i)->Caption == caption)
            CalcPlugins->SetCurrent(CalcPlugins->GetItem(i));
    }
    if (!CalcPlugins->Current() && CalcPlugins->Count() > 0)
        CalcPlugins->SetCurrent(CalcPlugins->GetItem(0));
    const TVeksPluginItem* engine = CalcPlugins->Current();
    // Ends here when the caption was found. With A current and an unknown C asked for, CalcCur is
    // "C" while the engine is still A, so the question follows.
    if (!engine || CalcCur == engine->Caption)
        return;

    const QString text = RprjText("str5") + "\n" + RprjText("str6") + "\nNot Found : " + caption
                         + "\n\n" + RprjText("str7") + engine->Caption + " " + RprjText("str8");
    if (MessageService::instance().message(text, RprjText("str9"), MsgType::Warning,
                                           MsgButtons::OkCancel) != MsgResult::Ok) {
        CancelFlag = true;
        return;
    }
    CalcCur = engine->Caption;
    EngineCaption = engine->Caption;
    if (!SystemIniPath.isEmpty())
        WriteSystemIni(SystemIniPath);

    // The first case takes the engine's template, unpacked: a case's Case.dat is plain text.
    if (!DataDir.isEmpty()) {
        QString target;
        if (ParamList->Count() == 0) {
            if (QFileInfo(DataFile("Case1/Case.dat")).isFile())
                target = DataFile("Case1/Case.dat");
        } else {
            target = DataDir + ParamList->GetCase(0)->Folder + "Case.dat";
        }
        QByteArray plain;
        // An empty target means there is no case file to replace. readTemplate runs inside the
        // first condition, so the second branch writes plain only after it was read successfully.
        if (!target.isEmpty() && !readTemplate(engine->InitSet, plain))
            ShowError(RprjText("str40") + "\n" + target + "\n" + engine->InitSet,
                      RprjText("str9"));
        else if (!target.isEmpty() && !writeBytes(target, plain))
            ShowError(RprjText("str40") + "\n" + target, RprjText("str9"));
    }
    if (!ProjectFile.isEmpty()) {
        EngineExeName = FileNamePart(engine->ExePath);
        QString failed;
        if (!WriteProjectFile(&failed))
            ShowError(RprjText("str41") + "\n" + failed, RprjText("str9"));
    }
    // This second call asks for a caption that is in the list, so CalcCur equals the engine's
    // caption and it returns before the question; the recursion goes no deeper.
    SelectEngine(CalcCur);
}

// A failed Save puts these marks back, so a project changed before it still counts as modified.
bool TRProject::IsModified() const
{
    if (SurEdit->Modified || MeshData->Modified)
        return true;
    for (int i = 0; i < ParamList->Count(); ++i) {
        if (ParamList->GetCase(i)->Modified)
            return true;
    }
    return false;
}

// There is one slot only: a further call replaces the state kept before.
void TRProject::SaveSplitState()
{
    const TMeshGenerateInfo& info = *SurEdit->GenerateInfo;
    SavedSplitID = info.SplitID;
    SavedSplit = info.Split;
    SavedBlock = info.Block;
    SavedSplitNum = info.SplitNum();
    SavedBlockNum = info.BlockNum();
}

// Needs an earlier SaveSplitState, which Open calls once sections are loaded. SplitP1 and SplitP2
// are not part of the kept state.
void TRProject::RestoreSplitState()
{
    TMeshGenerateInfo& info = *SurEdit->GenerateInfo;
    info.SplitID = SavedSplitID;
    info.Split = SavedSplit;
    info.Block = SavedBlock;
    info.SetSplitNum(SavedSplitNum);
    info.SetBlockNum(SavedBlockNum);
}

// EditAttr goes back to 1 only when a set of definitions was really loaded; without an engine, or
// when loading fails, the choice stays as it was.
void TRProject::LoadAttrDefs()
{
    const TVeksPluginItem* engine = CalcPlugins->Current();
    if (engine && CalcData->LoadAttrDefs(engine->AttrSet))
        SurEdit->EditAttr = 1;
}

// Takes the same AttrSet as LoadAttrDefs, and both act on the one EditAttr in SurEdit.
void TRProject::LoadVerticAttrDefs()
{
    const TVeksPluginItem* engine = CalcPlugins->Current();
    if (engine && VerticCalcData->LoadAttrDefs(engine->AttrSet))
        SurEdit->EditAttr = 1;
}
