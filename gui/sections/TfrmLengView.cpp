/*
 * Draws the bed elevations of one grid column against the sections' distances, on an image that
 * the scroll bars shift inside a panel. AxisMax, AxisMin and TickStep are the shared state:
 * ResetScale derives them from the grid through FitAxis, the small edit box and the scale dialog
 * overwrite them, and Redraw uses them as they stand. Once the window has been shown, a resize
 * runs the whole chain: new image size, ResetScale, Redraw, scroll bars.
 */
#include "TfrmLengView.h"

#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TfrmScaleSet.h"
#include "TranslateForm.h"
#include "ViewScrollBars.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LevelCount = 31;

QString Text(const char* key)
{
    return GetLangText(QStringLiteral("LengView"), QString::fromLatin1(key));
}

int Int(double v)
{
    // The clamp comes before the cast because converting a double beyond the range of int is
    // undefined.
    return int(std::trunc(std::clamp(v, -1e6, 1e6)));
}

// The exponent of the decade above |x|; a value of 0 counts as a unit.
int Decade(double x)
{
    // The logarithm of 0 is minus infinity, hence the special case. 37 gives 2, 100 also gives 2,
    // and 0.5 gives 0.
    return x == 0 ? 1 : int(std::ceil(std::log10(std::fabs(x))));
}

int Sign(double x)
{
    return (x > 0) - (x < 0);
}

// Distance labels thin out on long reaches.
bool Labelled(int h, int count)
{
    // With 150 sections every third one is labelled, which makes 50 labels; above 1080 there are
    // none.
    if (count <= 72)
        return true;
    if (count <= 108)
        return h % 2 == 0;
    if (count <= 180)
        return h % 3 == 0;
    if (count <= 1080)
        return h % 4 == 0;
    return false;
}

}  // namespace

TfrmLengView::TfrmLengView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLengView"));
    setWindowTitle(QStringLiteral("縦断面表示"));
    resize(724, 415);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Box);
    Image1 = new ImageSurface(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setImageSize(2000, 2000);
    Image1->setGeometry(4, 4, 2000, 2000);
    Edit1 = new QLineEdit(QStringLiteral("0"), Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedSize(41, 18);
    Edit1->setFrame(false);
    // The validator limits the characters but not their order, so "1-2" can still be entered;
    // Edit1KeyDown has to check the number itself.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression("[-.0-9]*"), Edit1));
    Edit1->hide();
    HorzScrollBar = new QScrollBar(Qt::Horizontal, this);
    HorzScrollBar->setObjectName(QStringLiteral("HorzScrollBar"));
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("スケールの初期化"));
    N1->setObjectName(QStringLiteral("N1"));
    Y1 = PopupMenu1->addAction(QStringLiteral("Y軸スケール手動設定"));
    Y1->setObjectName(QStringLiteral("Y1"));

    LayOutScrolledView(this, Panel2, HorzScrollBar, VertScrollBar, StatusBar1);

    connect(HorzScrollBar, &QScrollBar::valueChanged, this, &TfrmLengView::HorzScrollBarChange);
    connect(VertScrollBar, &QScrollBar::valueChanged, this, &TfrmLengView::VertScrollBarChange);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmLengView::Edit1KeyDown);
    connect(N1, &QAction::triggered, this, &TfrmLengView::N1Click);
    connect(Y1, &QAction::triggered, this, &TfrmLengView::Y1Click);
    connect(Image1, &ImageSurface::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
                // The right button opens the menu here; the call below still follows, and
                // Image1MouseDown ignores that button.
                if (b == Qt::RightButton)
                    PopupMenu1->popup(QCursor::pos());
                Image1MouseDown(b, x, y);
            });
}

// Counts x in steps of 10^(k - 1), rounds halves away from zero and lifts the count to 2, 3, 5 or
// 10. For k = 2, 37 becomes 3.7, then 4, then 5, so the result is 50. The result can also fall
// short of x: 23 becomes 20, which FitAxis has to make good.
double TfrmLengView::NiceAxisValue(int k, double x)
{
    const double u = std::pow(10.0, k - 1);
    const double v = x / u;
    const double e = v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
    const double m = std::fabs(e);
    if (m == 0)
        return 0;
    const double f = m <= 2 ? 2 : m == 3 ? 3 : m <= 5 ? 5 : 10;
    return u * f * Sign(e);
}

// The rounded range must still hold the data; where rounding would cut it (all-negative beds,
// small maxima) the ends go to whole steps of the decade instead. The range is the unscaled
// elevations' in every case.
void TfrmLengView::FitAxis(double zMin, double zMax)
{
    // The larger decade serves both ends, so that they are rounded in the same steps.
    const int k = std::max(Decade(zMax), Decade(zMin));
    double low = zMin;
    // With both ends on the same side of zero the lower one first moves down a step. Elevations
    // from 12 to 37 give k = 2 and low = 2, which rounds to 0, so the axis runs from 0 to 50.
    if (Sign(zMax) == Sign(zMin))
        low -= std::pow(10.0, k - 1);
    AxisMax = NiceAxisValue(k, zMax);
    AxisMin = NiceAxisValue(k, low);
    const double u = std::pow(10.0, k - 1);
    // For k = 2 a maximum of 23 was rounded to 20 and now becomes 30; likewise a minimum of -23
    // goes from -20 to -30.
    if (AxisMax < zMax)
        AxisMax = std::ceil(zMax / u) * u;
    if (AxisMin > zMin)
        AxisMin = std::floor(zMin / u) * u;
    // DrawProfile divides by the height of the axis, so it must be above zero.
    if (AxisMax <= AxisMin)
        AxisMax = AxisMin + u;
    // An axis from 0 to 50 gets steps of 10. Where it starts above zero or ends at or below it,
    // the range is divided instead: 20 to 50 gives 6, and an axis that ends at 0 still gets a step
    // above zero.
    TickStep = AxisMax / 5;
    if (AxisMin > 0 || AxisMax <= 0)
        TickStep = (AxisMax - AxisMin) / 5;
}

void TfrmLengView::ResetScale()
{
    if (!Project)
        return;
    const TRCalcData& grid = *Project->CalcData;
    const int sections = Project->MeshData->Count();
    // The limits start crossed, so if no node is found zMax stays below zMin and the axis is left
    // as it was. The loops take in all grid columns, so the fitted axis does not depend on which
    // one is displayed.
    double zMax = -1.0e7, zMin = 1.0e7;
    for (int j = 0; j < grid.NJ; ++j)
        for (int s = 0; s < sections; ++s) {
            const TRCalcDataUnit* node = grid.GetUnitByIJ(Project->GridRowOfSection(s), j);
            if (!node)
                continue;
            zMax = std::max(zMax, node->Z);
            zMin = std::min(zMin, node->Z);
        }
    if (zMax < zMin)
        return;   // no grid
    FitAxis(zMin, zMax);
}

void TfrmLengView::ClearImage()
{
    Image1->fill(Qt::white);
}

void TfrmLengView::Redraw()
{
    ClearImage();
    {
        // The inner block ends the painter before the image is updated on screen.
        QPainter p(&Image1->image());
        p.setPen(Qt::black);
        DrawProfile(p, Image1->width(), Image1->height());
    }
    Image1->update();
    // A changed bar value moves the image through the bar's handler, here to nearly the right end
    // and to mid-height.
    HorzScrollBar->setValue(HorzScrollBar->maximum() - 5);
    VertScrollBar->setValue(VertScrollBar->maximum() / 2);
}

void TfrmLengView::DrawProfile(QPainter& p, int w, int h)
{
    const QFontMetrics metrics = p.fontMetrics();
    // drawText places the baseline; adding the ascent lets callers give the top of the text.
    auto text = [&](int x, int y, const QString& s) { p.drawText(x, y + metrics.ascent(), s); };
    // CurLine counts from 1, and 0 means that no column is chosen: only a message is drawn.
    if (!Project || Project->SurEdit->CurLine == 0) {
        text(50, 50, Text("str1"));
        return;
    }
    const TRMeshData& sections = *Project->MeshData;
    const TRCalcData& grid = *Project->CalcData;
    const int count = sections.Count();
    if (count == 0)
        return;
    const double d0 = sections.GetItem(0)->Distance;
    const double dD = sections.GetItem(count - 1)->Distance - d0, dZ = AxisMax - AxisMin;
    // A single section has no distance range, and a hand-set axis may have equal ends; both would
    // divide by zero below.
    if (dD == 0 || dZ == 0)
        return;
    XScale = 2.0 * w / 5 / dD + 6;
    YScale = 2.0 * h / 5 / dZ;
    const int base = Int(5.0 * h / 6), left = Int(w / 6.0 - 50);
    // The fixed count bounds the loop whatever step was typed. From 0 to 50 in steps of 10 six
    // levels are drawn and the other passes are skipped.
    for (int i = 0; i < LevelCount; ++i) {
        const double v = i * TickStep + AxisMin;
        if (v > AxisMax)
            continue;
        const int y = base - Int(i * TickStep * YScale);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawLine(left, y, Int(5.0 * w / 6 + 90), y);
        p.setPen(Qt::black);
        p.drawLine(left, y, Int(w / 6.0 + 90) - 5, y);
        text(Int(w / 6.0 - 40) - 35, y - 10, QString::asprintf("%7.2f", v).trimmed());
    }
    text(Int(w / 6.0 - 40) - 35, Int(h / 6.0) - 10, QString::asprintf("%7.2f", AxisMax).trimmed());

    const int j = Project->SurEdit->CurLine - 1;
    QFont slanted = p.font();
    slanted.setPixelSize(std::max(metrics.height() + 1, 1));
    int px = 0, py = 0;
    for (int s = 0; s < count; ++s) {
        const double d = sections.GetItem(s)->Distance;
        const TRCalcDataUnit* node = grid.GetUnitByIJ(Project->GridRowOfSection(s), j);
        // A section without a node in this column is drawn at the foot of the axis, as a stick of
        // no height.
        const double z = node ? node->Z : AxisMin;
        // The strokes below stand 50 px to the left of x, which puts the first section on the
        // vertical axis.
        const int x = Int((d - d0) * XScale + w / 6.0);
        const int y = Int(5.0 * h / 6 - (z - AxisMin) * YScale);
        p.setPen(Qt::black);
        if (s > 0)
            p.drawLine(px - 50, py, x - 50, y);
        p.drawLine(x - 50, base, x - 50, y);
        if (Labelled(s, count)) {
            // Turned 60 degrees clockwise from the foot of the stick.
            p.save();
            p.setFont(slanted);
            // The origin moves to the foot of the stick before the turn, so that the text turns
            // about that point; restore undoes both for the next section.
            p.translate(x - 50, base + 5);
            p.rotate(60);
            p.drawText(0, QFontMetrics(slanted).ascent(), QString::number(d, 'g', 15));
            p.restore();
        }
        px = x;
        py = y;
    }
    p.setPen(Qt::black);
    p.drawLine(left, Int(h / 6.0), left, base);
    p.drawLine(left, base, Int(5.0 * w / 6 - 50), base);
    text(w / 40, h / 2 - 15, Text("str2"));
    text(w / 30 + 7, h / 2, QStringLiteral("(m)"));
    text(w / 2 - 15, h - h / 10 + 8, Text("str3") + QStringLiteral("(km)"));
    text(w / 2, h / 8, QStringLiteral("J=") + QString::number(Project->SurEdit->CurLine));
}

void TfrmLengView::UpdateScrollBars(int width, int height)
{
    FitScrollBars(HorzScrollBar, VertScrollBar, Panel2, Image1, width, height);
}

void TfrmLengView::HorzScrollBarChange()
{
    // A bar at 0 leaves a margin of 8 px between the panel's edge and the image.
    Image1->move(8 - HorzScrollBar->value(), Image1->y());
}

void TfrmLengView::VertScrollBarChange()
{
    Image1->move(Image1->x(), 8 - VertScrollBar->value());
}

void TfrmLengView::Image1MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button == Qt::RightButton)
        return;
    // A click while the edit box is open just closes it and drops the typed text.
    if (Edit1->isVisible()) {
        Edit1->hide();
        return;
    }
    const int w = Image1->width(), h = Image1->height();
    // Only the left sixth of the image, beside the axis, reacts. Its height is split in thirds: on
    // an image 600 px high, y below 200 edits the maximum, up to 400 the tick interval, and beyond
    // that the minimum.
    if (x >= w / 6.0)
        return;
    // The edit box is a child of the panel, so the image's scrolled position is added to keep it
    // beside the axis.
    const int ex = Int(w / 6.0) + Image1->x() - 45;
    int ey;
    double value;
    if (y < 2.0 * h / 6) {
        EditTarget = 1;
        value = AxisMax;
        ey = Int(h / 6.0);
    } else if (y <= 4.0 * h / 6) {
        EditTarget = 3;
        value = TickStep;
        ey = Int(h / 2.0);
    } else {
        EditTarget = 2;
        value = AxisMin;
        ey = Int(5.0 * h / 6);
    }
    Edit1->setText(QString::number(value, 'g', 15));
    Edit1->move(ex, ey + Image1->y() - 15);
    Edit1->show();
    Edit1->raise();
    Edit1->setFocus();
}

void TfrmLengView::Edit1KeyDown()
{
    Edit1->hide();
    bool ok = false;
    const double v = Edit1->text().toDouble(&ok);
    // Text that is no number is reported and leaves the axis untouched.
    if (!ok) {
        ShowError(Text("str4") + "\n" + Edit1->text());
        return;
    }
    if (EditTarget == 1)
        AxisMax = v;
    else if (EditTarget == 2)
        AxisMin = v;
    else if (EditTarget == 3)
        TickStep = v;
    Redraw();
}

void TfrmLengView::N1Click()
{
    ResetScale();
    Redraw();
}

void TfrmLengView::Y1Click()
{
    if (!ScaleSet)
        return;
    ScaleSet->load({AxisMax, AxisMin, TickStep});
    if (MessageService::instance().runModal(*ScaleSet) != QDialog::Accepted)
        return;
    TfrmScaleSet::Values v;
    // The axis is set only after the dialog has been accepted and has yielded its values;
    // otherwise the old one stays.
    if (!ScaleSet->values(v))
        return;
    AxisMax = v.Max;
    AxisMin = v.Min;
    TickStep = v.Tick;
    Redraw();
}

void TfrmLengView::FormShow()
{
    ClearImage();
    resize(760, 551);
    TranslateForm(objectName());
}

// Every resize fits the axis anew, so that a hand-set axis lasts until the next one.
void TfrmLengView::FormResize()
{
    // The image is sized first because DrawProfile takes its measures from it; the floor of 1 px
    // keeps the image from being empty.
    Image1->setImageSize(std::max(width(), 1), std::max(height(), 1), Qt::white);
    Image1->resize(std::max(width(), 1), std::max(height(), 1));
    ResetScale();
    Redraw();
    UpdateScrollBars(Image1->width(), Image1->height());
}

void TfrmLengView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        // Set before FormShow, whose resize would otherwise be turned away by resizeEvent and
        // leave the profile undrawn.
        m_shown = true;
        FormShow();
    }
}

void TfrmLengView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_shown)
        FormResize();
}

void TfrmLengView::closeEvent(QCloseEvent* event)
{
    if (OnCloseReturn)
        OnCloseReturn(this);
    event->accept();
}
