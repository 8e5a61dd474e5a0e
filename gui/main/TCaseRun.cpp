/*
 * Runs the calculation and result tools from the main window and keeps its controls locked
 * meanwhile. Bind comes first, as it supplies the window, project and timers. ShowRunDialog saves
 * the project and opens the run dialog, whose OnCloseReturn callback leads to LockForRun;
 * Timer5Timer then reloads the solver text as it changes, and Timer4Timer unlocks the window once
 * the batch is no longer active. TimerXTimer applies a second lock for section windows, and waits
 * while a batch is active. ShowResult is a separate path that writes a tool's input files, runs it
 * and opens its plot.
 */
#include "TCaseRun.h"

#include "DrawMeshFields.h"
#include "LangText.h"
#include "MessageService.h"
#include "ProcessService.h"
#include "Rprj.h"
#include "TFormSet.h"
#include "TLogViewer.h"
#include "TMeshGenerateInfo.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TfrmCompCase.h"
#include "TfrmCompDlg.h"
#include "TfrmMain.h"
#include "TfrmOutCase.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// The project pop-up items that a run or an open section window locks.
const char* const ProjectItems[] = {"N17", "SaveAs2", "N18", "N19", "N20",
                                    "N22", "Help2",   "About2", "N29"};
// The order counts: position k here is also the slot in m_savedUndo for that button.
const int UndoButtons[6] = {89, 86, 87, 88, 90, 91};

}  // namespace

TCaseRun::TCaseRun() = default;
TCaseRun::~TCaseRun() = default;

// Only the addresses of the window, project and timers are kept, so they must outlive their use
// here. The callbacks set below capture this object and must not be called after it is gone.
void TCaseRun::Bind(TfrmMain& main, TRProject& project, QTimer* RunEndTimer,
                    QTimer* SolverTxtTimer)
{
    m_main = &main;
    m_project = &project;
    m_runEnd = RunEndTimer;
    m_solverTxt = SolverTxtTimer;
    if (TFormSet* forms = main.Forms()) {
        m_tree = forms->frmCompCase;
        m_dialog = forms->frmCompDlg;
        m_outCase = forms->frmOutCase;
    }
    if (m_dialog) {
        m_dialog->RunEndTimer = RunEndTimer;
        m_dialog->SolverTxtTimer = SolverTxtTimer;
        m_dialog->OnCloseReturn = [this](TfrmCompDlg*) { m_main->LockForRun(); };
    }
    project.ShowLogWindow = [this](const QString& path) { ShowLog(path); };
}

// The number becomes part of the key: 37 looks up "str37" in the "main" section.
QString TCaseRun::mainText(int n) const
{
    return GetLangText(QStringLiteral("main"), QStringLiteral("str%1").arg(n));
}

namespace {

// What tells a plot file written now from an earlier one.
struct PlotStamp {
    // A missing file leaves the fields at their defaults, so two stamps of a missing file compare
    // equal.
    bool exists = false;
    // Tells a newly created replacement from the old file even when the sizes match.
    ino_t inode = 0;
    int64_t modified = 0;   // ns
    off_t size = 0;
    bool operator==(const PlotStamp&) const = default;
};

PlotStamp plotStamp(const QString& path)
{
    struct stat st{};
    // A folder or other non-regular file counts as missing; a link is judged by its target,
    // because stat follows it.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // Widened to 64 bits before multiplying, so the nanoseconds fit: 2 s and 5 ns give 2000000005.
    return {true, st.st_ino, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            st.st_size};
}

}  // namespace

bool TCaseRun::BatchActive()
{
    return m_project && m_project->BatchActive();
}

// Numbered buttons and menu items that are not found are skipped, but the named widgets of the
// main window are used unchecked and must exist.
void TCaseRun::setRunControls(bool enabled)
{
    TfrmMain& m = *m_main;
    std::vector<int> buttons{18, 20, 124, 125};
    for (int n = 190; n <= 197; ++n)
        buttons.push_back(n);
    for (int n : buttons) {
        if (QToolButton* b = m.ToolButton(n))
            b->setEnabled(enabled);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m.ComboBox4, m.BBtnMode, m.BBtnViewer,
                                                      m.BBtnSave, m.BBtnBack})
        w->setEnabled(enabled);
    for (const char* name : ProjectItems) {
        if (QAction* item = m.findChild<QAction*>(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    }
}

void TCaseRun::LockForRun()
{
    if (!m_main)
        return;
    setRunControls(false);
    CloseCaseTree();
    m_main->DrawGuide(mainText(23), mainText(24), -1);
}

// Ticks during an active batch do nothing. The first one after it stops both timers, so that the
// closing steps are not repeated by further ticks.
void TCaseRun::Timer4Timer()
{
    if (!m_main || BatchActive())
        return;
    setRunControls(true);
    m_runEnd->stop();
    m_solverTxt->stop();
    m_main->DrawGuide(mainText(15), mainText(16), -1);
    TBatchProcess& batch = m_project->BatchProcess;
    // A terminal that took the script but never ran it: the user must know nothing was run.
    if (batch.Launcher.valid() && !batch.ScriptSeen)
        ShowError(RprjText("str47") + "\n" + batch.ScriptPath, RprjText("str9"));
    else
        m_project->FinishRun();
    // The reference is to the project's own member, so this clears the record of the run. It has
    // to follow the test above, which still reads Launcher and ScriptSeen.
    batch = TBatchProcess();
    m_project->ShowSolverLog(m_project->RunCaseIndex);
}

void TCaseRun::Timer5Timer()
{
    const QString path = m_project->CaseDir(m_project->RunCaseIndex) + "Solver.txt";
    const int size = FileSizeOf(path);
    // The size last seen is kept in the timer's Tag property. With Tag at 1200, a file of 1200
    // bytes ends the tick here; at 1350 bytes Tag becomes 1350 and a visible log is reloaded.
    if (size == m_solverTxt->property("Tag").toInt())
        return;
    m_solverTxt->setProperty("Tag", size);
    // A window the user closed stays closed.
    if (TLogViewer* log = LogViewer(path); log && log->isVisible())
        log->Reload();
}

void TCaseRun::setSectionControls(bool enabled)
{
    TfrmMain& m = *m_main;
    std::vector<int> buttons{123, 124, 125, 39, 43, 44, 45, 36, 38, 47, 48, 18, 20};
    for (int n = 191; n <= 197; ++n)
        buttons.push_back(n);
    for (int n : buttons) {
        if (QToolButton* b = m.ToolButton(n))
            b->setEnabled(enabled);
    }
    m.ComboBox2->setEnabled(enabled);
    for (int k = 0; k < 6; ++k) {
        QToolButton* b = m.ToolButton(UndoButtons[k]);
        if (!b)
            continue;
        if (!enabled)
            m_savedUndo[k] = b->isEnabled();
        b->setEnabled(enabled && m_savedUndo[k]);
    }
    for (QPushButton* b : {m.BBtnMode, m.BBtnViewer, m.BBtnSave, m.BBtNext, m.BBtnMenu})
        b->setEnabled(enabled);
    // At step 1 the Back button stays disabled even when the other controls are released.
    m.BBtnBack->setEnabled(enabled && WizardStep != 1);
    for (const char* name : ProjectItems) {
        if (QAction* item = m.findChild<QAction*>(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    }
}

void TCaseRun::TimerXTimer()
{
    if (!m_main)
        return;
    // Both locks cover some of the same buttons, among them 18, 20 and 191 to 197. Releasing the
    // section lock during a run would enable controls that the run holds.
    if (BatchActive()) {
        m_main->TimerX->start();   // retried every 500 ms until the run has ended
        return;
    }
    // The lock follows whether a section window is on the screen, not the number of shows and
    // closes: two of them within one period of the timer must not leave it the wrong way.
    const bool lock = DrawMeshFields().SectionWindowOpen;
    m_main->SectionLockOn = lock;
    setSectionControls(!lock);
    m_main->TimerX->stop();
}

void TCaseRun::ShowCaseTree()
{
    if (!m_tree)
        return;
    if (m_tree->isVisible())
        m_tree->RefreshTree();
    else
        m_tree->show();
    m_tree->raise();
}

void TCaseRun::CloseCaseTree()
{
    if (m_tree && m_tree->isVisible())
        m_tree->close();
}

// Each question must be answered with Yes to go on. Saving comes before the question about the
// blocks, so a No to that one leaves the project already saved.
void TCaseRun::ShowRunDialog()
{
    if (!m_main || !m_dialog)
        return;
    TRProject& p = *m_project;
    const QString caption = mainText(37);
    if (p.IsModified()
        && MessageService::instance().message(mainText(51) + "\n" + mainText(52), caption,
                                              MsgType::Warning, MsgButtons::YesNo)
               != MsgResult::Yes)
        return;
    // Nothing runs on a project that is not on disk as it stands.
    if (!m_main->Save1Click())
        return;
    const TMeshGenerateInfo& info = *p.SurEdit->GenerateInfo;
    // One block with a total of 1 asks first; one block with a total of 8 goes straight on to the
    // dialog.
    if (info.BlockNum() == 1 && info.BlockTotal() <= 1
        && MessageService::instance().message(
               mainText(53) + "\n" + mainText(54) + " = " + QString::number(info.BlockNum())
                   + "\n" + mainText(55) + " = " + QString::number(info.BlockTotal()),
               caption, MsgType::Warning, MsgButtons::YesNo)
               != MsgResult::Yes)
        return;
    m_dialog->FormShow();
    MessageService::instance().runModal(*m_dialog);
    if (QToolButton* run = m_main->ToolButton(20))
        run->setDown(false);
    if (m_tree && m_tree->isVisible())
        m_tree->RefreshTree();
}

void TCaseRun::ShowResult(int tool)
{
    if (!m_main || !m_outCase)
        return;
    TRProject& p = *m_project;
    m_outCase->FormShow();
    if (MessageService::instance().runModal(*m_outCase) != 1)
        return;
    const int k = m_outCase->ComboBox1->currentIndex();
    // An empty case box gives index -1, which is caught here along with a tool number outside the
    // plugin list.
    if (k < 0 || k >= p.ParamList->Count() || tool < 0 || tool >= p.PostPlugins->Count())
        return;
    const TRParamData& c = *p.ParamList->GetCase(k);
    // No separator is added between the parts, so DataDir and Folder must each end with their own.
    if (!QFileInfo(p.DataDir + c.Folder + "Case.out").isFile()) {
        ShowWarning(mainText(58), mainText(37));
        return;
    }
    const TVeksPluginItem& item = *p.PostPlugins->GetItem(tool);
    const QString toolPath = item.ExePath;
    QString failed;
    // Cases are counted from 1 in these calls, so row 0 of the box is passed as 1. The first
    // failure stops the chain; files written before it stay.
    if (!p.WritePostIni(toolPath, k + 1, &failed) || !p.WritePostNewIni(toolPath, k + 1, &failed)
        || !p.WriteDanmenPostIni(p.DataDir, k + 1, &failed)
        || !p.WriteDistanceFileTo(p.DataDir + "Distance.txt", k + 1, &failed)) {
        ShowError(RprjText("str44") + "\n" + failed, mainText(37));
        return;
    }
    // Lets pending events, such as repainting after the dialog, be handled before the tool is run
    // and waited for.
    QCoreApplication::processEvents();
    if (toolPath.endsWith(QLatin1String(".sav"))) {
        p.ShellOpen(toolPath);
        return;
    }
    if (!ProcessService::IsExecutableFile(toolPath))
        return;
    const QFileInfo program(toolPath);
    // A tool named Plot.bin and a case folder "A/" give DataDir + "A/Plot.plt".
    const QString plot = p.DataDir + c.Folder + program.completeBaseName() + ".plt";
    // Must be taken before the tool starts, as it is the only way to tell afterwards whether the
    // plot was written anew.
    const PlotStamp before = plotStamp(plot);
    QByteArray errors;
    const int status =
        ProcessService::Run(program.absoluteFilePath(), {}, program.absolutePath(), &errors);
    if (status != 0) {
        // Only the first 2000 bytes of the tool's error output are shown, to keep the message box
        // readable.
        ShowError(RprjText("str64") + "\n" + toolPath + "\nstatus " + QString::number(status)
                      + "\n" + QString::fromLocal8Bit(errors.left(2000)).trimmed(),
                  mainText(37));
        return;
    }
    // An earlier run's plot is not this run's.
    const PlotStamp after = plotStamp(plot);
    if (!after.exists || after == before || !OpenViewer)
        return;
    if (QWidget* viewer = OpenViewer(plot, item.Caption, *m_main))
        m_main->ViewerList.append(viewer);
}

// False means that no visible window shows this path; none is created here.
bool TCaseRun::RefreshLog(const QString& path)
{
    TLogViewer* log = LogViewer(path);
    if (!log || !log->isVisible())
        return false;
    log->Reload();
    return true;
}

// Uses find because [] would add an empty entry for an unknown path. The window stays owned by
// m_logs, so callers must not delete it.
TLogViewer* TCaseRun::LogViewer(const QString& path) const
{
    const auto found = m_logs.find(path);
    return found == m_logs.end() ? nullptr : found->second.get();
}

void TCaseRun::ShowLog(const QString& path)
{
    // A new path gets an empty slot here, which the reference lets the next lines fill. Later
    // calls for the same path reuse that window and load the file again.
    std::unique_ptr<TLogViewer>& log = m_logs[path];
    if (!log)
        log = std::make_unique<TLogViewer>();
    log->LoadFile(path);
    log->show();
    log->raise();
}
