// The step wizard's bottom buttons and pop-up menus, the title-screen entries, the grid-data
// and annotation modes with their tool screens, the picture snapshot, the shape-tool switches
// and the log and data-set output commands.

#include "TfrmMain.h"

#include "FileDialogTexts.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "RiverFileText.h"
#include "Rprj.h"
#include "TCaseRunSeam.h"
#include "TFormSet.h"
#include "TPlanViewSeam.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TfrmOutDataSet.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Override cursors are stacked, so each set needs its restore. The destructor does that on every
// way out of the scope.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The name becomes both the visible text and the object name.
QAction* item(QMenu* menu, const char* name)
{
    QAction* a = menu->addAction(QString::fromLatin1(name));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The menu and the action that opens it are two objects, and both get the name.
QMenu* subMenu(QMenu* menu, const char* name)
{
    QMenu* m = menu->addMenu(QString::fromLatin1(name));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

}  // namespace

// Builds the pop-up menus and title buttons and connects them. It must run once only: a second run
// would create the items again and connect the existing buttons twice. The labels need their final
// place by then, as the buttons copy it.
void TfrmMain::buildWizard()
{
    // The project menu in its order; N20, SaveAs2 and Exit2 were made with the menus.
    for (QAction* a : PopupMenu1->actions())
        PopupMenu1->removeAction(a);
    // The actions were only taken out above, not deleted, so the existing ones can be put back
    // between the new items.
    N17 = item(PopupMenu1, "N17");
    PopupMenu1->addAction(SaveAs2);
    N18 = item(PopupMenu1, "N18");
    N19 = item(PopupMenu1, "N19");
    N15 = item(PopupMenu1, "N15");
    PopupMenu1->addAction(N20);
    PopupMenu1->addSeparator();
    N22 = subMenu(PopupMenu1, "N22");
    N24 = item(N22, "N24");
    N25 = item(N22, "N25");
    N26 = item(N22, "N26");
    PopupMenu1->addSeparator();
    Help2 = item(PopupMenu1, "Help2");
    About2 = item(PopupMenu1, "About2");
    N29 = item(PopupMenu1, "N29");
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Exit2);

    N31 = item(PopupMenu2, "N31");
    N32 = item(PopupMenu2, "N32");
    N31->setCheckable(true);
    N32->setCheckable(true);
    // Starts in step mode. N31 and N32 exclude each other, but no action group does this: N31Click
    // and N32Click set both marks themselves.
    N31->setChecked(true);

    // Both stay empty here; BBtnViewerClick fills them each time the menu opens.
    POST2 = subMenu(PopupMenu3, "POST2");
    POST1 = subMenu(PopupMenu3, "POST1");
    PopupMenu3->addSeparator();
    // The run log and the data-set output have no button of the wizard's own: the viewer menu
    // carries them beside the result tools.
    PopupMenu3->addAction(mCompLog);
    PopupMenu3->addAction(mCompDataSave);
    // The views of the river have no button on the wizard's screens either.
    PopupMenu3->addSeparator();
    for (QAction* view : {mOverView, mLengView, mSerfaceView, mDmPointView})
        PopupMenu3->addAction(view);

    // The title screen's wide buttons behind the entry labels.
    auto speed = [&](const char* name, QLabel* label) {
        auto* b = new QPushButton(Panel2);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setGeometry(label->x(), label->y(), 239, label->height());
        // Lies at the bottom until ShowTitleScreen raises the buttons and then the labels above
        // them.
        b->lower();
        return b;
    };
    SpeedButton1 = speed("SpeedButton1", Label1);
    SpeedButton2 = speed("SpeedButton2", Label2);
    SpeedButton3 = speed("SpeedButton3", Label3);
    // Half a minute in milliseconds. The timer is not started here but by mCompLogClick.
    Timer1->setInterval(30000);

    connect(N17, &QAction::triggered, this, &TfrmMain::Save1Click);
    connect(N18, &QAction::triggered, this, &TfrmMain::N18Click);
    connect(N19, &QAction::triggered, this, &TfrmMain::Property1Click);
    connect(N15, &QAction::triggered, this, &TfrmMain::N15Click);
    connect(N24, &QAction::triggered, this, &TfrmMain::EngineOption1Click);
    // The item passes itself as a non-null Sender, which makes the list window open. A direct
    // connection would pass the checked state instead.
    connect(N25, &QAction::triggered, this, [this] { OutputOption1Click(N25); });
    connect(N26, &QAction::triggered, this, [this] { EditOption1Click(N26); });
    connect(Help2, &QAction::triggered, this, &TfrmMain::HelpTop1Click);
    connect(About2, &QAction::triggered, this, &TfrmMain::About1Click);
    connect(N29, &QAction::triggered, this, &TfrmMain::mProjectLinkClick);
    connect(N31, &QAction::triggered, this, [this] { N31Click(N31); });
    connect(N32, &QAction::triggered, this, &TfrmMain::N32Click);
    connect(mCompLog, &QAction::triggered, this, &TfrmMain::mCompLogClick);
    connect(mCompDataSave, &QAction::triggered, this, &TfrmMain::mCompDataSaveClick);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    connect(BBtNext, &QPushButton::clicked, this, &TfrmMain::BBtNextClick);
    connect(BBtnBack, &QPushButton::clicked, this, &TfrmMain::BBtnBackClick);
    connect(BBtnMenu, &QPushButton::clicked, this, &TfrmMain::BBtnMenuClick);
    connect(BBtnMode, &QPushButton::clicked, this, &TfrmMain::BBtnModeClick);
    connect(BBtnViewer, &QPushButton::clicked, this, &TfrmMain::BBtnViewerClick);
    connect(BBtnSave, &QPushButton::clicked, this, &TfrmMain::Save1Click);
    connect(BBtnEnd, &QPushButton::clicked, this, &TfrmMain::BBtnEndClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmMain::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmMain::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfrmMain::SpeedButton3Click);
}

// Every change of a single tool button's visibility should come through here, because a button on
// a tool bar cannot be shown or hidden reliably by itself.
void TfrmMain::ShowButton(int number, bool shown)
{
    // Unknown numbers are ignored, so callers can pass a list without checking it.
    QToolButton* button = ToolButton(number);
    if (!button)
        return;
    // A button on a tool bar shows and hides through the bar's action for it, which also
    // disables a hidden one: the button keeps its own enabled state.
    if (auto* bar = qobject_cast<QToolBar*>(button->parentWidget())) {
        for (QAction* a : bar->actions()) {
            if (bar->widgetForAction(a) == button) {
                // Read before the action changes and written back after it, so a button greyed out
                // earlier is still grey when it shows again.
                const bool enabled = button->isEnabled();
                a->setVisible(shown);
                button->setEnabled(enabled);
                return;
            }
        }
    }
    // Reached for buttons that lie on no tool bar, or have no action on theirs.
    button->setVisible(shown);
}

void TfrmMain::HideAllTools()
{
    for (QAction* a : ToolBar1->actions()) {
        // Separators give no QToolButton and stay as they are.
        if (auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(a))) {
            const bool enabled = button->isEnabled();
            a->setVisible(false);
            button->setEnabled(enabled);
        }
    }
    ShowButton(123, false);
    for (ImageSurface* flag : ImageFlag)
        flag->hide();
    // Stays disabled until BBtnViewerClick finds a case with results.
    POST1->setEnabled(false);
    // These four are wanted again after the sweep, so they follow it. A mode that does not want
    // them hides them after calling this function, as ShowLayerMode does with 191 and 192.
    for (int n : {191, 192, 124, 125})
        ShowButton(n, true);
}

// The tool bars of the modes share one place: the one named shows, the others are put away.
void TfrmMain::showSlotBar(QToolBar* bar)
{
    // Exactly the named bar stays visible; null would put all five away.
    for (QToolBar* b : {ToolBar1, ToolBar3, ToolBar4, ToolBar5, ToolBar6})
        b->setVisible(b == bar);
    // These two have their own place and are shown in each mode; the title screen had hidden them.
    ToolBar2->show();
    ToolBar7->show();
}

// End lies on Next and covers it while shown.
void TfrmMain::setEndShown(bool shown)
{
    // Exactly one of the two is visible at a time, so change them only through this function.
    BBtnEnd->setVisible(shown);
    BBtNext->setVisible(!shown);
}

void TfrmMain::popupBelow(QMenu* menu, QWidget* button)
{
    // Opens the menu with its upper left corner at the button's lower left one, and returns
    // without waiting for a choice. In the button's own coordinates that is 0, 25 for a height of
    // 25.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TfrmMain::BBtnMenuClick() { popupBelow(PopupMenu1, BBtnMenu); }
void TfrmMain::BBtnModeClick() { popupBelow(PopupMenu2, BBtnMode); }

// Fills both tool menus anew at each opening, as the plug-in lists may have been edited since, and
// then decides which of them can be used.
void TfrmMain::BBtnViewerClick()
{
    TRProject& p = *m_project;
    for (QMenu* menu : {POST1, POST2}) {
        for (QAction* a : menu->actions()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    for (int i = 0; i < p.PostPlugins->Count(); ++i) {
        QAction* a = POST1->addAction(p.PostPlugins->GetItem(i)->Caption);
        // Here the data is the position in the list, the same number the handler gets.
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { N3D1Click(i); });
    }
    for (int i = 0; i < p.PrePlugins->Count(); ++i) {
        QAction* a = POST2->addAction(p.PrePlugins->GetItem(i)->Caption);
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { N3D2Click(i); });
    }
    for (int i = 0; i < p.ParamList->Count(); ++i) {
        const QString folder = QFileInfo(p.ParamList->GetCase(i)->ParamPath).absolutePath();
        // One case with a result file is enough. If none has one, POST1 keeps its state, which
        // HideAllTools sets to disabled.
        if (QFileInfo(folder + "/Case.out").isFile()) {
            POST1->setEnabled(true);
            break;
        }
    }
    // Comes after the search on purpose: without a generated mesh neither menu can be used, even
    // if an old result file was found.
    if (p.SurEdit->MeshGenerated) {
        POST2->setEnabled(true);
    } else {
        POST2->setEnabled(false);
        POST1->setEnabled(false);
    }
    popupBelow(PopupMenu3, BBtnViewer);
}

void TfrmMain::BBtnEndClick()
{
    Exit2Click();
}

void TfrmMain::Label1Click()
{
    // Set before the command runs, so that it is already in place while the project is created.
    // Label2Click does the same with 1.
    OpenedFromTitle = 0;
    New1Click();
}

void TfrmMain::Label2Click()
{
    OpenedFromTitle = 1;
    Open1Click(Label2);
}

void TfrmMain::SpeedButton1Click() { New1Click(); }
void TfrmMain::SpeedButton2Click() { Open1Click(SpeedButton2); }
void TfrmMain::SpeedButton3Click() { Label3Click(); }

void TfrmMain::N15Click()
{
    FileQuestion question = SavePictureDialog1->question(m_project->LookUpDir);
    question.filter = QStringLiteral("Bitmap (*.bmp)");
    const QString chosen = MessageService::instance().saveFileName(question);
    if (chosen.isEmpty())
        return;
    // Begins after the file dialog, so the user does not choose a name under a waiting cursor.
    WaitCursor wait;
    QImage picture(Panel2->size(), QImage::Format_RGB32);
    // White has all bits set, and white AND a colour gives that colour, so the first layer arrives
    // unchanged. Any other start would tint the picture.
    picture.fill(Qt::white);
    {
        // Every layer is white where it holds nothing: AND-ing them lays them over each other.
        QPainter painter(&picture);
        // Where two layers both hold something their bits combine: pure red FF0000 over pure blue
        // 0000FF becomes black. The order of the layers therefore makes no difference.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        const QRect area(QPoint(0, 0), Panel2->size());
        for (ImageSurface* layer : {Image1, Image4, Image3, Image8, Image2}) {
            // These two layers are left out while hidden; the other three go in whether they are
            // visible or not.
            if ((layer == Image4 || layer == Image8) && !layer->isVisible())
                continue;
            // The panel's pixel p shows the layer's pixel p - layer position.
            painter.drawImage(area, layer->image(), area.translated(-layer->pos()));
        }
    }
    // Whatever ending was typed, the file is written as a bitmap and named as one: plan.png
    // becomes plan.bmp.
    const QString target = ChangeFileExt(chosen, QStringLiteral(".bmp"));
    if (!picture.save(target, "BMP"))
        ShowError(GetLangText(QStringLiteral("Wizard"), QStringLiteral("str4")) + "\n" + target,
                  MainText(37));
}

// Returns from the annotation mode to the steps. With a null Sender only the state and the buttons
// are reset, and the caller has to show a step itself.
void TfrmMain::N31Click(QObject* Sender)
{
    N31->setChecked(true);
    N32->setChecked(false);
    N24->setEnabled(true);
    BBtnViewer->setEnabled(true);
    EditSubMode = 0;
    Image4->setMouseEnabled(false);
    BBtnBack->show();
    setEndShown(false);
    showSlotBar(ToolBar1);
    // The buttons that ShowLayerMode offers must not stay pressed once their mode is over.
    releaseCheckButtons({7, 85});
    // Set ahead of ShowStep, so it already holds while the step is built.
    SkipDivisionDialog = true;
    if (Sender)
        ShowStep(WizardStep);
}

// Leaves the steps: with Back hidden and End over Next, the bottom buttons cannot change the step
// until N31 is chosen.
void TfrmMain::N32Click()
{
    N31->setChecked(false);
    N32->setChecked(true);
    BBtnBack->hide();
    setEndShown(true);
    ShowLayerMode();
}

void TfrmMain::ShowLayerMode()
{
    // Has to come first, because it hides the bar's buttons and shows 191 and 192 again; the
    // changes below build on that.
    HideAllTools();
    if (m_plan)
        m_plan->ResetTools();
    // Recorded so that a resize draws this mode's guide over that of the step. The other two modes
    // do the same with 2 and 3.
    EditSubMode = 1;
    DrawGuide(MainText(17), MainText(18), -1);
    for (int n : {191, 192})
        ShowButton(n, false);
    Image8->hide();
    showSlotBar(ToolBar1);
    for (int n : {7, 85, 63})
        ShowButton(n, true);
    ShowButton(8, false);
}

void TfrmMain::ShowBackImageTools()
{
    // The tool in use belongs to the mode being left, so it is reset before the bar changes.
    if (m_plan)
        m_plan->ResetTools();
    EditSubMode = 2;
    DrawGuide(MainText(19), MainText(20), 6);
    showSlotBar(ToolBar4);
}

void TfrmMain::ShowLayerToolBar()
{
    if (m_plan)
        m_plan->ResetTools();
    EditSubMode = 3;
    DrawGuide(MainText(21), MainText(22), 27);
    showSlotBar(ToolBar6);
}

void TfrmMain::mCompLogClick()
{
    TRProject& p = *m_project;
    // Emptied first, so a log found by an earlier call is not shown again when there is none now.
    m_logFile.clear();
    for (int i = 0; i < p.ParamList->Count(); ++i) {
        const QString log =
            QFileInfo(p.ParamList->GetCase(i)->ParamPath).absolutePath() + "/Solver.log";
        // The first case in list order that has a log wins; later ones are not looked at.
        if (QFileInfo(log).isFile()) {
            m_logFile = log;
            break;
        }
    }
    if (m_logFile.isEmpty())
        ShowWarning(QStringLiteral("No\n") + MainText(56), MainText(37));
    else if (p.ShowLogWindow)
        p.ShowLogWindow(m_logFile);
    // Also started when no log was found; Timer1Timer then stops it at the first tick and does not
    // start it again.
    Timer1->start();
}

void TfrmMain::Timer1Timer()
{
    // Stopped during the reload and started again only if RefreshLog returns true, so the next
    // wait counts from the end of the reload and a slow one is not overtaken by the next tick.
    Timer1->stop();
    // The log window reloads until the user closes it.
    if (!m_logFile.isEmpty() && m_forms && m_forms->CaseRun
        && m_forms->CaseRun->RefreshLog(m_logFile))
        Timer1->start();
}

void TfrmMain::mCompDataSaveClick()
{
    // An unmodified project goes on without a question. With unsaved changes any answer but Yes
    // ends the command.
    if (m_project->IsModified()
        && MessageService::instance().message(MainText(51) + "\n" + MainText(57), MainText(37),
                                              MsgType::Warning, MsgButtons::YesNo)
               != MsgResult::Yes)
        return;
    if (!m_forms || !m_forms->frmOutDataSet)
        return;
    // Called before the window is run, so its contents are renewed for the present project each
    // time.
    m_forms->frmOutDataSet->FormShow();
    MessageService::instance().runModal(*m_forms->frmOutDataSet);
}
