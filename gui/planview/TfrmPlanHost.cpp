/*
 * Builds a window that runs the plan view without the main window. The constructor creates the
 * tool buttons, the stacked image layers and markers, and the scroll bars, storing them in the
 * members inherited from TPlanControls. It then passes itself to a TPlanView as that set of
 * controls, which is why the view is made last. From then on the window only forwards calls to the
 * view and translates its texts when shown. The project must not be null, since the constructor
 * dereferences it.
 */
#include "TfrmPlanHost.h"

#include "ImageSurface.h"
#include "TPlanView.h"
#include "TRProject.h"
#include "TranslateForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGridWidth = 2000;    // the grid layer's picture [px]
constexpr int kGridHeight = 1500;
// An odd size has a middle pixel: TfrmSectionEdit shifts a marker by 17 / 2 = 8, which leaves 8
// pixels on each side of the point.
constexpr int kMarkerSize = 17;

} // namespace

TfrmPlanHost::TfrmPlanHost(TRProject* project, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPlanHost"));
    auto* tools = new QHBoxLayout;
    tools->setSpacing(1);
    ToolButton191 = button("ToolButton191", "191", QStringLiteral("横断面選択"), true);
    ToolButton192 = button("ToolButton192", "192", QStringLiteral("縦断線選択"), true);
    ToolButton193 = button("ToolButton193", "+", QStringLiteral("拡大"), true);
    ToolButton194 = button("ToolButton194", "-", QStringLiteral("縮小"), true);
    ToolButton195 = button("ToolButton195", "±", QStringLiteral("リアルタイムズーム"), true);
    ToolButton196 = button("ToolButton196", "↔", QStringLiteral("移動"), true);
    ToolButton197 = button("ToolButton197", "□", QStringLiteral("全体表示"), false);
    ToolButton198 = button("ToolButton198", "198", QStringLiteral("属性点選択"), true);
    ToolButton123 = button("ToolButton123", "123", QStringLiteral("ブロック分割点編集"), true);
    ToolButton124 = button("ToolButton124", "124", QStringLiteral("ブロック色表示"), true);
    ToolButton125 = button("ToolButton125", "125", QStringLiteral("距離標表示"), true);
    ToolButton11 = button("ToolButton11", "11", QStringLiteral("属性値"), false);
    ToolButton12 = button("ToolButton12", "12", QStringLiteral("節点表"), false);
    ToolButton13 = button("ToolButton13", "13", QStringLiteral("属性を元に戻す"), false);
    ToolButton14 = button("ToolButton14", "14", QStringLiteral("属性をやり直す"), false);
    ToolButton87 = button("ToolButton87", "87", QStringLiteral("元に戻す"), false);
    ToolButton88 = button("ToolButton88", "88", QStringLiteral("やり直す"), false);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             ToolButton191, ToolButton192, ToolButton193, ToolButton194, ToolButton195,
             ToolButton196, ToolButton197, ToolButton198, ToolButton123, ToolButton124,
             ToolButton125, ToolButton11, ToolButton12, ToolButton13, ToolButton14,
             ToolButton87, ToolButton88, ComboBox1, ComboBox3})
        tools->addWidget(w);
    tools->addStretch();
    // These two start down because TfrmSectionEdit::displaySwitch keeps such a button down while
    // its item is painted.
    ToolButton124->setChecked(true);
    ToolButton125->setChecked(true);
    ToolButton87->setEnabled(false);
    ToolButton88->setEnabled(false);

    // The panel's layers, bottom to top.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumSize(760, 432);
    // Qt puts a new child on top of its siblings, so the order of these calls is the stacking
    // order. Image1 is opaque at the bottom, the transparent grid layers lie over it, then come
    // the markers, Image8 and the flags. Moving a line changes what covers what.
    Image1 = layer("Image1", kGridWidth, kGridHeight, false);
    Image2 = layer("Image2", kGridWidth, kGridHeight, true);
    Image3 = layer("Image3", kGridWidth, kGridHeight, true);
    Image4 = layer("Image4", kGridWidth, kGridHeight, true);
    imgSurface1 = layer("imgSurface1", kMarkerSize, kMarkerSize, false);
    imgSurface2 = layer("imgSurface2", kMarkerSize, kMarkerSize, false);
    imgSurface3 = layer("imgSurface3", kMarkerSize, kMarkerSize, false);
    imgBackImg1 = layer("imgBackImg1", kMarkerSize, kMarkerSize, false);
    imgBackImg2 = layer("imgBackImg2", kMarkerSize, kMarkerSize, false);
    imgBackImg3 = layer("imgBackImg3", kMarkerSize, kMarkerSize, false);
    imgCursor = layer("imgCursor", kMarkerSize, kMarkerSize, false);
    Image8 = layer("Image8", kGridWidth, kGridHeight, true);
    // The byte array from toLatin1 lives until the whole expression ends, long enough for layer()
    // to copy the name.
    for (int k = 0; k < 10; ++k)
        ImageFlag[std::size_t(k)] = layer(QStringLiteral("ImageFlag%1").arg(k).toLatin1(),
                                          kMarkerSize, kMarkerSize, false);
    // layer() turns the mouse off for each layer. Image1 alone gets it back, and TfrmSectionEdit
    // takes its mouse events from that layer.
    Image1->setMouseEnabled(true);
    Image4->setEnabled(false);
    // Markers start filled but hidden; TfrmSectionEdit::showMarker later moves one to its point,
    // shows it and raises it.
    for (ImageSurface* marker : {imgSurface1, imgSurface2, imgSurface3, imgBackImg1, imgBackImg2,
                                 imgBackImg3, imgCursor})
    {
        marker->fill(Qt::red);
        marker->hide();
    }
    for (ImageSurface* flag : ImageFlag)
        flag->hide();
    Image8->hide();

    HorzScrollBar = new QScrollBar(Qt::Horizontal, this);
    HorzScrollBar->setObjectName(QStringLiteral("HorzScrollBar"));
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));

    auto* plan = new QGridLayout;
    plan->setSpacing(0);
    plan->addWidget(Panel2, 0, 0);
    plan->addWidget(VertScrollBar, 0, 1);
    plan->addWidget(HorzScrollBar, 1, 0);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(2, 2, 2, 2);
    whole->addLayout(tools);
    // The stretch of 1 gives extra height to the plan and not to the tool row.
    whole->addLayout(plan, 1);
    resize(800, 500);

    // Needs each control above to exist, because the view receives this window as its set of
    // controls.
    m_plan = std::make_unique<TPlanView>(*project, *this, this);
}

// Defined here because the unique_ptr needs the full TPlanView type to delete it. Members go
// before the QWidget base deletes its children, so the view is destroyed while its controls still
// exist.
TfrmPlanHost::~TfrmPlanHost() = default;

TfrmDrawMesh_GDI& TfrmPlanHost::renderer()
{
    return m_plan->renderer();
}

TfrmSectionEdit& TfrmPlanHost::controller()
{
    return m_plan->controller();
}

// Widget and picture get the same size, so one picture pixel matches one widget pixel. White is
// the transparent colour, which is why filling a transparent layer with white empties it.
ImageSurface* TfrmPlanHost::layer(const char* name, int width, int height, bool transparent)
{
    auto* image = new ImageSurface(Panel2);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(0, 0, width, height);
    image->setImageSize(width, height);
    image->setTransparent(transparent);
    image->setTransparentColor(Qt::white);
    image->setMouseEnabled(false);
    return image;
}

// checkable is true for tools that stay down, such as the selection modes, and false for one-shot
// commands such as undo.
QToolButton* TfrmPlanHost::button(const char* name, const QString& text, const QString& hint,
                                  bool checkable)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    return b;
}

void TfrmPlanHost::ShowPlan()
{
    m_plan->ShowPlan();
}

// Runs on each show event, once the children exist, and looks the texts up by the object name set
// in the constructor.
void TfrmPlanHost::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    TranslateForm(objectName());
}
