/*
 * Runs the viewer's main window: it builds the menus, tool bar, page area and timers in code, then
 * shows one page of a plot file at a time. Showing the window or choosing a file leads to
 * FormShow, which checks the file, counts its pages, sets the slider and calls DrawCurrentPage.
 * Page commands only move the slider; its change handler starts a timer whose timeout does the
 * drawing. All windows share one interpreter pointer, so an ordinary drawing is dropped while
 * another is under way. Saving, printing, copying and exporting are passed on to the output
 * object.
 */
#include "TfrmVanteo.h"

#include "FileDialogTexts.h"
#include "ImageSurface.h"
#include "MessageService.h"
#include "PlotFormat.h"
#include "PlotMetafileTarget.h"
#include "PlotPatterns.h"
#include "PlotPrinter.h"
#include "ProgramDir.h"
#include "TVanteoLib.h"
#include "TVanteoOutput.h"
#include "TVanteoSettings.h"
#include "TextFile.h"
#include "TfrmErrLog.h"
#include "TfrmFileSave.h"
#include "TfrmOption.h"
#include "ToolPictures.h"
#include "WinPlot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The interpreter of the drawing under way, shared by all viewer windows; non-null means busy. An
// ordinary draw creates it and DrawGuard frees it. In a continuing run it is set through
// SetBusyPlot and outlives each single draw.
TWinPlot* g_busyPlot = nullptr;

// The 16 menu captions of the caption file.
struct MenuCaption {
    // The key looked up in the caption file.
    const char* key;
    // The object name given to the action or menu in buildMenus. The link is by text alone: if the
    // two differ, the lookup finds nothing and the item silently keeps its built-in caption.
    const char* component;
};
constexpr MenuCaption kMenuCaptions[] = {
    {"Topmenu_File", "File1"}, {"Topmenu_View", "Show1"}, {"Filemenu_Open", "Open1"},
    {"Filemenu_ReadBlush", "BrushGet1"}, {"Filemenu_SetPaper", "PrintSet1"},
    {"Filemenu_Export", "Export1"}, {"Filemenu_Save", "Save1"}, {"Filemenu_Print", "Print1"},
    {"Filemenu_CopyClipboard", "Copy1"}, {"Viewmenu_Exelog", "ErrLog1"},
    {"Viewmenu_Zoom", "Zoom1"}, {"Viewmenu_Previous", "Forward1"},
    {"Viewmenu_Next", "BackFeed1"}, {"Viewmenu_Play", "AniPlay1"},
    {"Viewmenu_Stop", "AniStop1"}, {"Viewmenu_Option", "Option1"},
};

// Kept apart from the table above because these texts are optional: an empty one leaves the
// built-in caption in place.
constexpr MenuCaption kMoreMenuCaptions[] = {
    {"Exportmenu_JustSystem", "JustSystem1"}, {"Helpmenu_Vanteo", "VanteoH1"},
    {"Helpmenu_Run", "FileRun1"},
};

// Run-log lines that report no fault: the version line, page ends and direct controls.
bool isFault(const QString& line)
{
    // Matches by substring, case included. The version line is not recognised here; FaultCount
    // leaves it out by its position.
    return !line.contains(QLatin1String("PlotEnd of")) &&
           !line.contains(QLatin1String("DirectControl"));
}

// Frees the busy interpreter and puts the window's state back, also when a drawing fails.
class DrawGuard {
public:
    // Create it after the progress timer has started and before the interpreter is allocated, so
    // that an exception from then on still stops the timer and frees the interpreter.
    DrawGuard(bool continuing, QTimer* progress, QLabel* status)
        : m_continuing(continuing), m_progress(progress), m_status(status)
    {
        // Override cursors form a stack, so this push needs exactly the one restore in the
        // destructor; a missing one would leave the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~DrawGuard()
    {
        // In a continuing run the interpreter belongs to the caller, who needs it for the next
        // page. Otherwise it is freed and the pointer cleared, which lets the next draw begin.
        // Deleting null is harmless, so a failed allocation is covered too.
        if (!m_continuing) {
            delete g_busyPlot;
            g_busyPlot = nullptr;
        }
        QApplication::restoreOverrideCursor();
        m_progress->stop();
        // An empty status also matters to the next draw, which writes its own text only when it
        // finds none.
        m_status->clear();
    }

private:
    // True when the caller owns the interpreter and it must survive this draw.
    bool m_continuing;
    QTimer* m_progress;
    QLabel* m_status;
};

// The owner becomes the Qt parent and frees the action; the caller still has to put it into a menu
// or window. An empty shortcut gives an empty key sequence, meaning no key.
QAction* newAction(QObject* owner, const char* name, const QString& text,
                   const char* shortcut = "")
{
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return action;
}

// A menu whose menu action carries the menu's name too, so either can be found by it.
QMenu* newMenu(QMenuBar* bar, QMenu* parentMenu, const char* name, const QString& title)
{
    auto* menu = parentMenu ? parentMenu->addMenu(title) : bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    // ApplyCaptions searches for QAction objects only, so without this name the top menus and the
    // export submenu would miss their captions from the caption file.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

TfrmVanteo::TfrmVanteo(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TfrmVanteo"));
    setWindowTitle(QStringLiteral("Vanteo"));
    setAcceptDrops(true);
    ImageList2 = PlotPatterns::BuiltInPatterns();
    // The output object receives the window before its menus, tool bar and page exist; they are
    // built in the calls that follow.
    m_output = std::make_unique<TVanteoOutput>(*this);
    buildMenus();
    buildToolBar();
    buildPageArea();
    buildTimers();
    connectHandlers();
    // Key preview: the window sees every key of its controls first.
    qApp->installEventFilter(this);

    // Must come after the menus and tool bar are built, because captions are given to controls
    // found by name.
    ApplyCaptions();
    // Read before the settings, since their defaults are computed from this resolution.
    m_printerResolution = PlotPrinter::SystemResolution();
    TVanteoSettings& settings = VanteoSettings();
    // The shared settings are first reset to defaults and then overlaid with the stored values, so
    // an entry that cannot be read keeps its default. This happens for each new window and
    // replaces what an open one had in memory.
    settings = TVanteoSettings::Defaults(m_printerResolution);
    QStringList unreadable;
    settings.Load(unreadable);
    ShowLoadWarnings(unreadable);
    setMinimumSize(720, 588);
    resize(717, 542 + 46);
    if (settings.RememberForm) {
        move(settings.ScreenSize.left(), settings.ScreenSize.top());
        // A stored size counts only where it exceeds the minimum, each direction on its own. A
        // stored 1000 by 500 gives 1000 by 588: the width is taken, the height stays as it is.
        resize(settings.ScreenSize.width() > 720 ? settings.ScreenSize.width() : width(),
               settings.ScreenSize.height() > 588 ? settings.ScreenSize.height() : height());
    }
    // A blank white sheet of the interpreter's paper size stands in until a plot is drawn.
    const QSize page = TWinPlot().GetPaperBitmapSize();
    Image1->setImageSize(page.width(), page.height(), Qt::white);
    Image1->resize(page);
    // Play and stop start out hidden; EnablePlayCommands brings the play button back for a plot of
    // two or more pages.
    ShowToolWidget(ToolButton10, false);
    ShowToolWidget(ToolButton13, false);
}

TfrmVanteo::~TfrmVanteo()
{
    FormDestroy();
}

void TfrmVanteo::buildMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    File1 = newMenu(MainMenu1, nullptr, "File1", QStringLiteral("ファイル(&F)"));
    Open1 = newAction(this, "Open1", QStringLiteral("開く(&O)"), "Ctrl+O");
    BrushGet1 = newAction(this, "BrushGet1", QStringLiteral("ブラシ読込み(&B)"), "Ctrl+B");
    FileOption = newAction(this, "FileOption", QStringLiteral("ファイルオプション"));
    PrintSet1 = newAction(this, "PrintSet1", QStringLiteral("用紙設定"), "Ctrl+Q");
    File1->addActions({Open1, BrushGet1, FileOption, PrintSet1});
    Export1 = newMenu(MainMenu1, File1, "Export1", QStringLiteral("エクスポート(&E)"));
    MicrosoftWord1 = newAction(this, "MicrosoftWord1", QStringLiteral("Word"), "Ctrl+W");
    MicrosoftExcel1 = newAction(this, "MicrosoftExcel1", QStringLiteral("Excel"), "Ctrl+E");
    JustSystem1 = newAction(this, "JustSystem1", QStringLiteral("一太郎"), "Ctrl+J");
    Export1->addActions({MicrosoftWord1, MicrosoftExcel1, JustSystem1});
    Save1 = newAction(this, "Save1", QStringLiteral("ファイル保存(&S)"), "Ctrl+S");
    Print1 = newAction(this, "Print1", QStringLiteral("印刷(&P)"), "Ctrl+P");
    Copy1 = newAction(this, "Copy1", QStringLiteral("クリップボードへコピー(&C)"), "Ctrl+C");
    Exit1 = newAction(this, "Exit1", QStringLiteral("終了(&X)"));
    File1->addActions({Save1, Print1, Copy1});
    File1->addSeparator();
    File1->addAction(Exit1);

    Edit1 = newMenu(MainMenu1, nullptr, "Edit1", QStringLiteral("編集(&E)"));
    Edit1->menuAction()->setVisible(false);

    Show1 = newMenu(MainMenu1, nullptr, "Show1", QStringLiteral("表示(&V)"));
    ErrLog1 = newAction(this, "ErrLog1", QStringLiteral("実行ログ表示(&L)"), "Ctrl+L");
    Zoom1 = newAction(this, "Zoom1", QStringLiteral("拡大(&Z)"), "Ctrl+Z");
    Forward1 = newAction(this, "Forward1", QStringLiteral("前ページ(&F)"));
    BackFeed1 = newAction(this, "BackFeed1", QStringLiteral("次ページ(&N)"));
    AniPlay1 = newAction(this, "AniPlay1", QStringLiteral("再生(&P)"), "F3");
    AniStop1 = newAction(this, "AniStop1", QStringLiteral("停止(&S)"), "F4");
    Option1 = newAction(this, "Option1", QStringLiteral("オプション(&O)"), "F5");
    Show1->addActions({ErrLog1, Zoom1, Forward1, BackFeed1, AniPlay1, AniStop1, Option1});

    Help1 = newMenu(MainMenu1, nullptr, "Help1", QStringLiteral("ヘルプ(&H)"));
    VanteoH1 = newAction(this, "VanteoH1", QStringLiteral("Vanteoのヘルプ"));
    Help1->addAction(VanteoH1);
    // The action list's help command: its shortcut works while the help menu is hidden.
    FileRun1 = newAction(this, "FileRun1", QStringLiteral("Vanteoのヘルプ"), "F1");
    FileRun1->setShortcutContext(Qt::WindowShortcut);
    // A shortcut needs its action on a widget that is shown, so the action is added to the window
    // itself.
    addAction(FileRun1);

    // These need a plot or a printer and stay off until FormShow finds one. Opening, brush loading
    // and options are left on, since they work without a plot.
    for (QAction* a : {PrintSet1, Save1, Print1, Copy1, ErrLog1, Zoom1, Forward1, BackFeed1,
                       AniPlay1, AniStop1, MicrosoftWord1, MicrosoftExcel1, JustSystem1})
        a->setEnabled(false);
    Export1->menuAction()->setEnabled(false);
}

QToolButton* TfrmVanteo::addToolButton(const char* name, const QString& text,
                                       void (TfrmVanteo::*handler)())
{
    // Keyed by object name, so the button must have its name before the picture is looked up
    // below.
    static const QHash<QString, QString> pictures{
        {"ToolButton1", "open"},     {"ToolButton3", "save"},     {"ToolButton4", "print"},
        {"ToolButton5", "copy"},     {"ToolButton7", "zoom-in"},  {"ToolButton8", "previous"},
        {"ToolButton9", "next"},     {"ToolButton10", "play"},    {"ToolButton13", "stop"},
    };
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(text);
    GiveToolPicture(button, pictures.value(button->objectName()));
    button->setAutoRaise(true);
    button->setFixedHeight(23);
    ToolBar1->addWidget(button);
    // The buttons call the same handlers as the menu items, but their enabled state is separate,
    // which is why the enabling methods set both.
    connect(button, &QToolButton::clicked, this, handler);
    return button;
}

void TfrmVanteo::addSeparator(const char* name)
{
    auto* separator = new QFrame(ToolBar1);
    separator->setObjectName(QString::fromLatin1(name));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    ToolBar1->addWidget(separator);
}

void TfrmVanteo::ShowToolWidget(QWidget* widget, bool visible)
{
    // A tool bar wraps each added widget in an action and lays it out by that action's visibility,
    // so hiding the widget directly would not last. The loop finds the wrapping action; a widget
    // that is not on the bar changes nothing.
    for (QAction* action : ToolBar1->actions()) {
        if (ToolBar1->widgetForAction(action) == widget)
            action->setVisible(visible);
    }
}

void TfrmVanteo::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    addToolBar(ToolBar1);
    ToolButton1 = addToolButton("ToolButton1", QStringLiteral("開く"), &TfrmVanteo::Open1Click);
    addSeparator("ToolButton2");
    ToolButton3 = addToolButton("ToolButton3", QStringLiteral("保存"), &TfrmVanteo::Save1Click);
    ToolButton4 = addToolButton("ToolButton4", QStringLiteral("印刷"), &TfrmVanteo::Print1Click);
    ToolButton5 = addToolButton("ToolButton5", QStringLiteral("コピー"), &TfrmVanteo::Copy1Click);
    addSeparator("ToolButton6");
    ToolButton7 = addToolButton("ToolButton7", QStringLiteral("拡大"), &TfrmVanteo::Zoom1Click);
    ToolButton8 = addToolButton("ToolButton8", QStringLiteral("◀"), &TfrmVanteo::Forward1Click);
    ToolButton9 = addToolButton("ToolButton9", QStringLiteral("▶"), &TfrmVanteo::BackFeed1Click);
    addSeparator("ToolButton11");
    ToolButton10 = addToolButton("ToolButton10", QStringLiteral("再生"), &TfrmVanteo::AniPlay1Click);
    ToolButton13 = addToolButton("ToolButton13", QStringLiteral("停止"), &TfrmVanteo::AniStop1Click);
    addSeparator("ToolButton12");
    for (QToolButton* b : {ToolButton3, ToolButton4, ToolButton5, ToolButton7, ToolButton8,
                           ToolButton9, ToolButton10, ToolButton13})
        b->setEnabled(false);

    Panel1 = new QFrame(ToolBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* pageRow = new QHBoxLayout(Panel1);
    pageRow->setContentsMargins(4, 0, 4, 0);
    lblNum = new QLabel(Panel1);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    lblNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblNum->setMinimumWidth(30);
    Label1 = new QLabel(QStringLiteral("/"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblMax = new QLabel(Panel1);
    lblMax->setObjectName(QStringLiteral("lblMax"));
    lblMax->setMinimumWidth(30);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // Pages count from 1, and the slider's value is the page number itself. The range of one page
    // holds until FormShow has counted the file.
    TrackBar1->setRange(1, 1);
    TrackBar1->setValue(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setPageStep(1);
    TrackBar1->setFixedWidth(160);
    pageRow->addWidget(lblNum);
    pageRow->addWidget(Label1);
    pageRow->addWidget(lblMax);
    pageRow->addWidget(TrackBar1);
    Panel1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    Panel1->setEnabled(false);
    ToolBar1->addWidget(Panel1);

    Panel3 = new QLabel(ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setMinimumWidth(120);
    ToolBar1->addWidget(Panel3);
}

void TfrmVanteo::buildPageArea()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    Panel2 = new QFrame(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Image1 = new ImageSurface(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(8, 8);
    holScrollBar = new QScrollBar(Qt::Horizontal, client);
    holScrollBar->setObjectName(QStringLiteral("holScrollBar"));
    verScrollBar = new QScrollBar(Qt::Vertical, client);
    verScrollBar->setObjectName(QStringLiteral("verScrollBar"));
    for (QScrollBar* bar : {holScrollBar, verScrollBar}) {
        bar->setPageStep(10);
        bar->setRange(0, 0);
        // Off while there is nothing to scroll. FormKeyDown tests this state before it gives a bar
        // the focus.
        bar->setEnabled(false);
    }
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    OpenDialog1 = new FileDialogTexts(QStringLiteral("OpenDialog1"), this);
    OpenDialog1->setFilter(QStringLiteral("全てのファイル　(*.*)|*.*|PLTファイル　(*.plt)|*.plt"));
    SaveDialog1 = new FileDialogTexts(QStringLiteral("SaveDialog1"), this);
    OpenDialog2 = new FileDialogTexts(QStringLiteral("OpenDialog2"), this);
}

void TfrmVanteo::buildTimers()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The first line number appears only when a drawing lasts two seconds; shorter ones finish
    // under the plain drawing text.
    Timer1->setInterval(2000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    // A starting value; FormShow sets it anew after timing the first page of each file.
    Timer3->setInterval(500);
}

void TfrmVanteo::connectHandlers()
{
    connect(Open1, &QAction::triggered, this, &TfrmVanteo::Open1Click);
    connect(BrushGet1, &QAction::triggered, this, &TfrmVanteo::BrushGet1Click);
    connect(PrintSet1, &QAction::triggered, this, &TfrmVanteo::PrintSet1Click);
    connect(MicrosoftWord1, &QAction::triggered, this, &TfrmVanteo::MicrosoftWord1Click);
    connect(MicrosoftExcel1, &QAction::triggered, this, &TfrmVanteo::MicrosoftExcel1Click);
    connect(JustSystem1, &QAction::triggered, this, &TfrmVanteo::JustSystem1Click);
    connect(Save1, &QAction::triggered, this, &TfrmVanteo::Save1Click);
    connect(Print1, &QAction::triggered, this, &TfrmVanteo::Print1Click);
    connect(Copy1, &QAction::triggered, this, &TfrmVanteo::Copy1Click);
    connect(Exit1, &QAction::triggered, this, &TfrmVanteo::Exit1Click);
    connect(ErrLog1, &QAction::triggered, this, &TfrmVanteo::ErrLog1Click);
    connect(Zoom1, &QAction::triggered, this, &TfrmVanteo::Zoom1Click);
    connect(Forward1, &QAction::triggered, this, &TfrmVanteo::Forward1Click);
    connect(BackFeed1, &QAction::triggered, this, &TfrmVanteo::BackFeed1Click);
    connect(AniPlay1, &QAction::triggered, this, &TfrmVanteo::AniPlay1Click);
    connect(AniStop1, &QAction::triggered, this, &TfrmVanteo::AniStop1Click);
    connect(Option1, &QAction::triggered, this, &TfrmVanteo::Option1Click);
    connect(VanteoH1, &QAction::triggered, this, &TfrmVanteo::FileRun1Execute);
    connect(FileRun1, &QAction::triggered, this, &TfrmVanteo::FileRun1Execute);
    connect(TrackBar1, &QSlider::valueChanged, this, &TfrmVanteo::TrackBar1Change);
    connect(Timer1, &QTimer::timeout, this, &TfrmVanteo::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TfrmVanteo::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TfrmVanteo::Timer3Timer);
    connect(verScrollBar, &QScrollBar::valueChanged, this, &TfrmVanteo::verScrollBarChange);
    connect(holScrollBar, &QScrollBar::valueChanged, this, &TfrmVanteo::holScrollBarChange);
    // The button and modifier keys are dropped, so every mouse button has the same effect on the
    // page.
    connect(Image1, &ImageSurface::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                ImageMouseDown(x, y);
            });
    connect(Image1, &ImageSurface::mouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
                ImageMouseMove(x, y);
            });
    connect(Image1, &ImageSurface::mouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ImageMouseUp(); });
}

void TfrmVanteo::ApplyCaptions()
{
    m_captions.Load();
    if (m_captions.Exists()) {
        for (const MenuCaption& c : kMenuCaptions) {
            const QString text = m_captions.Text(QString::fromLatin1(c.key));
            // Menus are found here as well, through the name on their menu action. The text is set
            // as the caption file returns it, without the test for empty that the second table
            // gets.
            if (auto* action = findChild<QAction*>(QString::fromLatin1(c.component)))
                action->setText(text);
        }
        // Items that the caption file of the system does not name: our keys, where given.
        for (const MenuCaption& c : kMoreMenuCaptions) {
            auto* action = findChild<QAction*>(QString::fromLatin1(c.component));
            const QString text = m_captions.Text(QString::fromLatin1(c.key));
            if (action && !text.isEmpty())
                action->setText(text);
        }
    }
    // Each tool button's hint is the caption of the menu item it stands for.
    static const std::pair<const char*, const char*> kButtonItems[] = {
        {"ToolButton1", "Open1"},    {"ToolButton3", "Save1"},     {"ToolButton4", "Print1"},
        {"ToolButton5", "Copy1"},    {"ToolButton7", "Zoom1"},     {"ToolButton8", "Forward1"},
        {"ToolButton9", "BackFeed1"}, {"ToolButton10", "AniPlay1"}, {"ToolButton13", "AniStop1"},
    };
    // Removes the access key in both styles: "開く(&O)" becomes "開く" and "&Open" becomes "Open". The
    // bracketed form covers exactly one character after the ampersand. This runs without a caption
    // file too, so the hints then follow the built-in menu texts.
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)|&"));
    for (const auto& [button, item] : kButtonItems) {
        auto* b = findChild<QToolButton*>(QString::fromLatin1(button));
        auto* a = findChild<QAction*>(QString::fromLatin1(item));
        if (b && a)
            b->setToolTip(a->text().remove(accelerator).trimmed());
    }
}

void TfrmVanteo::ShowLoadWarnings(const QStringList& unreadable)
{
    if (unreadable.isEmpty())
        return;
    ShowWarning(QStringLiteral("These stored viewer settings could not be read and take their "
                               "defaults: ") + unreadable.join(QStringLiteral(", ")),
                QStringLiteral("Vanteo"));
}

TWinPlot* TfrmVanteo::BusyPlot()
{
    return g_busyPlot;
}

// Stores the pointer and frees nothing. Whoever begins a continuing run has to take its
// interpreter back at the end, because DrawGuard leaves it alone and ordinary draws in all windows
// are dropped while it is set.
void TfrmVanteo::SetBusyPlot(TWinPlot* plot)
{
    g_busyPlot = plot;
}

// Call it before the window is shown, since FormShow reads the file name and caption. An empty
// argument leaves the present value. The items hidden here belong to the stand-alone program; help
// stays reachable by its shortcut.
void TfrmVanteo::SetupForViewer(const QString& path, const QString& caption)
{
    m_standAlone = false;
    if (!path.isEmpty())
        m_plotFileName = path;
    if (!caption.isEmpty())
        m_captionText = caption;
    Help1->menuAction()->setVisible(false);
    Exit1->setVisible(false);
    FileOption->setVisible(false);
    CreateDialogs();
}

TfrmErrLog* TfrmVanteo::ErrLogWindow() const
{
    return m_frmErrLog;
}

TfrmOption* TfrmVanteo::OptionDialog() const
{
    return m_frmOption;
}

TfrmFileSave* TfrmVanteo::FileSaveDialog() const
{
    return m_frmFileSave;
}

// Creates only the dialogs that are missing, so it can be called repeatedly: from SetupForViewer,
// from each FormShow and again before the options open.
void TfrmVanteo::CreateDialogs()
{
    if (!m_frmFileSave) {
        m_frmFileSave = new TfrmFileSave(this);
        m_frmFileSave->ApplyCaptions(m_captions);
    }
    if (!m_frmErrLog)
        m_frmErrLog = new TfrmErrLog(this);
    if (!m_frmOption) {
        m_frmOption = new TfrmOption(this);
        if (m_captions.HasOptionTexts())
            m_frmOption->ApplyCaptions(m_captions);
    }
}

void TfrmVanteo::FreeDialogs()
{
    delete m_frmFileSave;
    delete m_frmErrLog;
    delete m_frmOption;
}

void TfrmVanteo::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Without this test each of them would count the pages again and jump back to page
    // 1.
    if (!event->spontaneous())
        FormShow();
}

// Runs when the window is shown and again from ShowPlotFile for each new file. Without a file name
// it only prepares the dialogs and the paper command.
void TfrmVanteo::FormShow()
{
    DeleteTempImages();
    CreateDialogs();
    // Paper setup depends on a printer alone, so it is enabled even when no plot is open.
    if (PlotPrinter::HasSystemPrinter())
        PrintSet1->setEnabled(true);
    if (m_plotFileName.isEmpty())
        return;
    QFile probe(m_plotFileName);
    if (!isRegularFile(m_plotFileName) || !probe.open(QIODevice::ReadOnly)) {
        // Copied because ShowNothing clears the member and the message still has to name the file.
        const QString name = m_plotFileName;
        ShowNothing();
        ShowError(QStringLiteral("The plot file cannot be read: ") + name,
                  m_captionText.isEmpty() ? QStringLiteral("Vanteo") : m_captionText);
        return;
    }
    probe.close();
    setWindowTitle(m_captionText.isEmpty() ? QStringLiteral("Vanteo - ") + m_plotFileName
                                           : m_captionText);
    Panel3->setText(QStringLiteral("Page Search ..."));
    // Painted at once, because counting keeps the event loop from running and a normal update
    // would appear too late.
    Panel3->repaint();
    int count = 1;
    {
        // Counting uses an interpreter of its own, gone at the end of this block, and leaves the
        // shared pointer untouched, so the draw below is not refused on its account.
        TWinPlot counter;
        count = counter.CountPages(m_plotFileName);
    }
    {
        // Changing the range or value would otherwise signal a page change and start the delayed
        // draw, although the page is drawn directly below.
        const QSignalBlocker block(TrackBar1);
        TrackBar1->setMaximum(count);
        TrackBar1->setValue(1);
    }
    // Kept equal to the slider while its signals are blocked; TrackBar1Change compares against it.
    m_rememberedPage = 1;
    lblMax->setText(QString::number(count));
    lblNum->setText(QStringLiteral("1"));
    TrackBar1->setToolTip(lblNum->text());

    QElapsedTimer clock;
    clock.start();
    DrawCurrentPage();
    // The first page's drawing time sets the delay for later page steps: a page that took 1400 ms
    // gives 1000 ms, one that took 300 ms gives 500 ms. Slow plots thus wait longer for the user
    // to settle on a page.
    Timer3->setInterval(clock.elapsed() > 1000 ? 1000 : 500);

    EnablePageCommands(true);
    EnablePlayCommands(count >= 2);
}

void TfrmVanteo::ShowNothing()
{
    // Clearing the name is what puts the window into its empty state: drawing and the key handling
    // both test it and do nothing.
    m_plotFileName.clear();
    setWindowTitle(m_captionText.isEmpty() ? QStringLiteral("Vanteo") : m_captionText);
    const QSize page = TWinPlot().GetPaperBitmapSize();
    ShowImage(QImage());
    Image1->setImageSize(page.width(), page.height(), Qt::white);
    Image1->resize(page);
    lblNum->clear();
    lblMax->clear();
    EnablePageCommands(false);
    EnablePlayCommands(false);
    AdjustScrollBars(Image1->width(), Image1->height());
}

void TfrmVanteo::EnablePageCommands(bool on)
{
    for (QAction* a : {Save1, Copy1, Zoom1, Forward1, BackFeed1, ErrLog1, MicrosoftWord1,
                       MicrosoftExcel1, JustSystem1})
        a->setEnabled(on);
    for (QToolButton* b : {ToolButton3, ToolButton5, ToolButton7, ToolButton8, ToolButton9})
        b->setEnabled(on);
    Export1->menuAction()->setEnabled(on);
    // Printing needs a plot and a printer. The printer is asked for anew on each call, so one
    // added later counts from the next file on.
    const bool printer = on && PlotPrinter::HasSystemPrinter();
    Print1->setEnabled(printer);
    ToolButton4->setEnabled(printer);
    Panel1->setEnabled(on);
}

void TfrmVanteo::EnablePlayCommands(bool on)
{
    AniPlay1->setEnabled(on);
    ShowToolWidget(ToolButton10, on);
    ToolButton10->setEnabled(on);
}

void TfrmVanteo::ShowPlotFile(const QString& path)
{
    // Stopped before the name changes, as an animation still running would go on with pages of a
    // different file.
    if (Animating())
        StopAnimation(false);
    m_plotFileName = path;
    FormShow();
}

// Copies the shared settings into an interpreter before its first page. Settings changed later do
// not reach an interpreter that is already set up.
void TfrmVanteo::SetupPlot(TWinPlot& plot, double zoom) const
{
    const TVanteoSettings& s = VanteoSettings();
    plot.PatternList = ImageList2;
    plot.YUp = s.PrintAbsZero;
    plot.Priority = s.PlotPriority;
    plot.ReverseAngle = s.StrRotDirect;
    plot.SetTextBasePoint(s.StrBasePoint);
    plot.Unit = s.ScaleSelect;
    plot.Zoom = zoom;
    // The user's zoom multiplies the configured scale: a GraphZoomPar of 2.5 at zoom 2 gives 5 for
    // both coordinates and sizes.
    plot.CoordScale = s.GraphZoomPar * zoom;
    plot.SizeScale = s.GraphZoomPar * zoom;
    plot.AspectY = s.AspectRatioY;
    plot.Sy2KaSwitch = s.Sy2Ka_Switch;
    // The stored colour has red in its lowest byte, the Windows order. 0xFF8000 therefore gives
    // red 0x00, green 0x80 and blue 0xFF.
    plot.BackColor = QColor(s.BackGroundCl & 0xFF, (s.BackGroundCl >> 8) & 0xFF,
                            (s.BackGroundCl >> 16) & 0xFF);
    // The offset is scaled like the coordinates so that it grows with the zoom, then made whole:
    // 10.5 at scale 2.5 and zoom 2 is 52.5, which becomes 53.
    plot.OriginX = PlotFormat::RoundHalfAway(s.PrintOffsetX * s.GraphZoomPar * zoom);
    plot.OriginY = PlotFormat::RoundHalfAway(s.PrintOffsetY * s.GraphZoomPar * zoom);
}

void TfrmVanteo::ShowImage(const QImage& image)
{
    Image1->setImage(image);
    Image1->resize(image.size());
    Image1->update();
}

// Draws one page on the screen and, when asked, also keeps it as a metafile in m_pageMetafile. A
// continuing draw works with the interpreter already in g_busyPlot and leaves it there.
void TfrmVanteo::DrawCurrentPage(bool asMetafile, int page, double zoom, bool continuing)
{
    // One drawing at a time in the process: a request during another is dropped. A
    // continuing draw needs the drawing its caller began, and a window without a file has
    // nothing to draw.
    if ((g_busyPlot != nullptr) != continuing || m_plotFileName.isEmpty())
        return;
    // Zero or less means the page on the slider; in the same way a zoom of exactly 0 below means
    // the window's current zoom step.
    if (page <= 0)
        page = TrackBar1->value();
    if (zoom == 0)
        zoom = ZoomStep();
    // A text already there is kept, so the page search message of FormShow stays up during the
    // first draw.
    if (Panel3->text().isEmpty()) {
        Panel3->setText(QStringLiteral("Now Drawing ..."));
        Panel3->repaint();
    }
    lblNum->setText(QString::number(page));
    lblNum->repaint();
    Timer1->start();
    if (m_frmErrLog)
        m_frmErrLog->Memo1->clear();
    {
        // The guard's block ends before the signal at the bottom, and what is declared after it is
        // destroyed before it, so the interpreter outlives the target and the bitmap.
        DrawGuard guard(continuing, Timer1, Panel3);
        if (!continuing)
            g_busyPlot = new TWinPlot();
        TWinPlot& plot = *g_busyPlot;
        // An interpreter still open from the previous page keeps the settings and the zoom it was
        // given then; a different zoom passed for a later page has no effect.
        if (!plot.KeepOpen)
            SetupPlot(plot, zoom);
        plot.KeepOpen = continuing;
        QImage bitmap;
        // Cleared on every draw, so it holds data only when the latest draw asked for a metafile
        // and never that of an earlier page.
        m_pageMetafile.clear();
        if (asMetafile) {
            // The page is kept as an enhanced metafile; a continuing draw cannot read its
            // page twice and shows the metafile's records instead of a second drawing.
            TPlotMetafileTarget target;
            plot.DrawToTarget(target, m_plotFileName, page);
            bitmap = target.Metafile().ToImage();
            // The null inside the literal is kept, as the literal's length comes from its array
            // and not from the first null. It separates the leading name from the plot's file name
            // in the metafile's description.
            m_pageMetafile = target.Metafile().ToEmf(QStringLiteral("VekS\u0000") +
                                                     QFileInfo(m_plotFileName).fileName());
        }
        // Three cases: a plain draw makes the bitmap here; a single metafile draw reads the page a
        // second time for the screen; a continuing metafile draw skips this and shows the image
        // made from the records.
        if (!asMetafile || !continuing) {
            plot.Bitmap = &bitmap;
            plot.DrawToBitmap(m_plotFileName, page);
            // The bitmap is local, while the interpreter may live on in a continuing run and must
            // not keep its address.
            plot.Bitmap = nullptr;
        }
        ShowImage(bitmap);
        AdjustScrollBars(Image1->width(), Image1->height());
        // Has to stay inside the guard's block, because the log belongs to the interpreter that
        // the guard may free.
        ShowRunLog(plot.Log);
        activateWindow();
    }
    update();
    // Sent once the guard has ended, so after an ordinary draw the shared pointer is free again
    // and a receiver can start the next draw.
    emit PageDrawn(page);
}

// The log text is replaced after each draw in any case; the setting only decides whether the
// window opens by itself, and then only when a fault was counted.
void TfrmVanteo::ShowRunLog(const QStringList& log)
{
    if (!m_frmErrLog)
        return;
    m_frmErrLog->Memo1->setPlainText(log.join('\n'));
    if (!VanteoSettings().ErrorLogShow)
        return;
    if (FaultCount(log) > 0)
        m_frmErrLog->show();
}

int TfrmVanteo::FaultCount(const QStringList& log)
{
    // The first line, the version line, is always there.
    return int(std::count_if(log.begin() + std::min<qsizetype>(1, log.size()), log.end(),
                             isFault));
}

// Goes one page back, and BackFeed1Click one page on. Both only move the slider; the drawing
// follows through TrackBar1Change.
void TfrmVanteo::Forward1Click()
{
    if (TrackBar1->value() > 1)
        TrackBar1->setValue(TrackBar1->value() - 1);
}

void TfrmVanteo::BackFeed1Click()
{
    if (TrackBar1->value() < TrackBar1->maximum())
        TrackBar1->setValue(TrackBar1->value() + 1);
}

void TfrmVanteo::TrackBar1Change()
{
    // Nothing is to be drawn when the slider reports the page already remembered.
    if (TrackBar1->value() == m_rememberedPage)
        return;
    lblNum->setText(QString::number(TrackBar1->value()));
    TrackBar1->setToolTip(lblNum->text());
    m_rememberedPage = TrackBar1->value();
    // Quick steps draw once, one interval after the last change.
    Timer3->stop();
    // With a 500 ms delay, steps at 0, 200 and 400 ms lead to one draw, at 900 ms, of the last
    // page.
    Timer3->start();
}

void TfrmVanteo::Timer3Timer()
{
    // The timer repeats by nature; stopping it first makes each start give one draw.
    Timer3->stop();
    DrawCurrentPage();
}

void TfrmVanteo::Timer1Timer()
{
    // A timeout may arrive when no drawing is under way; there is then no line number to read.
    if (!g_busyPlot)
        return;
    Panel3->setText(QStringLiteral("描画中 -> Line:") + QString::number(g_busyPlot->LineNumber));
    Panel3->repaint();
}

void TfrmVanteo::Zoom1Click()
{
    // Steps through 0 to ZoomRatioMax and wraps around: with a maximum of 2 the sequence is 0, 1,
    // 2, 0.
    ++m_zoomIndex;
    if (m_zoomIndex > VanteoSettings().ZoomRatioMax)
        m_zoomIndex = 0;
    DrawCurrentPage();
}

void TfrmVanteo::Open1Click()
{
    const FileQuestion question =
        OpenDialog1->question(QFileInfo(m_plotFileName).absolutePath(), m_plotFileName);
    const QString path = MessageService::instance().openFileName(question);
    if (path.isEmpty())
        return;
    // The caption the viewer was started with named the plot it was started on.
    m_captionText.clear();
    // Repaints where the file dialog stood before counting and drawing hold up the event loop.
    repaint();
    ShowPlotFile(path);
}

void TfrmVanteo::ErrLog1Click()
{
    if (m_frmErrLog)
        m_frmErrLog->show();
}

void TfrmVanteo::Option1Click()
{
    CreateDialogs();
    TVanteoSettings& settings = VanteoSettings();
    if (m_captions.HasOptionTexts())
        m_frmOption->ApplyCaptions(m_captions);
    // Loaded on every opening, so values typed before a cancelled close do not come back.
    m_frmOption->load(settings, m_printerResolution);
    if (m_frmOption->exec() != QDialog::Accepted)
        return;
    // The present settings are passed in so that those without a control in the dialog are carried
    // over. The result goes into the shared object, which SetupPlot reads for the redraw below.
    settings = m_frmOption->values(settings);
    settings.Save();
    if (!m_plotFileName.isEmpty())
        DrawCurrentPage();
}

void TfrmVanteo::Exit1Click()
{
    close();
}

void TfrmVanteo::FileRun1Execute()
{
    // The help document is named after the program and lies in its folder: viewer.exe looks for
    // viewer.pdf. Only the last suffix is cut, so a.b.exe gives a.b.pdf.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString path = JoinPath(ProgramDir(), program + QStringLiteral(".pdf"));
    if (!QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("The help document is missing: ") + path,
                    QStringLiteral("Vanteo"));
        return;
    }
    MessageService::instance().openDocument(path);
}

void TfrmVanteo::closeEvent(QCloseEvent* event)
{
    // The animation ends and the dialogs are freed before the signal, so its receivers find the
    // window at rest.
    if (Animating())
        StopAnimation(false);
    FreeDialogs();
    emit OnCloseReturn(this);
    event->accept();
}

void TfrmVanteo::FormDestroy()
{
    qApp->removeEventFilter(this);
    TVanteoSettings& settings = VanteoSettings();
    // Position and size are taken the way the constructor restores them: x and y include the
    // window frame, width and height do not, just as move and resize expect.
    settings.ScreenSize = QRect(x(), y(), width(), height());
    settings.Save();
    settings.SaveScreenSize();
}

bool TfrmVanteo::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and sees the events of all windows, so each viewer must
    // let those of others pass. A dialog is a window of its own, which keeps typing in the options
    // from turning pages.
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    // The wheel scrolls the page wherever it turns in the window.
    if (event->type() == QEvent::Wheel) {
        MouseWheelHandler(static_cast<QWheelEvent*>(event)->angleDelta().y());
        // Taken here, the wheel does not reach the slider, where it would turn pages.
        return true;
    }
    // Key preview: the window sees every key first and keeps the paging keys.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        FormKeyDown(key);
        const bool paging = key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                            key == Qt::Key_Home || key == Qt::Key_End ||
                            key == Qt::Key_Escape;
        // Other keys go on to the control that has the focus, and without a plot so do the paging
        // keys.
        return paging && !m_plotFileName.isEmpty();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmVanteo::FormKeyDown(int key)
{
    if (m_plotFileName.isEmpty())
        return;
    switch (key) {
    case Qt::Key_Escape:
        // Only asks the interpreter to stop; it is freed where its drawing ends, not here.
        if (g_busyPlot)
            g_busyPlot->AbortRequest = true;
        break;
    case Qt::Key_PageUp: Forward1Click(); break;
    case Qt::Key_PageDown: BackFeed1Click(); break;
    case Qt::Key_End: TrackBar1->setValue(TrackBar1->maximum()); break;
    case Qt::Key_Home: TrackBar1->setValue(TrackBar1->minimum()); break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (holScrollBar->isEnabled())
            holScrollBar->setFocus();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (verScrollBar->isEnabled())
            verScrollBar->setFocus();
        break;
    default: break;
    }
}

void TfrmVanteo::DropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    ShowPlotFile(paths.first());
    // Further files open in windows of their own.
    for (qsizetype i = 1; i < paths.size(); ++i)
        TVanteoLib::ShowViewer(paths[i], QString());
}

void TfrmVanteo::dragEnterEvent(QDragEnterEvent* event)
{
    // Links of all kinds are accepted while dragging; dropEvent then picks the local files, and if
    // none are left DropFiles does nothing.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmVanteo::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    DropFiles(paths);
    event->acceptProposedAction();
}

void TfrmVanteo::DeleteTempImages() {}
void TfrmVanteo::Save1Click()
{
    m_output->Save();
}

void TfrmVanteo::Print1Click()
{
    m_output->Print();
}

void TfrmVanteo::Copy1Click()
{
    m_output->Copy();
}

void TfrmVanteo::PrintSet1Click()
{
    m_output->PrintSetup();
}

void TfrmVanteo::BrushGet1Click()
{
    m_output->LoadBrush();
}
// The three export commands share one path and differ only in the target they pass.
void TfrmVanteo::MicrosoftWord1Click()
{
    m_output->Export(TVanteoOutput::Office::Word);
}

void TfrmVanteo::MicrosoftExcel1Click()
{
    m_output->Export(TVanteoOutput::Office::Excel);
}

void TfrmVanteo::JustSystem1Click()
{
    m_output->Export(TVanteoOutput::Office::Ichitaro);
}
