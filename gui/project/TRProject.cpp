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
    if (!IsPackedFile(path))
        return plain = bytes, true;
    return InflateBytes(bytes, plain);
}

}  // namespace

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
    for (const char* name : {"Surface.csv", "calcdata.txt", "LineParameter.dat", "calcdata.csv"})
        QFile::remove(ProgramDir + QString::fromLatin1(name));
}

void TRProject::New()
{
    Author.clear();
    CreateDate = TodayText();
    Comment = defaultComment();
    ProjectFile.clear();
    DataDir.clear();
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
    ProjectFile = path;
    DataDir = ChangeFileExt(path, QStringLiteral(".file")) + "/";
    QStringList lines;
    if (!QFileInfo(path).isFile() || !readTextLines(path, lines))
        return;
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
    ReadProjectFile(path);

    bool engineChanged = false;
    if (const TVeksPluginItem* engine = CalcPlugins->Current()) {
        const QString exeName = FileNamePart(engine->ExePath);
        if (EngineCaption != engine->Caption || EngineExeName != exeName) {
            const QString text = RprjText("str10") + "\n" + RprjText("str11") + " : "
                                 + EngineCaption + "\n\n" + RprjText("str12") + " ["
                                 + engine->Caption + "] " + RprjText("str13") + "\n\n[OK]"
                                 + RprjText("str14") + "\n" + RprjText("str15");
            if (MessageService::instance().message(text, RprjText("str9"), MsgType::Warning,
                                                   MsgButtons::OkCancel) != MsgResult::Ok) {
                CancelFlag = true;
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
    // Only a changed engine is written back, so a project on read-only media still opens.
    if (engineChanged) {
        QString failed;
        if (!WriteProjectFile(&failed))
            ShowError(RprjText("str41") + "\n" + failed, RprjText("str9"));
    }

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

    SaveSplitState();
    TMeshGenerateInfo& info = *SurEdit->GenerateInfo;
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
    if (!QDir().mkpath(DataDir))
        failed << DataDir;

    if (const TVeksPluginItem* engine = CalcPlugins->Current())
        EngineExeName = FileNamePart(engine->ExePath);
    QString projectFailed;
    if (!WriteProjectFile(&projectFailed)) {
        // Nothing else is written next to a project file that could not be written.
        ShowError(RprjText("str40") + "\n" + projectFailed, RprjText("str9"));
        return false;
    }

    if (MeshData->Modified || CalcData->NotSaved) {
        QStringList riverFailed;
        if (!MeshData->SaveToCsv(DataFile("Surface.csv"), 0))
            riverFailed << DataFile("Surface.csv");
        if (!MeshData->SaveObjectCsv(DataFile("Object.csv"), 0))
            riverFailed << DataFile("Object.csv");
        // The engines of a running batch read the data folder's grid: it stays as it is,
        // and the sections stay marked for the next save.
        const bool running = BatchActive();
        if (!running && !CalcData->SaveToFile(DataFile("calcdata.txt")))
            riverFailed << DataFile("calcdata.txt");
        if (!CalcData->LineAttr.SaveToFile(DataFile("LineParameter.dat")))
            riverFailed << DataFile("LineParameter.dat");
        if (!CopyIntoDataDir(ProgramDir + "calcdata.csv"))
            riverFailed << DataFile("calcdata.csv");
        if (!riverFailed.isEmpty()) {
            // Keep the sections marked, so that closing asks again and the next Save retries.
            MeshData->Modified = true;
            failed << riverFailed;
        }
        if (running)
            MeshData->Modified = true;
    }

    // The division counts belong to the settings: a failed Split.txt keeps them marked.
    bool settingsWritten = true;
    if (!QFileInfo::exists(DataFile("Split.txt")) && SplitFileCounts.size() >= 2) {
        QStringList lines;
        for (int count : SplitFileCounts)
            lines << QString::number(count);
        if (!writeTextLinesCrLf(DataFile("Split.txt"), lines)) {
            failed << DataFile("Split.txt");
            settingsWritten = false;
        }
    }

    if (!SurEdit->SaveToFile(DataFile("Surface.txt"))) {
        failed << DataFile("Surface.txt");
        settingsWritten = false;
    }
    if (!SaveBackImages(DataFile("BackImage.csv"))) {
        failed << DataFile("BackImage.csv");
        settingsWritten = false;
    }
    if (!settingsWritten)
        SurEdit->Modified = true;

    if (CasesInUse)
        ParamList->SaveCases(DataDir, mode == 1 ? 1 : 0, &failed);

    if (failed.isEmpty())
        return true;
    ShowError(RprjText("str40") + "\n" + failed.join('\n'), RprjText("str9"));
    return false;
}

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
    SelectEngine(CalcCur);
}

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

void TRProject::SaveSplitState()
{
    const TMeshGenerateInfo& info = *SurEdit->GenerateInfo;
    SavedSplitID = info.SplitID;
    SavedSplit = info.Split;
    SavedBlock = info.Block;
    SavedSplitNum = info.SplitNum();
    SavedBlockNum = info.BlockNum();
}

void TRProject::RestoreSplitState()
{
    TMeshGenerateInfo& info = *SurEdit->GenerateInfo;
    info.SplitID = SavedSplitID;
    info.Split = SavedSplit;
    info.Block = SavedBlock;
    info.SetSplitNum(SavedSplitNum);
    info.SetBlockNum(SavedBlockNum);
}

void TRProject::LoadAttrDefs()
{
    const TVeksPluginItem* engine = CalcPlugins->Current();
    if (engine && CalcData->LoadAttrDefs(engine->AttrSet))
        SurEdit->EditAttr = 1;
}

void TRProject::LoadVerticAttrDefs()
{
    const TVeksPluginItem* engine = CalcPlugins->Current();
    if (engine && VerticCalcData->LoadAttrDefs(engine->AttrSet))
        SurEdit->EditAttr = 1;
}
