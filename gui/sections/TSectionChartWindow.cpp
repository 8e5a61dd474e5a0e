/*
 * Wraps the chart engine in a window: it builds the widgets, turns clicks, drags and resizes into
 * engine calls, and lets the engine draw into a picture of fixed size. Drawing goes through
 * Paint(), which opens a painter on that picture and then refreshes the widget. The tool buttons
 * set a cursor, and that cursor decides what a later mouse press does. Size changes reach the
 * engine as differences added to a logical view size, together with the matching step factors, and
 * Refit() then fits or rescales the chart. InitViewSize() has to run first, since resizes are
 * ignored until it has.
 */
#include "TSectionChartWindow.h"

#include "ImageSurface.h"
#include "StringGrid.h"
#include "ToolPictures.h"

#include <QHash>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The picture keeps this size however large the window gets; a resize changes only the engine's
// logical view.
constexpr int ImageWidth = 1400;
constexpr int ImageHeight = 1200;
constexpr int Panel1Width = 161;
constexpr int Panel2Height = 130;
// With the layout margins of 2 px above and below, the grid's 126 px add up to the 130 px of
// Panel2, so change the two heights together.
constexpr int GridHeight = 126;
constexpr double StepFactor = 1.2;

// A magnifier cursor with "+", "-" or both; its hot spot is the lens centre.
QCursor MagnifierCursor(bool plus, bool minus)
{
    // Alone, a sign sits on the lens centre at y = 12; when both are drawn, the plus moves up to
    // 10 and the minus down to 15 so that they don't overlap.
    const int plusY = minus ? 10 : 12, minusY = plus ? 15 : 12;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The wide white strokes go first and the narrower black ones over them, which leaves a light
    // rim that keeps the cursor visible on dark lines.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(18, 18, 28, 28);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(18, 18, 28, 28);
    if (plus) {
        p.drawLine(9, plusY, 15, plusY);
        p.drawLine(12, plusY - 3, 12, plusY + 3);
    }
    if (minus)
        p.drawLine(9, minusY, 15, minusY);
    // Painting must be finished before the pixmap is handed to the cursor.
    p.end();
    return QCursor(pixmap, 12, 12);
}

QCursor CursorOf(TSectionChartWindow::TChartCursor cursor)
{
    using C = TSectionChartWindow::TChartCursor;
    switch (cursor) {
    case C::Cross: return QCursor(Qt::CrossCursor);
    case C::ZoomIn: return MagnifierCursor(true, false);
    case C::ZoomOut: return MagnifierCursor(false, true);
    case C::ZoomInOut: return MagnifierCursor(true, true);
    case C::HandPoint: return QCursor(Qt::PointingHandCursor);
    case C::SizeAll: return QCursor(Qt::SizeAllCursor);
    case C::HorizontalSize: return QCursor(Qt::SizeHorCursor);
    case C::Default: break;
    }
    return QCursor(Qt::ArrowCursor);
}

QFrame* NewPanel(const char* name, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

}  // namespace

TSectionChartWindow::TSectionChartWindow(const QString& formName,
                                         const TSectionChartParams& params, QWidget* parent)
    : QWidget(parent, Qt::Window), Chart(params)
{
    setObjectName(formName);
    Panel3 = NewPanel("Panel3", this);
    ToolBar1 = new QToolBar(Panel3);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* topLayout = new QHBoxLayout(Panel3);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(ToolBar1);

    ToolButton1 = AddToolButton("ToolButton1", QStringLiteral("選択"), QStringLiteral("選択"), true);
    ToolButton3 = AddToolButton("ToolButton3", QStringLiteral("拡大"), QStringLiteral("拡大"), true);
    ToolButton5 = AddToolButton("ToolButton5", QStringLiteral("縮小"), QStringLiteral("縮小"), true);
    ToolButton7 = AddToolButton("ToolButton7", QStringLiteral("RT"),
                                QStringLiteral("ﾘｱﾙﾀｲﾑ"), true);
    ToolButton9 = AddToolButton("ToolButton9", QStringLiteral("移動"), QStringLiteral("移動"), true);
    ToolBar1->addSeparator();
    ToolButton19 = AddToolButton("ToolButton19", QStringLiteral("横+"),
                                 QStringLiteral("水平拡大"), false);
    ToolButton21 = AddToolButton("ToolButton21", QStringLiteral("横−"),
                                 QStringLiteral("水平縮小"), false);
    ToolButton23 = AddToolButton("ToolButton23", QStringLiteral("縦+"),
                                 QStringLiteral("垂直拡大"), false);
    ToolButton25 = AddToolButton("ToolButton25", QStringLiteral("縦−"),
                                 QStringLiteral("垂直縮小"), false);
    ToolButton27 = AddToolButton("ToolButton27", QStringLiteral("全体"),
                                 QStringLiteral("図面全体ｽﾞｰﾑ"), false);
    ToolButton29 = AddToolButton("ToolButton29", QStringLiteral("表"),
                                 QStringLiteral("表示/非表示"), false);
    ToolBar1->addSeparator();
    ComboBox4 = new QComboBox(ToolBar1);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    // The order of the items is the engine's UnitIndex (0 m, 1 cm, 2 mm), because
    // ComboBox4Change() passes the index on unchanged.
    ComboBox4->addItems({QStringLiteral("m"), QStringLiteral("cm"), QStringLiteral("mm")});
    ComboBox4->setToolTip(QStringLiteral("単位"));
    ToolBar1->addWidget(ComboBox4);

    Panel1 = NewPanel("Panel1", this);
    Panel1->setFixedWidth(Panel1Width);
    Panel4 = NewPanel("Panel4", this);
    Panel4->setFrameShape(QFrame::NoFrame);
    // The tiny minimum lets the window shrink far below the picture's size. Image1 is placed by
    // hand and not by a layout, so the panel simply cuts off what doesn't fit.
    Panel4->setMinimumSize(1, 1);
    Panel4->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Image1 = new ImageSurface(Panel4);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setProperty("systemClass", QStringLiteral("TImage"));
    Image1->setImageSize(ImageWidth, ImageHeight, params.Background);
    Image1->setGeometry(0, 0, ImageWidth, ImageHeight);
    // The engine holds its own copy of the height, which has to agree with the picture made above.
    Chart.ImageHeight = ImageHeight;

    Panel2 = NewPanel("Panel2", this);
    Panel2->setFixedHeight(Panel2Height);
    StringGrid1 = new StringGrid(Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetRowCount(4);
    StringGrid1->SetDefaultRowHeight(24);
    StringGrid1->SetDefaultColWidth(80);
    StringGrid1->setFixedHeight(GridHeight);
    auto* gridLayout = new QVBoxLayout(Panel2);
    gridLayout->setContentsMargins(2, 2, 2, 2);
    gridLayout->addWidget(StringGrid1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(StatusBar1);
        m_statusPanels[i]->setMinimumWidth(50);
        // Only the third panel stretches; it takes the spare width for the coordinates that
        // Image1MouseMove() writes.
        StatusBar1->addWidget(m_statusPanels[i], i == 2 ? 1 : 0);
    }

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(Panel1);
    middle->addWidget(Panel4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel3);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel2);
    layout->addWidget(StatusBar1);

    connect(ToolButton1, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton1Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton3Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton5Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton7Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton9Click);
    connect(ToolButton19, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton19Click);
    connect(ToolButton21, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton21Click);
    connect(ToolButton23, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton23Click);
    connect(ToolButton25, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton25Click);
    connect(ToolButton27, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton27Click);
    connect(ToolButton29, &QToolButton::clicked, this, &TSectionChartWindow::ToolButton29Click);
    // The activated signal comes from a choice by the user, not from setting the index in code, so
    // code that changes the unit must also update the engine and redraw.
    connect(ComboBox4, &QComboBox::activated, this, &TSectionChartWindow::ComboBox4Change);
    connect(Image1, &ImageSurface::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
                Image1MouseDown(b, x, y);
            });
    connect(Image1, &ImageSurface::mouseMove, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, int x, int y) {
                Image1MouseMove(b, x, y);
            });
    connect(Image1, &ImageSurface::mouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
                Image1MouseUp(b, x, y);
            });
    // The engine calls this back after a transform has moved the stored positions in flag mode.
    // Capturing the window is fine because the engine is its member and doesn't outlive it.
    Chart.DrawFlag = [this] { DrawFlag(); };
}

// Nothing is deleted by hand: the widgets made in the constructor have Qt parents and go with the
// window.
TSectionChartWindow::~TSectionChartWindow() = default;

namespace {

// The picture of each tool button of the cross-section windows, by its name.
QString pictureOf(const QString& name)
{
    static const QHash<QString, QString> pictures{
        {"ToolButton1", "select"},         {"ToolButton3", "zoom-in"},
        {"ToolButton5", "zoom-out"},       {"ToolButton7", "zoom-real"},
        {"ToolButton9", "pan"},            {"ToolButton11", "block-flags"},
        {"ToolButton13", "undo"},          {"ToolButton15", "redo"},
        {"ToolButton17", "computational-points"}, {"ToolButton19", "widen"},
        {"ToolButton21", "narrow"},        {"ToolButton23", "stretch"},
        {"ToolButton25", "shrink"},        {"ToolButton27", "fit"},
        {"ToolButton29", "points-table"},
    };
    // A name that isn't in the table gives an empty string.
    return pictures.value(name);
}

}  // namespace

QToolButton* TSectionChartWindow::AddToolButton(const char* name, const QString& caption,
                                                const QString& hint, bool checkable)
{
    auto* button = new QToolButton(ToolBar1);
    // The object name must be set before the picture is looked up, because it is the key into the
    // table of pictures.
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    GiveToolPicture(button, pictureOf(button->objectName()));
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    ToolBar1->addWidget(button);
    return button;
}

void TSectionChartWindow::HideToolButton(QToolButton* button)
{
    // A toolbar shows a widget through an action of its own, and hiding the widget directly
    // doesn't work there; hence the search for the action that belongs to the button.
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == button)
            action->setVisible(false);
}

void TSectionChartWindow::SetImageCursor(TChartCursor cursor)
{
    // The stored cursor is more than a picture: the mouse handlers choose their action by it, so a
    // cursor set directly on Image1 would leave the old tool in force.
    m_cursor = cursor;
    Image1->setCursor(CursorOf(cursor));
}

QString TSectionChartWindow::StatusPanelText(int panel) const
{
    return panel >= 0 && panel < 3 ? m_statusPanels[panel]->text() : QString();
}

// The inner block ends the painter before update() is called, so the picture is complete when the
// widget shows it. The callback runs before Paint() returns, which is why callers may capture
// locals by reference.
void TSectionChartWindow::Paint(const std::function<void(QPainter&)>& draw)
{
    {
        QPainter painter(&Image1->image());
        draw(painter);
    }
    Image1->update();
}

void TSectionChartWindow::DrawL()
{
    Paint([this](QPainter& p) { Chart.DrawL(p); });
}

void TSectionChartWindow::InitViewSize()
{
    // Runs once only. The form size recorded here counts as the one that belongs to a 640 x 360
    // view, and later resizes add just their difference; a second run would throw away the size
    // reached since.
    if (m_viewSizeSet)
        return;
    m_viewSizeSet = true;
    Chart.ViewWidth = Chart.PrevViewWidth = 640;
    Chart.ViewHeight = Chart.PrevViewHeight = 360;
    Chart.SeenFormWidth = width();
    Chart.SeenFormHeight = height();
}

void TSectionChartWindow::ChooseTool(QToolButton* button, TChartCursor cursor,
                                     bool hidesSelection)
{
    // Setting all five states makes the tools exclusive, and it also keeps the active tool checked
    // when it is clicked again, which would otherwise toggle it off.
    for (QToolButton* tool : {ToolButton1, ToolButton3, ToolButton5, ToolButton7, ToolButton9})
        tool->setChecked(tool == button);
    ToolButton11ClickOff();
    SetImageCursor(cursor);
    if (hidesSelection)
        HideSelection();
}

void TSectionChartWindow::ToolButton1Click()
{
    ChooseTool(ToolButton1, TChartCursor::Cross, false);
}

void TSectionChartWindow::ToolButton3Click()
{
    ChooseTool(ToolButton3, TChartCursor::ZoomIn, true);
}

void TSectionChartWindow::ToolButton5Click()
{
    ChooseTool(ToolButton5, TChartCursor::ZoomOut, true);
}

void TSectionChartWindow::ToolButton7Click()
{
    ChooseTool(ToolButton7, TChartCursor::ZoomInOut, true);
}

void TSectionChartWindow::ToolButton9Click()
{
    ChooseTool(ToolButton9, TChartCursor::HandPoint, true);
}

// RunOther() takes its factors from the two fields, so they are set first. A factor of 1.0 leaves
// that axis as it is.
void TSectionChartWindow::StepZoom(double x, double y)
{
    Chart.ZoomStepX = x;
    Chart.ZoomStepY = y;
    Paint([this](QPainter& p) { Chart.RunOther(p); });
}

void TSectionChartWindow::ToolButton19Click()
{
    StepZoom(1.0 * StepFactor, 1.0);
}

void TSectionChartWindow::ToolButton21Click()
{
    // The reciprocal of the widening factor, so one click undoes the other: a width of 500 goes to
    // 600 and back to 500, apart from rounding.
    StepZoom(1.0 / StepFactor, 1.0);
}

void TSectionChartWindow::ToolButton23Click()
{
    StepZoom(1.0, 1.0 * StepFactor);
}

void TSectionChartWindow::ToolButton25Click()
{
    StepZoom(1.0, 1.0 / StepFactor);
}

// Also the last step of Refit(), so anything added here runs after a refitting resize too.
void TSectionChartWindow::ToolButton27Click()
{
    ToolButton11ClickOff();
    ToolButton17ClickOff();
    Paint([this](QPainter& p) { Chart.FitZoom(p); });
}

// The drawn chart and the zoom rectangle scale about the logical view's centre; the fit
// rectangle stays, so the next redraw shows the same picture.
void TSectionChartWindow::Rescale()
{
    // The step factors must already hold the ratio of new to old view size; FormResize() and
    // ToolButton29Click() set them before they call Refit().
    Paint([this](QPainter& p) { Chart.RunOther(p); });
    Chart.PrevViewWidth = Chart.ViewWidth;
    Chart.PrevViewHeight = Chart.ViewHeight;
}

void TSectionChartWindow::Refit()
{
    if (Chart.Params().Resize == TSectionChartParams::TResize::Rescale) {
        Rescale();
        return;
    }
    // The long double divisor keeps half pixels: a width of 641 gives 320.5 and not 320.
    Chart.ViewCentre = {Chart.ViewWidth / 2.0L, Chart.ViewHeight / 2.0L};
    Chart.StepZoomRect();
    Chart.PrevViewWidth = Chart.ViewWidth;
    Chart.PrevViewHeight = Chart.ViewHeight;
    // MaxMin() puts the zoom rectangle back on the fit rectangle, so it has to come before the
    // fit, which moves the zoom rectangle to its final place and draws.
    Chart.MaxMin(Panel4->width());
    ToolButton27Click();
}

void TSectionChartWindow::ToolButton29Click()
{
    Chart.PrevViewWidth = Chart.ViewWidth;
    Chart.PrevViewHeight = Chart.ViewHeight;
    Chart.ViewHeight += height() - Chart.SeenFormHeight;
    const bool hide = Panel2->isVisible();
    Panel2->setVisible(!hide);
    // Hiding the table gives its height to the chart. From 360, the grid's 126 px make 486 and a
    // vertical factor of 1.35; showing it again takes the same height away.
    Chart.ViewHeight += hide ? StringGrid1->height() : -StringGrid1->height();
    Chart.ZoomStepX = double(Chart.ViewWidth) / Chart.PrevViewWidth;
    Chart.ZoomStepY = double(Chart.ViewHeight) / Chart.PrevViewHeight;
    // Changing a panel's visibility only schedules a new layout. Activating it now brings the
    // panel sizes up to date before Refit() reads the width of Panel4.
    if (layout())
        layout()->activate();
    Refit();
}

void TSectionChartWindow::ComboBox4Change()
{
    Chart.UnitIndex = ComboBox4->currentIndex();
    DrawL();
}

void TSectionChartWindow::Image1MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // Stored for any tool, as the start of a possible drag; LastY starts at the press so that a
    // real-time zoom doesn't begin from an older position.
    Chart.PressX = x;
    Chart.PressY = y;
    Chart.LastY = y;
    switch (m_cursor) {
    case TChartCursor::HandPoint: Chart.PanMode = true; break;
    case TChartCursor::Cross:
    case TChartCursor::SizeAll: EditMouseDown(x, y); break;
    case TChartCursor::ZoomIn:
    case TChartCursor::ZoomOut:
        Paint([&](QPainter& p) { Chart.ZoomClick(p, m_cursor == TChartCursor::ZoomIn); });
        break;
    case TChartCursor::ZoomInOut: Chart.RealTimeMode = true; break;
    default: break;
    }
}

void TSectionChartWindow::Image1MouseMove(Qt::MouseButtons, int x, int y)
{
    m_statusPanels[2]->setText(Chart.StatusText(x, y));
    EditMouseMove(x, y);
    // The test itself counts the move, so call it exactly once per event; a second call would make
    // the zoom step too often.
    if (Chart.RealTimeMoveDue())
        Paint([&](QPainter& p) { Chart.RealTimeStep(p, y); });
}

void TSectionChartWindow::Image1MouseUp(Qt::MouseButton button, int x, int y)
{
    if (button == Qt::LeftButton && Chart.PanMode)
        Paint([&](QPainter& p) { Chart.PanRelease(p, x, y); });
    // The editing hook gets the release of any button, and after a pan has been applied; what
    // follows is for the left button alone.
    EditMouseUp(button, x, y);
    if (button != Qt::LeftButton)
        return;
    // Cleared whatever the cursor is now, so a tool change during the drag can't leave the zoom
    // running.
    Chart.RealTimeMode = false;
    if (m_cursor == TChartCursor::ZoomInOut && Chart.Params().RedrawAfterRealTime) {
        DrawL();
        if (Chart.FlagMode)
            DrawFlag();
    }
}

void TSectionChartWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TSectionChartWindow::FormResize()
{
    // Before InitViewSize() there is no form size to compare with, and an unchanged size would
    // only cause a needless refit.
    if (!m_viewSizeSet || (width() == Chart.SeenFormWidth && height() == Chart.SeenFormHeight))
        return;
    HideFlagHandle();
    Chart.PrevViewWidth = Chart.ViewWidth;
    Chart.PrevViewHeight = Chart.ViewHeight;
    // The view grows by as many pixels as the form. If the form gets 80 px wider, a view of 640
    // becomes 720 and the horizontal factor 1.125. The seen size may be updated only after both
    // differences are taken.
    Chart.ViewWidth += width() - Chart.SeenFormWidth;
    Chart.ViewHeight += height() - Chart.SeenFormHeight;
    Chart.SeenFormWidth = width();
    Chart.SeenFormHeight = height();
    Chart.ZoomStepX = double(Chart.ViewWidth) / Chart.PrevViewWidth;
    Chart.ZoomStepY = double(Chart.ViewHeight) / Chart.PrevViewHeight;
    Refit();
}
