// Start-up, layout and close of the main window.

#include "TfrmMain.h"

#include "DrawMeshFields.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "LanguageChoice.h"
#include "MessageService.h"
#include "ProcessLookup.h"
#include "Rprj.h"
#include "SplitUndoLists.h"
#include "TCaseRunSeam.h"
#include "TFormSet.h"
#include "TMainParts.h"
#include "TDrawLayerSeam.h"
#include "TPlanViewSeam.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TSectionEditorSeam.h"
#include "TVeksPlugin.h"
#include "TfrmCalcPlugIn.h"
#include "TranslateForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// The line in front of main str2 on the title screen.
const QString kRightsPrefix = QStringLiteral("Copyright (C) 2026 ");

// Restores the cursor on every way out.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Fills m_texts so that text n sits at index n - 1; FormShow appends 31 to 34 behind these thirty.
// The list is cleared first because leftover entries would shift that order.
void TfrmMain::FormCreate()
{
    TranslateForm(QStringLiteral("frmMain"));
    m_texts.clear();
    for (int n = 1; n <= 30; ++n)
        m_texts << GetLangText(QStringLiteral("main"), QStringLiteral("str%1").arg(n));
    // Index 1 is str2.
    m_texts[1] = kRightsPrefix + m_texts[1];
    FixLanguageCode();
    // The leading :: calls the free function; without it the name would mean the member being
    // assigned.
    SystemSettingsPath = ::SystemSettingsPath();
}

// Qt sends a show event every time the window appears again, so m_shown lets only the first one
// start FormShow.
void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The first show runs once the window is on the screen and the message loop runs, so
    // that its modal windows and the program's end work as in any later command.
    QTimer::singleShot(0, this, &TfrmMain::FormShow);
}

// Start-up in order: settings, check for a running engine, plan and window bindings, choice of an
// engine, title screen, and last the project named on the command line. A second run would append
// the texts again, which the flag prevents.
void TfrmMain::FormShow()
{
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    for (int n = 31; n <= 34; ++n)
        m_texts << GetLangText(QStringLiteral("main"), QStringLiteral("str%1").arg(n));
    TRProject& p = *m_project;
    p.ReadSystemIni(SystemSettingsPath);
    p.SystemIniPath = SystemSettingsPath;
    SectionLockOn = false;

    if (const TVeksPluginItem* engine = p.CalcPlugins->Current()) {
        // Only the file name of the engine is compared, so a process of that name from another
        // folder also ends the start. This way out skips FormClose, and the settings file is not
        // written.
        if (IsProgramRunning(QFileInfo(engine->ExePath).fileName())) {
            ShowMessage(MainText(31));
            endProgram();
            return;
        }
    }

    // The plan comes first because the windows below are bound to it. Until this line m_plan is
    // null, which is why resizeEvent tests it.
    m_plan = m_parts.CreatePlanView();
    m_plan->Bind(*this, p);
    p.PlanView = m_plan->Transform();
    if (m_forms) {
        if (m_forms->SectionEditor)
            m_forms->SectionEditor->Bind(p, TimerX, ComboBox4, m_plan.get());
        BindChartWindows();
        BindViewWindows();
        if (m_forms->CaseRun)
            m_forms->CaseRun->Bind(*this, p, Timer4, Timer5);
    }
    ToolBar6->hide();

    // The project dialogs start in the user's own folder, not among the program's files.
    if (p.LookUpDir.isEmpty() || SameFilePath(p.LookUpDir, p.ProgramDir))
        p.LookUpDir = QDir::homePath();
    // The list's own result is not used. What counts is whether an engine is current afterwards,
    // so a dialog accepted without one ends the program as well.
    if (!p.CalcPlugins->Current())
        runEngineList();
    if (!p.CalcPlugins->Current()) {
        MessageService::instance().message(MainText(32) + "\n" + MainText(33), MainText(34),
                                           MsgType::Error, MsgButtons::Ok);
        Exit1Click();
        return;
    }

    OutputOption1Click(nullptr);
    EditOption1Click(nullptr);
    HoverPicture.load(p.ProgramDir + "jpg_Image/bbblue.jpg");
    PlainPicture.load(p.ProgramDir + "jpg_Image/bbgrey.jpg");
    ShowTitleScreen();
    DrawCover();
    if (m_plan)
        m_plan->ClearRegenerationUndo();
    DrawMeshFields().FirstLoaded = false;
    p.MeshData->HasErrors = false;

    // Only a first argument ending in ".vek" exactly names a project to open.
    if (!CommandLine.isEmpty() && CommandLine.first().endsWith(QLatin1String(".vek"))) {
        // A relative argument is resolved against the current directory.
        const QString path = QFileInfo(CommandLine.first()).absoluteFilePath();
        // A file that is no project was refused by Open: there is nothing to show.
        const bool isProject = IsProjectFile(path);
        p.Open(path);
        // The project is already read, so the null sender makes Open1Click only show it.
        if (isProject && !p.CancelFlag)
            Open1Click(nullptr);
        p.CancelFlag = false;
    }
}

// The form's FormShow is called by hand before each modal run, as with the new-project dialog.
// False also stands for a form that does not exist.
bool TfrmMain::runEngineList()
{
    if (!m_forms || !m_forms->frmCalcPlugIn)
        return false;
    m_forms->frmCalcPlugIn->FormShow();
    return MessageService::instance().runModal(*m_forms->frmCalcPlugIn) == QDialog::Accepted;
}

// Qt can send resize events before FormShow has created the plan, and FormResize uses it without a
// test.
void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_plan)
        FormResize();
}

void TfrmMain::FormResize()
{
    DrawMeshFields().Resized = true;
    // The plan gets half the picture's size: 800 by 600 gives 400 and 300.
    m_plan->Resized(Image1->width() / 2, Image1->height() / 2);
    DrawGuide();
}

// A positive wheel delta moves the bar back by 10, anything else forward by 10. The vertical bar
// has priority; the horizontal one moves only while the vertical is disabled. setValue keeps the
// result within the bar's range.
void TfrmMain::wheelEvent(QWheelEvent* event)
{
    const int step = event->angleDelta().y() > 0 ? -10 : 10;
    QScrollBar* bar = VertScrollBar->isEnabled()   ? VertScrollBar
                      : HorzScrollBar->isEnabled() ? HorzScrollBar
                                                   : nullptr;
    if (bar)
        bar->setValue(bar->value() + step);
    event->accept();
}

// True means the caller may drop the project. Without changes nothing is asked; No gives true,
// Cancel false, and Yes gives the result of Save1Click, so a failed or cancelled save also stops
// the caller.
bool TfrmMain::askSaveChanges(const QString& secondLine)
{
    if (!m_project->IsModified() && !DrawDataChanged)
        return true;
    const MsgResult answer = MessageService::instance().message(
        MainText(35) + "\n" + secondLine, MainText(37), MsgType::Warning,
        MsgButtons::YesNoCancel);
    if (answer == MsgResult::Cancel)
        return false;
    // Only a save that saved lets the project go.
    return answer == MsgResult::No || Save1Click();
}

bool TfrmMain::FormCloseQuery()
{
    return askSaveChanges(GetLangText(QStringLiteral("main"), QStringLiteral("str36")));
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Once FormClose has run or the program is ending, a further close event must not ask again.
    if (!m_closed && !Ended && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// Reached from closeEvent and from Exit1Click, possibly both; m_closed lets the settings be
// written once.
void TfrmMain::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    WaitCursor wait;
    m_project->WriteSystemIni(SystemSettingsPath);
    SplitUndoList.clear();
    SplitIDUndoList.clear();
    Ended = true;
}

// FormClose comes first so that the settings are written before the program ends.
void TfrmMain::Exit1Click()
{
    FormClose();
    endProgram();
}

// exit only tells the event loop to stop; code after the call still runs, so FormShow returns
// right behind it. Without a running loop it would do nothing, one reason FormShow is started by a
// timer.
void TfrmMain::endProgram()
{
    Ended = true;
    hide();
    QCoreApplication::exit(0);
}

// Any mode goes to the plan, but only mode 0 also closes the data views and the case tree.
// Changing from one tool to another therefore leaves them open.
void TfrmMain::SwitchEditMode(uint8_t Mode)
{
    if (m_plan)
        m_plan->SwitchEditMode(Mode);
    if (Mode != 0)
        return;
    if (m_forms) {
        for (const char* name : {"TfrmDmPointView", "TfrmSerfaceView", "TfrmPointEdit",
                                 "TfrmLengView", "TfrmOverView"}) {
            QWidget* view = m_forms->Form(QString::fromLatin1(name));
            if (view && view->isVisible())
                view->close();
        }
        if (m_forms->CaseRun)
            m_forms->CaseRun->CloseCaseTree();
    }
}

void TfrmMain::mSectionMakeClick()
{
    showSlotBar(ToolBar3);
    SwitchEditMode(2);
    Image4->setMouseEnabled(false);
}

void TfrmMain::mAttrInputClick()
{
    showSlotBar(ToolBar5);
    SwitchEditMode(5);
    Image4->setMouseEnabled(false);
}

void TfrmMain::mBackImageClick()
{
    ShowBackImageTools();
    // Set to the opposite of the stored state because ToolButton63Click flips it back, and brings
    // the button and tool bars along.
    Image4->setVisible(!m_project->SurEdit->DrawLayerVisible);
    ToolButton63Click();
    SwitchEditMode(3);
    Image4->setMouseEnabled(false);
}

void TfrmMain::mSectionEditClick()
{
    if (m_plan)
        m_plan->ShowPlan();
}

// A selection on the drawing layer does not outlive plan editing.
void TfrmMain::PlanEditClosed()
{
    if (m_plan && m_plan->DrawLayer())
        m_plan->DrawLayer()->ClearSelection();
    mSectionEdit->setChecked(false);
}

// A pure toggle: a caller that wants a certain state sets the opposite first. The stored flag, the
// button and both tool bars are all read back from Image4 after the flip, so they agree. isVisible
// is also false while a parent is hidden.
void TfrmMain::ToolButton63Click()
{
    Image4->setVisible(!Image4->isVisible());
    m_project->SurEdit->DrawLayerVisible = Image4->isVisible();
    ToolButton(63)->setChecked(Image4->isVisible());
    for (QToolBar* bar : {ToolBar4, ToolBar6})
        bar->setEnabled(Image4->isVisible());
    m_project->SurEdit->Modified = true;
}

void TfrmMain::ComboBox4Change()
{
    // The position in the list is the unit itself, so the order of the entries must not change.
    m_project->DistanceUnit = ComboBox4->currentIndex();
    DrawMeshFields().ZoomFactor = 1.0;
    if (m_plan)
        m_plan->RedrawGrid();
}

// Only forgets the window and does not delete it; one that is not in the list changes nothing.
void TfrmMain::ViewerClosed(QWidget* Window)
{
    ViewerList.removeOne(Window);
}
