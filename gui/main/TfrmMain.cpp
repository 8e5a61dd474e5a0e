/*
 * Builds the main window in code: hidden menus, seven tool bars, the stacked plan layers, the
 * scroll bars, the bottom row of buttons and the timers, and then connects them to their handlers.
 * Numbered tool buttons are filed by addButton in m_buttons and found again through ToolButton.
 * Those linked to a menu action act through it, so one connection serves both button and item. The
 * three labels of the title screen have no click signal and report through eventFilter instead.
 */
#include "TfrmMain.h"

#include "FileDialogTexts.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "TMainParts.h"
#include "TPlanViewSeam.h"
#include "TRProject.h"
#include "ToolPictures.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A layer's widget and its picture both get this size, so a point on the layer is the same point
// in the picture, without scaling.
constexpr int kLayerWidth = 2000;
constexpr int kLayerHeight = 1500;
constexpr int kMarkerSize = 17;   // pick and flag markers [px]

// The menu item each linked button of the main tool bar acts through.
struct LinkedButton {
    int number;
    // A pointer to a member, not to an action: this static table exists before any window does,
    // and is applied with this->* once buildMenus has made the actions.
    QAction* TfrmMain::*item;
};

const LinkedButton kLinkedButtons[] = {
    {3, &TfrmMain::Save1},         {23, &TfrmMain::mSerfaceInput}, {6, &TfrmMain::mSectionMake},
    {7, &TfrmMain::mBackImage},    {8, &TfrmMain::mSerfaceEdit},   {5, &TfrmMain::mObjectEdit},
    {10, &TfrmMain::mAttrInput},   {18, &TfrmMain::mCompCase},     {20, &TfrmMain::mCompDlg},
    {12, &TfrmMain::mSectionEdit}, {13, &TfrmMain::mPointEdit},    {14, &TfrmMain::mLengView},
    {11, &TfrmMain::mOverView},    {15, &TfrmMain::mSerfaceView},  {16, &TfrmMain::mDmPointView},
    {85, &TfrmMain::mDrawEdit},    {55, &TfrmMain::mCompLog},
};

// The picture of every tool button, by its number; its hint comes from the language file.
struct ButtonPicture {
    int number;
    const char* kind;
};

const ButtonPicture kButtonPictures[] = {
    {3, "save"}, {23, "sections-input"}, {6, "grid-division"}, {7, "background-image"},
    {8, "survey-edit"}, {5, "object-edit"}, {10, "attribute"}, {18, "cases"}, {20, "run"},
    {12, "plan"}, {13, "section-view"}, {14, "profile"}, {11, "bird-eye"},
    {15, "table-sections"}, {16, "table-grid"}, {85, "draw-layer"}, {63, "layer-toggle"},
    {24, "zoom-in"}, {25, "zoom-out"},
    {39, "grid-division"}, {41, "select-section"}, {42, "select-longitudinal"},
    {43, "section-insert-1"}, {44, "section-insert-2"}, {45, "section-delete"}, {86, "redo"},
    {87, "undo"}, {88, "redo"}, {89, "undo"},
    {27, "image-load"}, {29, "show-hide"}, {31, "auto-fit"}, {32, "clear"},
    {61, "image-zoom-in"}, {62, "image-zoom-out"}, {73, "image-zoom"}, {74, "image-move"},
    {75, "image-rotate"}, {77, "image-order"}, {83, "image-select"},
    {36, "batch-attribute"}, {38, "point-pick"}, {40, "attribute-step-back"},
    {46, "attribute-step-on"}, {47, "attribute-value"}, {48, "table-attributes"}, {90, "undo"},
    {91, "redo"},
    {58, "shape-select"}, {59, "shape-delete"}, {60, "shape-move"}, {64, "line"},
    {65, "circle"}, {66, "rectangle"}, {67, "arrow"}, {68, "text"}, {69, "tree"},
    {70, "bridge"}, {71, "weir"}, {72, "house"}, {78, "shape-rotate"}, {81, "font"},
    {82, "symbols"}, {84, "width-colour"},
    {191, "select-section"}, {192, "select-longitudinal"}, {193, "zoom-in"},
    {194, "zoom-out"}, {195, "zoom-real"}, {196, "pan"}, {197, "fit"}, {124, "block-colours"},
    {125, "distance-marks"}, {123, "block-flags"},
};

// A plain search by number: 24 gives "zoom-in". A number without an entry gives an empty name,
// never a null pointer, so the result can go straight into QString::fromLatin1.
const char* pictureOf(int number)
{
    for (const ButtonPicture& b : kButtonPictures)
        if (b.number == number)
            return b.kind;
    return "";
}

// The check buttons of the main tool bar: the modes of the plan view.
const int kCheckButtons[] = {85, 6, 7, 8, 5, 10};

// Gives the widget back with its own type, so that it can be made, named and assigned to a member
// in one expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A plan layer: the grid's picture size, white, passing the mouse down to Image1.
ImageSurface* layer(QWidget* parent, const char* name, bool transparent)
{
    auto* surface = named(new ImageSurface(parent), name);
    surface->setImageSize(kLayerWidth, kLayerHeight, Qt::white);
    surface->setTransparent(transparent);
    // White counts as empty: with transparent set, a fresh layer lets everything below it show
    // through, and so does whatever is drawn on it in pure white.
    surface->setTransparentColor(Qt::white);
    surface->setGeometry(0, 0, kLayerWidth, kLayerHeight);
    // Off for each layer made here; buildDrawingArea turns it on again for Image1.
    surface->setMouseEnabled(false);
    return surface;
}

// A hidden marker of the plan; the plan view places it and the mouse passes through it.
ImageSurface* marker(QWidget* parent, const QString& name)
{
    auto* surface = new ImageSurface(parent);
    surface->setObjectName(name);
    surface->setImageSize(kMarkerSize, kMarkerSize, Qt::red);
    surface->resize(kMarkerSize, kMarkerSize);
    surface->setMouseEnabled(false);
    surface->hide();
    return surface;
}

// A block-flag marker: a pennant on a pole, white around it transparent.
ImageSurface* flagMarker(QWidget* parent, int number)
{
    ImageSurface* surface = marker(parent, QStringLiteral("ImageFlag%1").arg(number));
    // Paints over the red that marker filled in. White then becomes the see-through colour, which
    // leaves just the pole and the pennant visible.
    surface->fill(Qt::white);
    surface->setTransparent(true);
    surface->setTransparentColor(Qt::white);
    QPainter painter(&surface->image());
    painter.setPen(Qt::black);
    // Pixel rows run from 0 to 16, so kMarkerSize - 1 takes the pole down to the last row.
    painter.drawLine(3, 1, 3, kMarkerSize - 1);
    // Flag 0 is red; the others, 1 to 9, are blue.
    painter.setBrush(number == 0 ? QColor(Qt::red) : QColor(Qt::blue));
    const QPoint pennant[] = {{4, 1}, {14, 5}, {4, 9}};
    painter.drawPolygon(pennant, 3);
    return surface;
}

}  // namespace

TfrmMain::TfrmMain(TMainParts& parts)
    : QMainWindow(nullptr), m_project(std::make_unique<TRProject>()), m_parts(parts)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("VekS"));
    QFont designed(QStringLiteral("ＭＳ Ｐゴシック"));
    designed.setPixelSize(12);
    // Set before the child widgets are made, which inherit it. A size in pixels does not grow with
    // the screen's DPI, so text keeps fitting the rows placed at fixed coordinates.
    setFont(designed);
    setMinimumSize(760, 150);
    // The order matters: buildToolBars puts the actions of buildMenus on its buttons, buildBottom
    // lays out its row in the Panel5 that buildDrawingArea makes, and connectHandlers uses
    // actions, buttons and timers that must all exist by then.
    buildMenus();
    buildToolBars();
    buildDrawingArea();
    buildBottom();
    connectHandlers();
    buildWizard();
    setDataCommandsEnabled(false);
    resize(1000, 720);
    FormCreate();
}

// Defined here, where TRProject.h is included, because deleting the owned project needs the
// complete type.
TfrmMain::~TfrmMain() = default;

// The name serves twice: as the object name, by which the item can be looked up, and as its
// caption until another text is set.
QAction* TfrmMain::addItem(QMenu* menu, const char* name)
{
    QAction* item = menu->addAction(QString::fromLatin1(name));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

void TfrmMain::buildMenus()
{
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(MainMenu1);
    auto menu = [&](const char* name) {
        QMenu* m = named(MainMenu1->addMenu(QString::fromLatin1(name)), name);
        // The menu and its entry in the bar get different names, such as File1 and File1Item, so a
        // lookup by object name cannot mix them up.
        m->menuAction()->setObjectName(QString::fromLatin1(name) + "Item");
        // Only the entry in the bar is hidden. The actions inside the menu stay usable, for
        // example through the tool buttons linked to them.
        m->menuAction()->setVisible(false);
        return m;
    };
    File1 = menu("File1");
    New1 = addItem(File1, "New1");
    Open1 = addItem(File1, "Open1");
    Save1 = addItem(File1, "Save1");
    SaveAs1 = addItem(File1, "SaveAs1");
    Property1 = addItem(File1, "Property1");
    Exit1 = addItem(File1, "Exit1");
    N1 = menu("N1");
    mSerfaceInput = addItem(N1, "mSerfaceInput");
    mVerDivide = addItem(N1, "mVerDivide");
    mSerfaceEdit = addItem(N1, "mSerfaceEdit");
    mObjectEdit = addItem(N1, "mObjectEdit");
    N1Separator = N1->addSeparator();
    N2 = menu("N2");
    mSectionMake = addItem(N2, "mSectionMake");
    mBackImage = addItem(N2, "mBackImage");
    mAttrInput = addItem(N2, "mAttrInput");
    mDrawEdit = addItem(N2, "mDrawEdit");
    mCompCase = addItem(N2, "mCompCase");
    mCompDlg = addItem(N2, "mCompDlg");
    mCompLog = addItem(N2, "mCompLog");
    mCompDataSave = addItem(N2, "mCompDataSave");
    N3 = menu("N3");
    OutputOption1 = addItem(N3, "OutputOption1");
    N16 = N3->addSeparator();
    N16->setObjectName(QStringLiteral("N16"));
    Show1 = menu("Show1");
    mSectionEdit = addItem(Show1, "mSectionEdit");
    mPointEdit = addItem(Show1, "mPointEdit");
    mLengView = addItem(Show1, "mLengView");
    mOverView = addItem(Show1, "mOverView");
    mSerfaceView = addItem(Show1, "mSerfaceView");
    mDmPointView = addItem(Show1, "mDmPointView");
    Tool1 = menu("Tool1");
    EngineOption1 = addItem(Tool1, "EngineOption1");
    EditOption1 = addItem(Tool1, "EditOption1");
    Option1 = addItem(Tool1, "Option1");
    mProjectLink = addItem(Tool1, "mProjectLink");
    Help1 = menu("Help1");
    HelpTop1 = addItem(Help1, "HelpTop1");
    HelpTop1->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(HelpTop1);   // F1 works although the menu is hidden
    About1 = addItem(Help1, "About1");
    // These items stand for something that stays on or off, so they hold a checked state. A linked
    // tool button takes this over from its action.
    for (QAction* item : {mSectionMake, mBackImage, mSerfaceEdit, mObjectEdit, mAttrInput,
                          mSectionEdit, mPointEdit, mLengView, mOverView, mSerfaceView,
                          mDmPointView, mDrawEdit})
        item->setCheckable(true);

    // The pop-up menus belong to the window and have no entry in the menu bar. PopupMenu2 and
    // PopupMenu3 get no items here.
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N20 = addItem(PopupMenu1, "N20");
    SaveAs2 = addItem(PopupMenu1, "SaveAs2");
    Exit2 = addItem(PopupMenu1, "Exit2");
    PopupMenu2 = named(new QMenu(this), "PopupMenu2");
    PopupMenu3 = named(new QMenu(this), "PopupMenu3");
    PopupMenu4 = named(new QMenu(this), "PopupMenu4");
    GoTo1 = addItem(PopupMenu4, "GoTo1");
    N28 = addItem(PopupMenu4, "N28");
    Delete1 = addItem(PopupMenu4, "Delete1");
    Font1 = addItem(PopupMenu4, "Font1");
    N36 = addItem(PopupMenu4, "N36");
    PopupMenu5 = named(new QMenu(this), "PopupMenu5");
    N37 = addItem(PopupMenu5, "N37");
    N38 = addItem(PopupMenu5, "N38");
    N39 = addItem(PopupMenu5, "N39");
    GoTo2 = addItem(PopupMenu5, "GoTo2");
    N40 = addItem(PopupMenu5, "N40");
    Delete2 = addItem(PopupMenu5, "Delete2");
}

QToolButton* TfrmMain::addButton(QToolBar* bar, int number)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("ToolButton%1").arg(number));
    GiveToolPicture(button, QString::fromLatin1(pictureOf(number)));
    bar->addWidget(button);
    // A number may be used once across all the bars: a second button with the same number would
    // replace the first one here, and ToolButton could no longer find the first.
    m_buttons[number] = button;
    return button;
}

QToolButton* TfrmMain::ToolButton(int number) const
{
    // Searched with find, as [] would add an empty entry for an unknown number. buildToolBars and
    // connectHandlers use the result without a null test, so each number they name must stand in
    // one of the bars.
    const auto found = m_buttons.find(number);
    return found == m_buttons.end() ? nullptr : found->second;
}

void TfrmMain::buildToolBars()
{
    // The buttons appear from left to right in the order of the numbers, so moving a number in the
    // list moves its button.
    auto bar = [&](const char* name, std::initializer_list<int> numbers) {
        QToolBar* b = named(new QToolBar(this), name);
        b->setMovable(false);
        for (int n : numbers)
            addButton(b, n);
        return b;
    };
    auto edit = [&](QToolBar* b, const char* name) {
        QLineEdit* e = named(new QLineEdit(b), name);
        e->setMaximumWidth(60);
        b->addWidget(e);
        return e;
    };
    auto upDown = [&](QToolBar* b, const char* name) {
        QSpinBox* s = named(new QSpinBox(b), name);
        b->addWidget(s);
        return s;
    };
    auto combo = [&](QToolBar* b, const char* name) {
        QComboBox* c = named(new QComboBox(b), name);
        b->addWidget(c);
        return c;
    };
    // Holds each button listed in kLinkedButtons, plus 63. A linked number dropped from this list
    // would make ToolButton return nullptr in the linking loop below.
    ToolBar1 = bar("ToolBar1",
                   {3, 23, 6, 7, 8, 5, 10, 18, 20, 55, 12, 13, 14, 11, 15, 16, 85, 63});
    ToolBar2 = bar("ToolBar2", {24, 25});
    ComboBox1 = combo(ToolBar2, "ComboBox1");
    ComboBox1->setEditable(true);
    ToolBar3 = bar("ToolBar3", {39, 41, 42, 43, 44, 45, 86, 87, 88, 89});
    ToolBar4 = bar("ToolBar4", {27, 29, 31, 32, 61, 62, 73, 74, 75, 77, 83});
    // These two have no plain number, so they are made without addButton and are not in m_buttons.
    // They are reached through their members, as connectHandlers does for ToolButtonX28.
    ToolButtonb28 = named(new QToolButton(ToolBar4), "ToolButtonb28");
    ToolButtonX28 = named(new QToolButton(ToolBar4), "ToolButtonX28");
    ToolBar4->addWidget(ToolButtonb28);
    ToolBar4->addWidget(ToolButtonX28);
    GiveToolPicture(ToolButtonb28, QStringLiteral("image-position"));
    GiveToolPicture(ToolButtonX28, QStringLiteral("image-delete"));
    Edit1 = edit(ToolBar4, "Edit1");
    UpDown1 = upDown(ToolBar4, "UpDown1");
    Edit2 = edit(ToolBar4, "Edit2");
    UpDown2 = upDown(ToolBar4, "UpDown2");
    Edit3 = edit(ToolBar4, "Edit3");
    UpDown3 = upDown(ToolBar4, "UpDown3");
    Edit4 = edit(ToolBar4, "Edit4");
    UpDown4 = upDown(ToolBar4, "UpDown4");
    ComboBox3 = combo(ToolBar4, "ComboBox3");
    TrackBar1 = named(new QSlider(Qt::Horizontal, ToolBar4), "TrackBar1");
    ToolBar4->addWidget(TrackBar1);
    ToolBar5 = bar("ToolBar5", {36, 38, 40, 46, 47, 48, 90, 91});
    Panel1 = named(new QFrame(ToolBar5), "Panel1");
    Panel1->setFixedSize(24, 20);
    ToolBar5->addWidget(Panel1);
    Edit5 = edit(ToolBar5, "Edit5");
    UpDown5 = upDown(ToolBar5, "UpDown5");
    ComboBox2 = combo(ToolBar5, "ComboBox2");
    Edit6 = edit(ToolBar5, "Edit6");
    ToolBar6 = bar("ToolBar6", {58, 59, 60, 64, 65, 66, 67, 68, 69, 70, 71, 72, 78, 81, 82, 84});
    ToolBar7 = bar("ToolBar7", {191, 192, 193, 194, 195, 196, 197, 124, 125, 123});
    ComboBox4 = combo(ToolBar7, "ComboBox4");
    // Index 0 is km and 1 is m. The box is filled before connectHandlers connects
    // currentIndexChanged, so the first index set here does not call ComboBox4Change.
    ComboBox4->addItems({QStringLiteral("km"), QStringLiteral("m")});

    // A linked button shows its item: the item carries the button's picture.
    for (const LinkedButton& link : kLinkedButtons) {
        (this->*(link.item))->setIcon(ToolPicture(QString::fromLatin1(pictureOf(link.number))));
        // From here the button copies text, icon, enabled and checked state from the action, and a
        // click triggers the action. Button 18, for example, triggers mCompCase and so reaches
        // mCompCaseClick with no connection of its own. The icon is set on the action first,
        // because the button's own picture is replaced.
        ToolButton(link.number)->setDefaultAction(this->*(link.item));
    }
    // The actions behind these buttons are checkable as well, so button and menu item can show the
    // same state.
    for (int n : kCheckButtons)
        ToolButton(n)->setCheckable(true);
    // Button 63 has no action behind it, so it holds its checked state itself and is connected
    // directly in connectHandlers.
    ToolButton(63)->setCheckable(true);
    // The same five buttons that the background-image pop-up works through in connectHandlers.
    for (int n : {61, 62, 73, 74, 75})
        ToolButton(n)->setCheckable(true);
    // The plan's view tools stay down while their mode runs; block colours and distance marks
    // start shown; the section-operation undo and redo wait for an operation.
    for (int n : {191, 192, 193, 194, 195, 196, 38, 123, 124, 125})
        ToolButton(n)->setCheckable(true);
    // setChecked changes the state without sending clicked, so setting the start state does not
    // act like a press.
    ToolButton(124)->setChecked(true);
    ToolButton(125)->setChecked(true);
    ToolButton(87)->setEnabled(false);
    ToolButton(88)->setEnabled(false);
    // The bars are added in one go and in number order, which gives their order in the top area.
    for (QToolBar* b : {ToolBar1, ToolBar2, ToolBar3, ToolBar4, ToolBar5, ToolBar6, ToolBar7})
        addToolBar(Qt::TopToolBarArea, b);
    // Tool bars 3 to 6 start out hidden; 1, 2 and 7 are left as they were added.
    ToolBar3->hide();
    ToolBar4->hide();
    ToolBar5->hide();
    ToolBar6->hide();
}

void TfrmMain::buildDrawingArea()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralArea"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel3 = named(new QFrame(central), "Panel3");
    // Panel3 is also given no place in the column layout, so it takes up no room.
    Panel3->hide();
    Panel4 = named(new QFrame(central), "Panel4");
    Panel4->setFixedHeight(40);
    Image5 = named(new ImageSurface(Panel4), "Image5");
    Image5->setStretch(false);
    column->addWidget(Panel4);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    Panel2 = named(new QFrame(central), "Panel2");
    // Panel2 gets no layout: its children are placed by coordinates and may be larger than the
    // panel, which clips them. Of a 2000 by 1500 layer just the part inside the panel is seen.
    Panel2->setMinimumSize(200, 100);
    // The plan's layers and markers bottom to top; only Image1 takes the plan's mouse, and
    // the annotation layer only while its tools are in use.
    Image1 = layer(Panel2, "Image1", false);
    Image1->setMouseEnabled(true);
    Image2 = layer(Panel2, "Image2", true);
    Image3 = layer(Panel2, "Image3", true);
    Image4 = layer(Panel2, "Image4", true);
    Image4->setEnabled(false);
    imgSurface1 = marker(Panel2, QStringLiteral("imgSurface1"));
    imgSurface2 = marker(Panel2, QStringLiteral("imgSurface2"));
    imgSurface3 = marker(Panel2, QStringLiteral("imgSurface3"));
    imgBackImg1 = marker(Panel2, QStringLiteral("imgBackImg1"));
    imgBackImg2 = marker(Panel2, QStringLiteral("imgBackImg2"));
    imgBackImg3 = marker(Panel2, QStringLiteral("imgBackImg3"));
    imgCursor = marker(Panel2, QStringLiteral("imgCursor"));
    // Widgets made later lie above earlier siblings. Image8 therefore covers the markers made so
    // far, while the flags and the title picture, made after it, lie above it.
    Image8 = layer(Panel2, "Image8", true);
    Image8->hide();
    for (int n = 0; n < 10; ++n)
        ImageFlag[n] = flagMarker(Panel2, n);
    // The title picture covers the plan on the title screen.
    Image6 = named(new ImageSurface(Panel2), "Image6");
    Edit7 = named(new QLineEdit(Panel2), "Edit7");
    Edit7->hide();

    // Makes one line of the title screen: a 20-pixel picture at x 40 and its label at x 66, which
    // leaves a gap of 6. The parameters l and i are references, so the call sets the members
    // themselves. The labels come after Image6 and so lie on top of the title picture instead of
    // under it.
    auto entry = [&](const char* label, const char* image, int y, QLabel*& l, ImageSurface*& i) {
        i = named(new ImageSurface(Panel2), image);
        i->setImageSize(20, 20, Qt::white);
        i->setGeometry(40, y, 20, 20);
        l = named(new QLabel(Panel2), label);
        l->setGeometry(66, y, 300, 20);
        l->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so its events are sent through eventFilter. The picture
        // beside it is not watched and does not react.
        l->installEventFilter(this);
    };
    // Lines are 30 pixels apart and 20 high, leaving 10 between them. The picture numbers do not
    // follow the label numbers: Image10 goes with Label1, and Image7 with Label3.
    entry("Label1", "Image10", 230, Label1, Image10);
    entry("Label2", "Image9", 260, Label2, Image9);
    entry("Label3", "Image7", 290, Label3, Image7);

    HorzScrollBar = named(new QScrollBar(Qt::Horizontal, central), "HorzScrollBar");
    VertScrollBar = named(new QScrollBar(Qt::Vertical, central), "VertScrollBar");
    grid->addWidget(Panel2, 0, 0);
    grid->addWidget(VertScrollBar, 0, 1);
    grid->addWidget(HorzScrollBar, 1, 0);
    // The stretch of 1 gives the plan the spare height, while Panel4 keeps its fixed 40 pixels.
    column->addLayout(grid, 1);

    Panel5 = named(new QFrame(central), "Panel5");
    column->addWidget(Panel5);
    setCentralWidget(central);
}

void TfrmMain::buildBottom()
{
    auto* row = new QHBoxLayout(Panel5);
    row->setContentsMargins(4, 2, 4, 2);
    auto button = [&](const char* name) {
        QPushButton* b = named(new QPushButton(QString::fromLatin1(name), Panel5), name);
        row->addWidget(b);
        return b;
    };
    BBtnMenu = button("BBtnMenu");
    BBtnMode = button("BBtnMode");
    BBtnViewer = button("BBtnViewer");
    BBtnSave = button("BBtnSave");
    // The stretch takes up the spare width, keeping the first four buttons at the left and the
    // last three at the right.
    row->addStretch();
    BBtnBack = button("BBtnBack");
    BBtNext = button("BBtNext");
    BBtnEnd = button("BBtnEnd");

    auto timer = [&](const char* name) {
        QTimer* t = named(new QTimer(this), name);
        t->stop();
        return t;
    };
    Timer1 = timer("Timer1");
    Timer2 = timer("Timer2");
    Timer4 = timer("Timer4");
    Timer5 = timer("Timer5");
    TimerX = timer("TimerX");
    // Intervals are in milliseconds: Timer4 ticks once a second while it runs and Timer5 every 30
    // seconds. TimerX fires once, half a second after its start, and starting it again before that
    // begins the wait anew.
    Timer4->setInterval(1000);
    Timer5->setInterval(30000);
    TimerX->setInterval(500);
    TimerX->setSingleShot(true);

    const QString projects = QStringLiteral("VekS project (*.vek)");
    OpenCommentDialog1 = new FileDialogTexts(QStringLiteral("OpenCommentDialog1"), this);
    // The same filter as for SaveDialog1, so that opening and saving offer the same kind of file.
    OpenCommentDialog1->setFilter(projects);
    SaveDialog1 = new FileDialogTexts(QStringLiteral("SaveDialog1"), this);
    SaveDialog1->setFilter(projects);
    SaveDialog2 = new FileDialogTexts(QStringLiteral("SaveDialog2"), this);
    OpenDialog2 = new FileDialogTexts(QStringLiteral("OpenDialog2"), this);
    OpenPictureDialog1 = new FileDialogTexts(QStringLiteral("OpenPictureDialog1"), this);
    SavePictureDialog1 = new FileDialogTexts(QStringLiteral("SavePictureDialog1"), this);
}

void TfrmMain::connectHandlers()
{
    connect(New1, &QAction::triggered, this, &TfrmMain::New1Click);
    // Handlers that want to know their item get it through a lambda, since triggered passes just a
    // checked flag.
    connect(Open1, &QAction::triggered, this, [this] { Open1Click(Open1); });
    connect(Save1, &QAction::triggered, this, &TfrmMain::Save1Click);
    connect(SaveAs1, &QAction::triggered, this, &TfrmMain::SaveAs1Click);
    // The pop-up's item shares the handler of SaveAs1 in the File menu, whereas Exit1 and Exit2
    // have one each.
    connect(SaveAs2, &QAction::triggered, this, &TfrmMain::SaveAs1Click);
    connect(Property1, &QAction::triggered, this, &TfrmMain::Property1Click);
    connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    connect(Exit2, &QAction::triggered, this, &TfrmMain::Exit2Click);
    connect(N20, &QAction::triggered, this, &TfrmMain::N20Click);
    connect(mSerfaceInput, &QAction::triggered, this, &TfrmMain::mSerfaceInputClick);
    connect(mSectionMake, &QAction::triggered, this, &TfrmMain::mSectionMakeClick);
    connect(mBackImage, &QAction::triggered, this, &TfrmMain::mBackImageClick);
    connect(mAttrInput, &QAction::triggered, this, &TfrmMain::mAttrInputClick);
    connect(mSectionEdit, &QAction::triggered, this, &TfrmMain::mSectionEditClick);
    connect(mDrawEdit, &QAction::triggered, this, &TfrmMain::mDrawEditClick);
    // This item runs N31Click and passes itself along; the handler's name does not follow the
    // item's.
    connect(mSerfaceEdit, &QAction::triggered, this, [this] { N31Click(mSerfaceEdit); });
    connect(mCompCase, &QAction::triggered, this, &TfrmMain::mCompCaseClick);
    connect(mCompDlg, &QAction::triggered, this, &TfrmMain::mCompDlgClick);
    connect(EngineOption1, &QAction::triggered, this, &TfrmMain::EngineOption1Click);
    connect(OutputOption1, &QAction::triggered, this,
            [this] { OutputOption1Click(OutputOption1); });
    connect(EditOption1, &QAction::triggered, this, [this] { EditOption1Click(EditOption1); });
    connect(About1, &QAction::triggered, this, &TfrmMain::About1Click);
    connect(HelpTop1, &QAction::triggered, this, &TfrmMain::HelpTop1Click);
    connect(mProjectLink, &QAction::triggered, this, &TfrmMain::mProjectLinkClick);
    connect(ToolButton(63), &QToolButton::clicked, this, &TfrmMain::ToolButton63Click);
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, &TfrmMain::ComboBox4Change);
    connect(TimerX, &QTimer::timeout, this, &TfrmMain::TimerXTimer);
    connect(Timer4, &QTimer::timeout, this, &TfrmMain::Timer4Timer);
    connect(Timer5, &QTimer::timeout, this, &TfrmMain::Timer5Timer);

    // The background-image pop-up presses the image tool's buttons, whose handlers the plan
    // view binds.
    const std::pair<QAction*, int> imageItems[] = {
        {N37, 61}, {N38, 62}, {N39, 73}, {GoTo2, 74}, {N40, 75}};
    for (const auto& [item, number] : imageItems) {
        // The number is copied into the lambda under a new name, because the loop variable is gone
        // by the time the item is used, and a structured binding cannot be captured directly
        // before C++20.
        connect(item, &QAction::triggered, this, [this, n = number] {
            ToolButton(n)->setChecked(true);
            ToolButton(n)->click();
        });
    }
    // Goes through the button, so whatever is bound to its click also serves the pop-up. A
    // disabled button ignores click(), and the menu item then does nothing.
    connect(Delete2, &QAction::triggered, ToolButtonX28, &QToolButton::click);
}

QString TfrmMain::MainText(int n) const
{
    // Texts are numbered from 1 but stored from 0, so 1 gives m_texts[0]. With 40 texts loaded, 41
    // is read from the language file as str41, and so is any number while m_texts is still empty.
    if (n >= 1 && n <= m_texts.size())
        return m_texts[n - 1];
    return GetLangText(QStringLiteral("main"), QStringLiteral("str%1").arg(n));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    const bool enter = event->type() == QEvent::Enter;
    const bool leave = event->type() == QEvent::Leave;
    // The release counts as the click, not the press.
    const bool click = event->type() == QEvent::MouseButtonRelease;
    // Each label is told by its pointer and has its own three handlers. Other event types, and
    // events of other objects, fall through to the base class.
    if (watched == Label1) {
        if (enter)
            Label1MouseEnter();
        else if (leave)
            Label1MouseLeave();
        else if (click)
            Label1Click();
    } else if (watched == Label2) {
        if (enter)
            Label2MouseEnter();
        else if (leave)
            Label2MouseLeave();
        else if (click)
            Label2Click();
    } else if (watched == Label3) {
        if (enter)
            Label3MouseEnter();
        else if (leave)
            Label3MouseLeave();
        else if (click)
            Label3Click();
    }
    // The event is passed on after the handler has run, so the label still gets its own enter,
    // leave and release events.
    return QMainWindow::eventFilter(watched, event);
}
