// The project commands New, Open, Save, Save As, Properties and close project, and the
// survey-section input that ends New.

#include "TfrmMain.h"

#include "CommaText.h"
#include "DrawMeshFields.h"
#include "FileDialogTexts.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "PackFile.h"
#include "PluginFiles.h"
#include "RiverFileText.h"
#include "Rprj.h"
#include "SplitUndoLists.h"
#include "TCaseRunSeam.h"
#include "TFormSet.h"
#include "TMeshGenerateInfo.h"
#include "TDrawLayerSeam.h"
#include "TPlanViewSeam.h"
#include "TRCalcData.h"
#include "TRDataUndoItem.h"
#include "TRMeshData.h"
#include "TRMeshDataItem.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TSectionEditorSeam.h"
#include "TVeksPlugin.h"
#include "TfrmNewDlg.h"
#include "TfrmProjectInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Reads the text at the moment of the call: mainText(39) fetches "str39" of the section "main".
QString mainText(int n)
{
    return GetLangText(QStringLiteral("main"), QStringLiteral("str%1").arg(n));
}

// Window titles carry the path in this form, and confirmReopen compares against it, so both sides
// must strip the extension the same way.
QString withoutExtension(const QString& path)
{
    return ChangeFileExt(path, QString());
}

// Only a name without a suffix gets ".vek": "River" becomes "River.vek", while "River.txt" stays
// as typed. A dot inside the name counts too, so "River.v2" is left alone.
QString withVekExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + ".vek" : path;
}

// "River.vek" keeps its data in "River.file" beside it. The result has no trailing slash; callers
// that need one add it.
QString dataFolderOf(const QString& projectFile)
{
    return ChangeFileExt(projectFile, QStringLiteral(".file"));
}

// The tool buttons of the project commands, disabled while no project is open.
constexpr int ProjectButtons[] = {3, 23, 6, 7, 8, 5, 10, 18, 20, 12, 13, 14, 11, 15, 16, 85};

// Qt stacks override cursors, so each construction needs its one restore. The destructor gives it
// on early returns too.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Covers the menus and their items only. The tool buttons in ProjectButtons are switched
// separately by each caller and have to be kept in step with this.
void TfrmMain::setDataCommandsEnabled(bool on)
{
    for (QMenu* menu : {N1, N2, N3, Show1})
        menu->setEnabled(on);
    for (QAction* item : {Save1, SaveAs1, Property1, mVerDivide, mSerfaceInput, mSectionMake,
                          mBackImage, mSerfaceEdit, mObjectEdit, mAttrInput, mCompCase, mCompDlg,
                          mSectionEdit, mPointEdit, mLengView, mOverView, mSerfaceView,
                          mDmPointView, mDrawEdit})
        item->setEnabled(on);
}

// Numbers without a button are skipped. setChecked does not emit clicked, so no command runs
// through that signal.
void TfrmMain::releaseCheckButtons(std::initializer_list<int> numbers)
{
    for (int n : numbers) {
        if (QToolButton* button = ToolButton(n))
            button->setChecked(false);
    }
}

// Prepares an empty project in memory, then hands over to mSerfaceInputClick, which asks for the
// sections and does the first save. Up to the file dialog nothing has been changed, so a missing
// engine or a cancelled dialog leaves the open project as it was.
void TfrmMain::New1Click()
{
    TRProject& p = *m_project;
    const TVeksPluginItem* engine = p.CalcPlugins->Current();
    if (!engine) {
        ShowWarning(mainText(39), mainText(37));
        return;
    }
    FileQuestion question = SaveDialog1->question(p.LookUpDir, QStringLiteral("Project1.vek"));
    question.caption = mainText(40);
    const QString chosen = MessageService::instance().saveFileName(question);
    if (chosen.isEmpty())
        return;
    // Kept in a member because mSerfaceInputClick needs it later for the data folder and for both
    // saves.
    m_newProjectPath = withVekExtension(QFileInfo(chosen).absoluteFilePath());

    // The commands stay off while the project is half made. openCommon turns them on again at the
    // end; a cancelled section input leaves them off through leaveProject.
    setDataCommandsEnabled(false);
    for (int n : ProjectButtons)
        if (QToolButton* button = ToolButton(n))
            button->setEnabled(false);
    SwitchEditMode(0);
    if (m_plan)
        m_plan->SetMode(0);
    p.LoadAttrDefs();
    p.LoadVerticAttrDefs();
    p.New();
    // settleOpened compares this caption with GetCalcCur and calls EngineOption1Click when they
    // differ.
    p.EngineCaption = p.GetCalcCur();
    // The first case takes its values from the current engine's InitSet file, which is why New
    // refuses to start without an engine. The last argument tells the loader whether that file is
    // packed.
    TRParamData* first = p.ParamList->AddCase();
    first->LoadFromFile(engine->InitSet, IsPackedFile(engine->InitSet) ? 1 : 0);
    first->Title = QStringLiteral("Case-1");
    p.SurEdit->LoadFromFile(p.ProgramDir + "Surface.txt");

    TDrawMeshFields& view = DrawMeshFields();
    const long double s = view.ZoomFactor;
    // Centres a picture 357 * s wide in Panel2 and shifts it into Image2's coordinates. With a
    // panel 1000 wide, s = 1 and Image2 at x = 0, left is 321.5 and right 678.5; top is 10 and
    // bottom 10 + 505 - 95 = 420.
    const long double left = (Panel2->width() - 357 * s) / 2 - Image2->x();
    view.DataRect = TDrawMeshRect{left, 10, left + 357 * s, 10 + 505 * s - 95};
    view.InitialRect = view.DataRect;

    p.CasesInUse = false;
    p.ProjectFile = dataFolderOf(m_newProjectPath) + "/";
    p.MeshData->InputCancelled = false;
    mSerfaceInputClick();
}

// Repeats the dialog until a source file loads without showing errors, and only then touches the
// disk. After that the order is: clear the old folder, save, copy the source, build the grid, save
// again and show the project.
void TfrmMain::mSerfaceInputClick()
{
    TRProject& p = *m_project;
    TRMeshData& sections = *p.MeshData;
    sections.SourceFile.clear();
    TfrmNewDlg& dialog = *m_forms->frmNewDlg;
    dialog.SystemSettingsPath = SystemSettingsPath;
    int format = 0;
    for (;;) {
        dialog.FormShow();
        if (MessageService::instance().runModal(dialog) != QDialog::Accepted) {
            // Nothing of the new project exists: no path to save to, nothing to save.
            leaveProject();
            sections.InputCancelled = true;
            return;
        }
        sections.SourceFile = dialog.SourceFile();
        format = dialog.Format();
        sections.LoadFromFile(sections.SourceFile, format);
        // Cleared before the call so that the test below speaks of this file alone and not of an
        // earlier attempt.
        sections.ErrorsShown = false;
        sections.ShowErrorLog();
        if (!sections.ErrorsShown)
            break;
        sections.ErrorsShown = false;
    }

    // The old data folder of that name goes only now that the new project is confirmed. A
    // source file inside it is kept aside first.
    QTemporaryDir aside;
    // The temporary folder is deleted when this method returns, so a source kept in it lasts
    // through the second load and the copy into the data folder below.
    const QString folder = dataFolderOf(m_newProjectPath);
    if (LiesInside(sections.SourceFile, folder) && aside.isValid()) {
        const QString kept = aside.filePath(QFileInfo(sections.SourceFile).fileName());
        if (p.CopyFile(sections.SourceFile, kept))
            sections.SourceFile = kept;
    }
    ClearDataFolder(folder);

    // The second argument is 1 for a save under a new name and 0 for a save under the project's
    // own. This save comes before the lines that write into DataDir.
    p.Save(m_newProjectPath, 1);
    // Without a section, the first and last item read below would not exist.
    if (sections.Count() == 0)
        return;
    // The same source goes into a second set of sections. Its errors were already checked in the
    // loop above, so the log is muted for this load only.
    p.DivideMeshData->NoErrorLog = true;
    p.DivideMeshData->LoadFromFile(sections.SourceFile, format);
    p.DivideMeshData->NoErrorLog = false;
    p.CopyIntoDataDir(sections.SourceFile);
    // Whatever format the source had, the project's own copy is written as format 0, and the
    // reload further down reads it as that.
    sections.SaveToCsv(p.DataDir + "Surface.csv", 0);

    TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
    // One range over the whole river, not divided. With 12 sections SplitID[0] is 12, the number
    // of its last section counted from 1, and Split[0] = 1 leaves each gap as it is.
    info.SetSplitNum(1);
    info.SplitP1[0] = sections.GetItem(0)->Distance;
    info.SplitP2[0] = sections.GetItem(sections.Count() - 1)->Distance;
    info.SplitID[0] = sections.Count();
    info.Split[0] = 1;
    // The undo list restarts with the undivided state as its first entry, so entries of an earlier
    // project cannot be reached.
    SplitUndoList.clear();
    PushSplitUndo(info.Block, info.SplitID, info.Split, info.SplitP1, info.SplitP2,
                  p.SnapshotIndex, info.BlockNum(), info.SplitNum());

    // A generation that failed has said why; the project then has no grid rather than a
    // part of one.
    if (p.RegenerateGrid(0)) {
        p.CalcData->LoadFromFile(p.ProgramDir + "calcdata.txt");
        p.CopyIntoDataDir(p.ProgramDir + "calcdata.csv");
        p.CopyIntoDataDir(p.ProgramDir + "calcdata.txt");
    } else {
        // The work files are removed as well; otherwise saveWorkFiles would find them and copy
        // them into the project.
        p.CalcData->ClearGrid();
        for (const char* name : {"calcdata.txt", "calcdata.csv"})
            QFile::remove(p.ProgramDir + QString::fromLatin1(name));
    }
    sections.LoadFromFile(p.DataDir + "Surface.csv", 0);

    N1->setEnabled(true);
    Show1->setEnabled(true);
    releaseCheckButtons({6, 7, 8, 5, 10});
    QCoreApplication::processEvents();
    for (QAction* item : {mSectionEdit, mPointEdit})
        item->setEnabled(true);
    mSectionEditClick();
    // Sections are numbered from 1 here; 0 means none is chosen yet.
    if (p.SurEdit->CurSection == 0)
        p.SurEdit->CurSection = 1;
    mVerDivide->setEnabled(true);
    // The first save ran before the grid and the ranges existed; this one follows them. The
    // project is in memory already, so the null sender makes Open1Click show it without reading a
    // file.
    p.Save(m_newProjectPath, 1);
    Open1Click(nullptr);
}

// A null sender means the project is already in memory, as after New or a command-line start, and
// only the display part runs. Otherwise the user picks a file, and cancelling the dialog leaves
// the open project untouched.
void TfrmMain::Open1Click(QObject* Sender)
{
    TRProject& p = *m_project;
    if (!Sender) {
        openCommon("VekS - " + withoutExtension(p.ProjectFile));
        return;
    }
    QString path;
    for (;;) {
        FileQuestion question = OpenCommentDialog1->question(p.LookUpDir);
        path = MessageService::instance().openFileName(question);
        if (path.isEmpty())
            return;
        path = QFileInfo(path).absoluteFilePath();
        if (QFileInfo(path).isFile())
            break;
        ShowWarning(mainText(41), mainText(37));
    }
    {
        // The block ends the wait cursor before settleOpened, which can run the engine command.
        WaitCursor wait;
        if (!readProject(path))
            return;
    }
    if (!settleOpened())
        return;
    openCommon("VekS - " + withoutExtension(path));
}

bool TfrmMain::readProject(const QString& path)
{
    TRProject& p = *m_project;
    // Set before the question, so the next file dialog starts in this folder even when the user
    // declines.
    p.LookUpDir = QFileInfo(path).absolutePath();
    if (!confirmReopen(path))
        return false;
    // A file that is no project was refused by Open with its message; the open project
    // stays as it was.
    const bool isProject = IsProjectFile(path);
    p.Open(path);
    const bool read = !p.CancelFlag && isProject;
    // Cleared after its value has been taken, so one cancelled read does not make the next one
    // look cancelled.
    p.CancelFlag = false;
    return read;
}

// Recognises the open project by the window title alone. openCommon and Save As must therefore
// write exactly "VekS - " plus the path without extension, and leaveProject drops the path so that
// a closed project is opened without a question.
bool TfrmMain::confirmReopen(const QString& path)
{
    const QString bare = withoutExtension(path);
    if (windowTitle() != "VekS - " + bare)
        return true;
    const QString text = mainText(42) + ":" + bare + mainText(43) + "\n" + mainText(44);
    return MessageService::instance().message(text, mainText(37), MsgType::Warning,
                                              MsgButtons::YesNo) == MsgResult::Yes;
}

// Runs after a successful read. False means the project has no sections, and Open1Click then does
// not go on to openCommon.
bool TfrmMain::settleOpened()
{
    TRProject& p = *m_project;
    if (p.GetCalcCur() != p.EngineCaption)
        EngineOption1Click();
    if (p.MeshData->Count() == 0)
        return false;
    ComboBox1->setEditText(QString::number(p.SurEdit->HorzScale) + " %");
    return true;
}

// The common end of New, Open and a command-line start: the project is in memory, and this brings
// window, drawing layer, snapshots and wizard into line with it.
void TfrmMain::openCommon(const QString& title)
{
    TRProject& p = *m_project;
    {
        WaitCursor wait;
        SwitchEditMode(0);
        p.DataUndo->Clear();
        setWindowTitle(title);
        setDataCommandsEnabled(true);
        for (int n : ProjectButtons)
            if (QToolButton* button = ToolButton(n))
                button->setEnabled(true);
        releaseCheckButtons({85, 6, 7, 8, 5, 10});
        for (int n : {86, 87, 88, 89})
            ToolButton(n)->setEnabled(false);
        QCoreApplication::processEvents();

        // ToolButton63Click flips the layer, so it is first set to the opposite of the stored
        // flag: stored true, set hidden, flipped to shown. The flip also marks the project
        // modified, which is why Modified is cleared only afterwards.
        Image4->setVisible(!p.SurEdit->DrawLayerVisible);
        ToolButton63Click();
        Image4->setMouseEnabled(false);
        p.SurEdit->Modified = false;
        Image6->hide();
        LoadDrawData(p.DataDir + "DrawData.csv");
        closeViews();
        if (p.MeshData->Count() > 0) {
            p.SurEdit->CurSection = std::max(p.SurEdit->CurSection, 1);
            p.SurEdit->CurLine = std::max(p.SurEdit->CurLine, 1);
        }
        if (m_plan)
            m_plan->DropBackImageCache();
        mSectionEditClick();
        // The counters go back to zero before TakeSnapshot, so the state just opened becomes the
        // first snapshot of this project.
        p.SnapshotIndex = 0;
        p.SnapshotCount = 0;
        p.SnapshotTaken = false;
        p.TakeSnapshot();
        if (m_forms && m_forms->SectionEditor)
            m_forms->SectionEditor->FormCreate();
        ResetChartWindows();
    }
    N31Click();
    // Step 1 is always shown first because its screen enables menu items and shows buttons that
    // later screens take for granted. A stored step of 4 then moves on to 4; a value outside 1 to
    // 6 stays at step 1.
    ShowStep(1);
    const int step = p.SurEdit->WizStep;
    if (step == 1)
        OpenedFromTitle = 0;
    else if (step >= 2 && step <= 6)
        ShowStep(step);
}

// True only when both the project and its drawing were written; askSaveChanges relies on that
// before it lets a project go.
bool TfrmMain::Save1Click()
{
    TRProject& p = *m_project;
    // On the title screen WizardStep is outside this range, and the step stored earlier is kept.
    if (WizardStep >= 1 && WizardStep <= 6)
        p.SurEdit->WizStep = WizardStep;
    const bool saved = p.ProjectFile.isEmpty() ? SaveAs1Click() : p.Save(p.ProjectFile, 0);
    if (!saved)
        return false;
    // Cleared before the drawing is saved because SaveDrawData sets it again on failure. The open
    // text entry is ended first so that its text gets into the file.
    DrawDataChanged = false;
    EndTextInput();
    const bool drawn = SaveDrawData(p.DataDir + "DrawData.csv");
    saveWorkFiles();
    return drawn;
}

void TfrmMain::saveWorkFiles()
{
    TRProject& p = *m_project;
    const bool running = m_forms && m_forms->CaseRun && m_forms->CaseRun->BatchActive();
    // The work Surface.csv is the generator's input, after a refinement one section per grid
    // row: the project's surveyed sections, which Save has written, are never replaced by it.
    QStringList names{QStringLiteral("calcdata.csv")};
    // The engines of a running batch read the data folder's calcdata.txt.
    if (!running)
        names << QStringLiteral("calcdata.txt");
    // A work file that does not exist is skipped, and the data folder keeps the copy it has.
    for (const QString& name : names) {
        if (QFileInfo(p.ProgramDir + name).isFile())
            p.CopyFile(p.ProgramDir + name, p.DataDir + name);
    }
}

// False means cancelled or failed, and Save1Click passes that on. A new name for a saved project
// copies its files on disk through saveAsCopy; the other two ways are ordinary saves.
bool TfrmMain::SaveAs1Click()
{
    TRProject& p = *m_project;
    FileQuestion question = SaveDialog1->question(p.LookUpDir);
    question.caption = mainText(46);
    const QString chosen = MessageService::instance().saveFileName(question);
    if (chosen.isEmpty())
        return false;
    const QString target = withVekExtension(QFileInfo(chosen).absoluteFilePath());
    // A project not saved yet has nothing to copy: it is saved under the new name.
    if (p.ProjectFile.isEmpty() || !QFileInfo(p.ProjectFile).isFile())
        return p.Save(target, 1);
    // Under its own name Save As is a plain save.
    if (SameFilePath(target, p.ProjectFile))
        return p.Save(p.ProjectFile, 0);
    if (!saveAsCopy(target))
        return false;
    // confirmReopen reads the title, so it has to follow the project to its new name.
    setWindowTitle("VekS - " + withoutExtension(target));
    return true;
}

// Each step runs only if the one before it succeeded. ProjectFile and DataDir change after the
// last copy, so on failure the project still points to its old files.
bool TfrmMain::saveAsCopy(const QString& target)
{
    TRProject& p = *m_project;
    const QString oldData = dataFolderOf(p.ProjectFile);
    const QString newData = dataFolderOf(target);
    // A copy into the project's own data folder would copy itself without end.
    bool ok = !LiesInside(newData, oldData) && p.CopyFileBlockwise(p.ProjectFile, target);
    // An existing data folder of the target goes first, so none of its files end up mixed with the
    // copied ones.
    if (ok && QFileInfo::exists(newData))
        ok = p.ShellDelete(newData, 20);
    ok = ok && p.ShellCopy(oldData, newData, 532);
    if (!ok) {
        ShowError(GetLangText(QStringLiteral("ProjectCmd"), QStringLiteral("str1")) + "\n"
                      + target,
                  mainText(37));
        return false;
    }
    p.ProjectFile = target;
    p.DataDir = newData + "/";
    // The cases still hold paths into the old folder. Folder is joined to the file name without a
    // separator, so it has to end with its own.
    for (int i = 0; i < p.ParamList->Count(); ++i) {
        TRParamData* c = p.ParamList->GetCase(i);
        c->ParamPath = p.DataDir + c->Folder + FileNamePart(c->ParamPath);
    }
    return true;
}

void TfrmMain::Property1Click()
{
    TRProject& p = *m_project;
    TfrmProjectInfo& dialog = *m_forms->frmProjectInfo;
    const TVeksPluginItem* engine = p.CalcPlugins->Current();
    dialog.load({p.Author, p.CreateDate, CommentLines(p.Comment),
                 engine ? engine->Caption : QString()});
    if (MessageService::instance().runModal(dialog) != QDialog::Accepted)
        return;
    const TfrmProjectInfo::Values v = dialog.values();
    // The project holds the comment as one comma text, the dialog as lines. Converting back before
    // the comparison lets an unedited comment count as unchanged.
    const QString comment = ToCommaText(v.Comment);
    if (v.Author == p.Author && comment == p.Comment)
        return;
    p.Author = v.Author;
    p.Comment = comment;
    // The project file holds them: the next close must ask to save.
    p.SurEdit->Modified = true;
}

// Cancelling the question, or a save that fails, keeps the project open.
void TfrmMain::N20Click()
{
    if (!askSaveChanges(mainText(38)))
        return;
    leaveProject();
}

// Back to the title screen as at a fresh start: no project in memory, no project command, so
// that no save or run can write into the project that was closed and Open takes it anew.
void TfrmMain::leaveProject()
{
    TRProject& p = *m_project;
    // Mode 0 also closes the data views and the case tree, and this happens before CloseProject
    // drops the data they show.
    SwitchEditMode(0);
    if (m_plan) {
        m_plan->SetMode(0);
        m_plan->ClearMesh();
    }
    ShowStep(0);
    setWindowTitle(QStringLiteral("VekS -"));
    setDataCommandsEnabled(false);
    for (int n : ProjectButtons)
        if (QToolButton* button = ToolButton(n))
            button->setEnabled(false);
    p.CloseProject();
    p.ClearBackImages();
    if (m_plan && m_plan->DrawLayer())
        m_plan->DrawLayer()->ClearLayer();
    // Reset after the layer is emptied, so the next close does not ask to save a drawing that is
    // gone.
    DrawDataChanged = false;
    m_newProjectPath.clear();
    if (m_forms) {
        // SwitchEditMode(0) does not close these three, so they are closed by name here.
        for (const char* name : {"TfrmBImgPar", "TfrmCalTable", "TfrmSetNumber"}) {
            if (QWidget* w = m_forms->Form(QString::fromLatin1(name)); w && w->isVisible())
                w->close();
        }
    }
}
