// The step wizard's screens and its moves: forward out of a step keeps a copy of the grid work
// files in the step's folder and does the step's bookkeeping; backward compares the work files
// with that copy and restores it when the user agrees.

#include "TfrmMain.h"

#include "DrawMeshFields.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "ProgramDir.h"
#include "Rprj.h"
#include "SnapshotFolder.h"
#include "SplitUndoLists.h"
#include "TCaseRunSeam.h"
#include "TFormSet.h"
#include "TMeshGenerateInfo.h"
#include "TPlanViewSeam.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TSectionEditorSeam.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <array>

namespace {

// title and text are numbers for MainText.
struct StepScreen {
    int title, text, icon;
};

// Indexed by the step itself: step 2 takes {7, 8, 33}, so its title is text 7 and its description
// text 8.
const StepScreen kScreens[7] = {
    {3, 4, -1}, {5, 6, 32}, {7, 8, 33}, {9, 10, 18}, {11, 12, 32}, {13, 14, 15}, {15, 16, -1}};

// The step folder each backward move returns to, by the step it leaves.
const char* const kStepFolders[7] = {
    nullptr, nullptr, "DivideIni", "HorizonIni", "VerticIni", "AttrivIni", nullptr};

// The files of a case that the backward move from step 6 deletes.
const char* const kCaseFiles[] = {"Property.dat", "HQ.dat",     "Case.dat",      "Case.out",
                                  "Case.out.txt", "Solver.log", "Case.full.out", "Case.chk.out"};

// In backFromStep6 it is created after the question, so the message box still has the normal
// cursor.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// These texts come from the section "Wizard", not from "main": number 1 here is another text than
// MainText(1).
QString wizardText(int n)
{
    return GetLangText(QStringLiteral("Wizard"), QStringLiteral("str%1").arg(n));
}

// The modification time at two-second resolution, as the file system of the system keeps it;
// -1 for a missing file.
qint64 twoSecondTime(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    // Whole division: 4000 and 5999 ms both give 2, 6000 gives 3. Two files that are both missing
    // give -1 each and so count as equal.
    return info.lastModified().toMSecsSinceEpoch() / 2000;
}

// True when the folder lies inside the data folder by its own path and by what it resolves
// to, and no link leads to it.
bool insideDataFolder(const QString& folder, const QString& dataDir)
{
    const QString root = QDir::cleanPath(QFileInfo(dataDir).absoluteFilePath());
    const QString own = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The slash keeps a neighbour such as "River.file2" from passing as part of "River.file", and
    // it excludes the data folder itself.
    if (!own.startsWith(root + "/"))
        return false;
    // Looks at the folder and each parent below the data folder for a link. The prefix test above
    // guarantees that the walk upwards meets root and ends.
    for (QString part = own; part != root; part = QFileInfo(part).absolutePath()) {
        if (QFileInfo(part).isSymLink())
            return false;
    }
    // canonicalFilePath is empty for a path that does not exist, so a missing data folder or case
    // folder gives false and nothing is deleted.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonical = QFileInfo(own).canonicalFilePath();
    return !canonicalRoot.isEmpty() && canonical.startsWith(canonicalRoot + "/");
}

}  // namespace

// Step 0 is the title screen. A number outside 0 to 6 hides the tools and resets the plan's, but
// shows no screen.
void TfrmMain::ShowStep(int step)
{
    HideAllTools();
    if (m_plan)
        m_plan->ResetTools();
    if (step == 0)
        ShowTitleScreen();
    else if (step >= 1 && step <= 6)
        showStepScreen(step);
}

// backShown = false does not hide the button, it leaves it as it is. Steps 4 and 5 use that and
// change only whether it is enabled.
void TfrmMain::placeStepButtons(bool backShown, bool backEnabled, bool endShown)
{
    if (backShown)
        BBtnBack->show();
    BBtnBack->setEnabled(backEnabled);
    setEndShown(endShown);
}

// Needs a step from 1 to 6, since it indexes kScreens. WizardStep is set here, and the Next and
// Back commands and Save1Click take the current step from it.
void TfrmMain::showStepScreen(int step)
{
    WizardStep = static_cast<unsigned char>(step);
    const StepScreen& s = kScreens[step];
    DrawGuide(MainText(s.title), MainText(s.text), s.icon);
    // The plan is the screen of every step: the title picture and its entries go.
    Image6->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Image10, Label1, Image9, Label2, Image7,
                                                      Label3})
        w->hide();
    Image2->show();
    auto closeNodeWindows = [this] {
        if (m_plan)
            m_plan->CloseAttrWindows();
    };
    switch (step) {
    case 1:
        placeStepButtons(true, false, false);
        Image8->hide();
        Image6->setTransparent(true);
        for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
            b->hide();
        HorzScrollBar->show();
        VertScrollBar->show();
        showSlotBar(ToolBar1);
        for (int n : {124, 125, 123})
            ShowButton(n, true);
        ToolButton(123)->setChecked(false);
        for (QPushButton* b : {BBtnMode, BBtnSave, BBtnViewer})
            b->show();
        // No later screen enables these again; openCommon always passes through step 1 before it
        // goes to a stored step.
        for (QAction* a : {N17, SaveAs2, N18, N19, N15, N20})
            a->setEnabled(true);
        if (m_plan)
            m_plan->SetMode(1);
        ToolButton(191)->setChecked(true);
        Image3->hide();
        break;
    case 2:
        placeStepButtons(true, true, false);
        Image8->hide();
        showSlotBar(ToolBar3);
        for (int n : {39, 89, 86})
            ShowButton(n, true);
        for (int n : {41, 42, 43, 44, 45, 87, 88, 123})
            ShowButton(n, false);
        // The dialog opens by itself when the user comes forward from step 1. backToStep sets the
        // flag so that coming back from step 3 does not open it.
        if (!SkipDivisionDialog)
            runDivisionDialog();
        if (m_plan)
            m_plan->SetMode(0);
        break;
    case 3:
        placeStepButtons(true, true, false);
        Image8->hide();
        showSlotBar(ToolBar3);
        // Also switches the plan to edit mode 2.
        mSectionMakeClick();
        for (int n : {39, 89, 86, 41, 42, 123})
            ShowButton(n, false);
        for (int n : {87, 88, 43, 44, 45})
            ShowButton(n, true);
        break;
    case 4:
        placeStepButtons(false, true, false);
        N24->setEnabled(true);
        Image8->hide();
        showSlotBar(ToolBar1);
        ToolButton(191)->setChecked(true);
        if (m_plan)
            m_plan->SetMode(1);
        SwitchEditMode(2);
        ShowButton(123, false);
        Image3->hide();
        closeNodeWindows();
        break;
    case 5:
        placeStepButtons(false, true, false);
        N24->setEnabled(false);
        // Step 5 is the only one that shows Image8; the other five hide it.
        Image8->show();
        showSlotBar(ToolBar5);
        mAttrInputClick();
        if (m_plan)
            m_plan->SetMode(0);
        ToolButton(38)->setChecked(false);
        ToolButton(90)->setEnabled(false);
        ToolButton(91)->setEnabled(false);
        ShowButton(123, false);
        closeNodeWindows();
        break;
    case 6:
        placeStepButtons(true, true, true);
        N24->setEnabled(false);
        showSlotBar(ToolBar1);
        // The run log sits beside case editing and run: the wizard's only way to it.
        for (int n : {18, 20, 55})
            ShowButton(n, true);
        ShowButton(123, false);
        Image8->hide();
        SwitchEditMode(2);
        POST1->setEnabled(true);
        closeNodeWindows();
        break;
    }
}

// A true result from DivisionCommand means the plan has handled the command. Otherwise the dialog
// is opened, and if the form does not exist or is no dialog, the cast gives null and nothing
// happens.
void TfrmMain::runDivisionDialog()
{
    if (m_plan && m_plan->DivisionCommand())
        return;
    // Until the plan tool bar brings its division command, its dialog is opened as it stands.
    QWidget* form = m_forms ? m_forms->Form(QStringLiteral("TfrmMakeSectionHor")) : nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(form))
        MessageService::instance().runModal(*dialog);
}

// Puts Surface.csv and calcdata.txt into the named folder of the project. The names used by the
// forward moves must match kStepFolders at the next step: "DivideIni", written on leaving step 1,
// is read on going back from step 2. BBtnBackClick compares modification times, so the copy has to
// keep the time of its source.
bool TfrmMain::MakeStepSnapshot(const QString& name)
{
    TRProject& p = *m_project;
    const QString folder = p.DataDir + name;
    for (const char* file : {"Surface.csv", "calcdata.txt"}) {
        const QString source = p.ProgramDir + QLatin1String(file);
        const QString target = folder + "/" + QLatin1String(file);
        // A data folder the user marked read-only stays untouched, whoever runs the program.
        if (MarkedReadOnly(p.DataDir) || MarkedReadOnly(folder) || !QDir().mkpath(folder)
            || !p.CopyFile(source, target)) {
            // The message names the file at fault: the source if it does not exist, otherwise the
            // target that could not be written.
            ShowError(wizardText(1) + "\n" + (QFileInfo(source).isFile() ? target : source),
                      MainText(37));
            return false;
        }
    }
    return true;
}

// Runs before each move in either direction, so no chart stays open over data that the move
// replaces.
void TfrmMain::closeChartWindows()
{
    if (!m_forms)
        return;
    for (const char* name : {"TfrmYokodanEdit", "TfrmYokodanView", "TfrmCalcdataEdit",
                             "TfrmCalcdataView", "TfrmLengView"}) {
        if (QWidget* w = m_forms->Form(QString::fromLatin1(name)); w && w->isVisible())
            w->close();
    }
}

// The project counts as modified even when the step then refuses to move on. On the title screen
// and at step 6 there is no move to make.
void TfrmMain::BBtNextClick()
{
    closeChartWindows();
    m_project->SurEdit->Modified = true;
    switch (WizardStep) {
    case 1:
        forwardFromStep1();
        break;
    case 2:
        forwardFromStep2();
        break;
    case 3:
        forwardFromStep3();
        break;
    case 4:
        forwardFromStep4();
        break;
    case 5:
        forwardFromStep5();
        break;
    default:
        break;
    }
}

void TfrmMain::forwardFromStep1()
{
    TRProject& p = *m_project;
    p.MeshData->ShowErrorLog();
    if (p.MeshData->HasErrors)
        return;
    // The copy comes first: a copy that cannot be written leaves the wizard where it was.
    if (!MakeStepSnapshot(QStringLiteral("DivideIni")))
        return;
    // Same counters as restoreStepFiles sets when the user returns to step 2; the two places
    // belong together.
    p.SnapshotIndex = 1;
    p.SnapshotCount = 1;
    p.SnapshotTaken = true;
    p.DivideUndoSteps = 0;
    if (m_plan)
        m_plan->ClearRegenerationUndo();
    DrawMeshFields().ShowBlockFlags = false;
    // Has to be cleared before ShowStep(2), which reads it.
    SkipDivisionDialog = false;
    ShowStep(2);
    if (m_forms && m_forms->SectionEditor)
        m_forms->SectionEditor->FormCreate();
}

void TfrmMain::forwardFromStep2()
{
    TRProject& p = *m_project;
    TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
    // Still one block with its first range undivided and no grid generated: the division has not
    // been done. The dialog opens and the wizard stays at step 2, so Next has to be pressed again.
    if (!p.SurEdit->MeshGenerated && info.BlockNum() == 1 && !info.Split.empty()
        && info.Split[0] == 1) {
        MessageService::instance().message(MainText(30), MainText(37), MsgType::Warning,
                                           MsgButtons::OkCancel);
        runDivisionDialog();
        return;
    }
    if (!MakeStepSnapshot(QStringLiteral("HorizonIni")))
        return;

    if (!SplitUndoList.empty()) {
        // The snapshot the division ended at becomes snapshot 1; the later ones go.
        if (p.TempDir.isEmpty())
            p.TempDir = SnapshotFolder::path();
        auto files = [&](int n) {
            return std::array<QString, 3>{JoinPath(p.TempDir, SnapshotFolder::surfaceName(n)),
                                          JoinPath(p.TempDir, SnapshotFolder::calcTxtName(n)),
                                          JoinPath(p.TempDir, SnapshotFolder::calcCsvName(n))};
        };
        // SnapshotIndex is one past the snapshot in use. With SnapshotIndex 4 the files of number
        // 3 are copied over number 1, and numbers from 2 on are deleted; number 0 stays. At 2 the
        // snapshot in use is number 1 already, so nothing is moved.
        const int k = p.SnapshotIndex - 1;
        const auto last = files(k);
        if (p.SnapshotIndex > 2 && QFileInfo(last[0]).isFile() && QFileInfo(last[1]).isFile()) {
            const auto first = files(1);
            for (int f = 0; f < 3; ++f) {
                // Removed before copying so that, when the last snapshot has no csv file, the old
                // csv of number 1 does not remain beside the new files.
                QFile::remove(first[f]);
                p.CopyFileBlockwise(last[f], first[f]);
            }
            for (int n = 2; n < int(SplitUndoList.size()); ++n) {
                for (const QString& file : files(n))
                    QFile::remove(file);
            }
        }
        // The undo list is cut down to the same state that the files now hold.
        KeepOnlyEntry(SplitUndoList, p.SnapshotIndex - 1);
    }

    ShowStep(3);
    // Snapshots 0 and 1 are taken, so step 3 counts on from 2. forwardFromStep3 subtracts this 2
    // to find an entry in SplitIDUndoList.
    p.SnapshotIndex = 2;
    p.StepFirstSnapshot = 1;
    p.SnapshotCount = 2;
    ChartFormCreate(QStringLiteral("TfrmYokodanView"));
    ChartFormCreate(QStringLiteral("TfrmCalcdataView"));

    // After a division every grid row is a section of the work file: a range that ended at
    // survey section old now ends at its last grid row.
    p.SaveSplitState();
    int prev = 1;
    int q = 1;
    for (std::size_t i = 0; i < info.SplitID.size() && i < info.Split.size(); ++i) {
        const int old = info.SplitID[i];
        // Sections old - prev gaps apart, each gap cut into Split parts, follow the last row q.
        // With SplitID {4, 10} and Split {3, 2} the results are (4 - 1) * 3 + 1 = 10 and (10 - 4)
        // * 2 + 10 = 22.
        info.SplitID[i] = (old - prev) * info.Split[i] + q;
        // The rows are now sections themselves, so no gap is divided any further.
        info.Split[i] = 1;
        q = info.SplitID[i];
        // prev keeps the old survey number, q the new row number; mixing them would make the next
        // range too short.
        prev = old;
    }
    // Restarts the list with the renumbered ranges as entry 0, which belongs to SnapshotIndex 2.
    SplitIDUndoList.clear();
    PushSplitIDUndo(info.SplitID, p.SnapshotIndex);
}

void TfrmMain::forwardFromStep3()
{
    TRProject& p = *m_project;
    if (!MakeStepSnapshot(QStringLiteral("VerticIni")))
        return;
    if (!SplitIDUndoList.empty()) {
        // Keeps the entry number below from becoming negative: 2 gives entry 0, and 5 gives entry
        // 3.
        if (p.SnapshotIndex == 1)
            p.SnapshotIndex = 2;
        KeepOnlyEntry(SplitIDUndoList, p.SnapshotIndex - 2);
    }
    ShowStep(4);
    CalcdataEditUndoClear();
    ChartFormCreate(QStringLiteral("TfrmCalcdataView"));
}

// The attribute undo is reset only after the copy succeeded and step 5 is on the screen, so a
// refused move keeps it.
void TfrmMain::forwardFromStep4()
{
    if (!MakeStepSnapshot(QStringLiteral("AttrivIni")))
        return;
    ShowStep(5);
    if (m_plan)
        m_plan->ResetAttributeUndo();
    ChartFormCreate(QStringLiteral("TfrmCalcdataEdit"));
}

// The only forward move without a copy of the work files; the way back from step 6 deletes case
// files instead of comparing.
void TfrmMain::forwardFromStep5()
{
    TRProject& p = *m_project;
    p.CasesInUse = true;
    // The tree is closed before the cases it lists are deleted.
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->CloseCaseTree();
    // The cases leave memory only; their files stay on disk.
    while (p.ParamList->Count() > 0)
        p.ParamList->DeleteCase(0);
    ShowStep(6);
    ChartFormCreate(QStringLiteral("TfrmCalcdataView"));
}

// Unchanged work files mean a plain move back. Changed ones need the user's consent to be
// overwritten, and a refusal leaves the wizard at its step. Step 6 goes its own way, and step 1
// has nothing before it.
void TfrmMain::BBtnBackClick()
{
    closeChartWindows();
    DrawMeshFields().ZoomFactor = 1.0;
    // A copy, because backToStep changes WizardStep while the lines after it still need the step
    // that was left.
    const int step = WizardStep;
    if (step == 6) {
        backFromStep6();
        return;
    }
    if (step < 2 || step > 5)
        return;
    TRProject& p = *m_project;
    const QString folder = p.DataDir + QLatin1String(kStepFolders[step]) + "/";
    if (step == 2)
        releaseCheckButtons({123, 124, 125});
    const bool unchanged =
        twoSecondTime(p.ProgramDir + "Surface.csv") == twoSecondTime(folder + "Surface.csv")
        && twoSecondTime(p.ProgramDir + "calcdata.txt") == twoSecondTime(folder + "calcdata.txt");
    bool restore = false;
    if (!unchanged) {
        // Each step has its own question: step 2 asks with text 25, step 5 with text 28.
        const MsgResult answer = MessageService::instance().message(
            MainText(23 + step), MainText(37), MsgType::Warning, MsgButtons::OkCancel);
        if (answer != MsgResult::Ok) {
            if (step == 5 && m_plan)
                m_plan->MarkAttributesStale();
            return;
        }
        restore = true;
    }
    // Must run before backToStep, since restoreStepFiles reads the step being left from
    // WizardStep. Steps 2 and 3 also overwrite snapshot 0 and step 4 snapshot 1, while step 5
    // touches no snapshot.
    if (restore)
        restoreStepFiles(folder, step == 5 ? -1 : (step == 4 ? 1 : 0), step != 5);
    backToStep(step - 1);
    if (step == 5 && m_plan)
        m_plan->MarkAttributesStale();
    if (!restore)
        return;
    // Comes after backToStep because ShowStep sets up the tool buttons and these settings have to
    // be the last word.
    switch (step) {
    case 2:
        for (int n : {86, 89})
            ToolButton(n)->setEnabled(false);
        break;
    case 3:
        for (int n : {86, 87, 88, 89})
            ToolButton(n)->setEnabled(false);
        // The restored files hold a finished division, so forwardFromStep2 must not ask for one
        // again.
        p.SurEdit->MeshGenerated = true;
        break;
    case 4:
        for (int n : {87, 88})
            ToolButton(n)->setEnabled(false);
        break;
    default:
        break;
    }
}

// Copies the step folder's two files over the work files and, when asked, over the files of
// the snapshot; then the counters and settings of the step returned to, and a reload.
void TfrmMain::restoreStepFiles(const QString& folder, int snapshot, bool toSnapshot)
{
    TRProject& p = *m_project;
    // Still the step being left: 3 here means a return to step 2.
    const int step = WizardStep;
    if (step == 2) {
        p.SnapshotIndex = 0;
        p.SnapshotCount = 0;
        p.SurEdit->MeshGenerated = false;
    } else if (step == 3) {
        p.SnapshotIndex = 1;
        p.SnapshotCount = 1;
        p.SnapshotTaken = true;
        p.DivideUndoSteps = 0;
        if (m_plan)
            m_plan->ClearRegenerationUndo();
    } else if (step == 4) {
        p.SnapshotIndex = 2;
    }
    if (p.TempDir.isEmpty())
        p.TempDir = SnapshotFolder::path();
    p.CopyFileBlockwise(folder + "Surface.csv", p.ProgramDir + "Surface.csv");
    p.CopyFileBlockwise(folder + "calcdata.txt", p.ProgramDir + "calcdata.txt");
    if (toSnapshot && snapshot >= 0) {
        p.CopyFileBlockwise(folder + "Surface.csv",
                            JoinPath(p.TempDir, SnapshotFolder::surfaceName(snapshot)));
        p.CopyFileBlockwise(folder + "calcdata.txt",
                            JoinPath(p.TempDir, SnapshotFolder::calcTxtName(snapshot)));
    }
    TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
    // Taken before SetSplitNum(1) reduces the ranges to one: ends at 300 and 1200 give 1200, the
    // end of the single range. An empty list gives 0.
    const double widest =
        info.SplitP2.empty() ? 0.0 : *std::max_element(info.SplitP2.begin(), info.SplitP2.end());
    reloadWorkFiles();
    if (step == 2) {
        // One range over all sections and one block: the division is undone.
        const double start = info.SplitP1.empty() ? 0.0 : info.SplitP1[0];
        info.SetSplitNum(1);
        info.SetBlockNum(1);
        info.SplitP1[0] = start;
        // Read after the reload, so it counts the restored sections and not the divided ones.
        info.SplitID[0] = p.MeshData->Count();
        info.Split[0] = 1;
        info.Block[0] = 1;
        info.SplitP2[0] = widest;
    }
    if (step == 2 || step == 3) {
        p.WriteDistanceFile();
        p.WritePreIni();
    }
}

// The error log is muted while the restored files are read and must be switched on again at the
// end, or later loads would hide their errors.
void TfrmMain::reloadWorkFiles()
{
    TRProject& p = *m_project;
    p.MeshData->NoErrorLog = true;
    p.MeshData->LoadFromFile(p.ProgramDir + "Surface.csv", 0);
    p.CalcData->LoadFromFile(p.ProgramDir + "calcdata.txt");
    if (m_plan)
        m_plan->RedrawGrid();
    p.MeshData->NoErrorLog = false;
}

void TfrmMain::backToStep(int step)
{
    TRProject& p = *m_project;
    p.SurEdit->Modified = true;
    // Both lines come before ShowStep: the flag keeps the division dialog shut, and the ranges
    // return from grid rows to survey sections.
    if (step == 2) {
        SkipDivisionDialog = true;
        p.RestoreSplitState();
    }
    ShowStep(step);
}

// Deletes the cases of step 6 together with their result files after a warning, then shows step 5.
// Cancel leaves the wizard at step 6.
void TfrmMain::backFromStep6()
{
    TRProject& p = *m_project;
    QStringList failed;
    // The cases are written before the question, so what was entered is on disk if the user
    // cancels.
    p.ParamList->SaveCases(p.DataDir, 0, &failed);
    p.CasesInUse = false;
    if (MessageService::instance().message(MainText(29), MainText(37), MsgType::Warning,
                                           MsgButtons::OkCancel)
        != MsgResult::Ok)
        return;
    WaitCursor wait;
    if (m_forms && m_forms->CaseRun)
        m_forms->CaseRun->CloseCaseTree();
    p.SurEdit->Modified = true;
    // Only a case folder inside the data folder loses files; one elsewhere is left alone.
    QStringList outside;
    // i moves on only past a case that stays. DeleteCase(i) pulls the next case into the same
    // place, and counting on would skip it.
    for (int i = 0; i < p.ParamList->Count();) {
        TRParamData* c = p.ParamList->GetCase(i);
        // A case without its file on disk has no folder to clear and stays in the list.
        if (!QFileInfo(c->ParamPath).isFile()) {
            ++i;
            continue;
        }
        const QString folder = QFileInfo(c->ParamPath).absolutePath();
        if (!insideDataFolder(folder, p.DataDir)) {
            outside << folder;
            ++i;
            continue;
        }
        // Only the files named in kCaseFiles go. rmdir removes an empty folder only, so one in
        // which the user keeps something else remains with that content.
        for (const char* name : kCaseFiles)
            QFile::remove(folder + "/" + QLatin1String(name));
        QDir().rmdir(folder);
        p.ParamList->DeleteCase(i);
    }
    // One message for all folders that were left alone; their cases are still in the list.
    if (!outside.isEmpty())
        ShowWarning(wizardText(2) + "\n" + outside.join('\n'), MainText(37));
    ShowStep(5);
}
