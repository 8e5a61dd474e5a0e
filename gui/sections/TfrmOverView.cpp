/*
 * Shows the plan as a picture turned by the project's angle and squeezed to half its height, with
 * up to three cross-sections laid over it. LoadPicture has to run before ShowSection: it leaves
 * the picture's size before turning and its top edge, from which ShowSection works out where a
 * grid row lies on the screen. ResetScale must also come first, as it sets the scales and margins
 * that the insets share. The scroll bar handlers shift the picture together with the visible
 * insets and markers.
 */
#include "TfrmOverView.h"

#include "BitmapUtils.h"
#include "ImageSurface.h"
#include "LangText.h"
#include "MessageService.h"
#include "TMarkerLine.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TextFile.h"
#include "TfrmRotSet.h"
#include "ViewScrollBars.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int InsetWidth = 225;
constexpr int InsetHeight = 125;
constexpr int PictureLimit = 16384;   // [px] a larger side is no plan picture
constexpr double Pi = 3.14159265358979323846;

ImageSurface* NewInset(const char* name, QWidget* parent)
{
    auto* inset = new ImageSurface(parent);
    inset->setObjectName(QString::fromLatin1(name));
    inset->setImageSize(InsetWidth, InsetHeight, Qt::white);
    inset->resize(InsetWidth, InsetHeight);
    inset->setTransparent(true);
    inset->setAutomaticTransparentColor();
    inset->setMouseEnabled(false);
    return inset;
}

TMarkerLine* NewMarker(const char* name, const QColor& colour, QWidget* parent)
{
    auto* line = new TMarkerLine(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->SetPen(QPen(colour, 3));
    // Hidden until ShowSection has a position for it.
    line->hide();
    return line;
}

}  // namespace

TfrmOverView::TfrmOverView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmOverView"));
    setWindowTitle(QStringLiteral("鳥瞰図表示"));
    resize(864, 510);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Box);
    // Bottom first: the picture, the reference insets and markers, the current one on top.
    Image1 = new ImageSurface(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 829, 477);
    Image1->setImageSize(829, 477, Qt::white);
    Image3 = NewInset("Image3", Panel2);
    Image4 = NewInset("Image4", Panel2);
    Line2 = NewMarker("Line2", Qt::red, Panel2);
    Line3 = NewMarker("Line3", Qt::blue, Panel2);
    Image2 = NewInset("Image2", Panel2);
    Line1 = NewMarker("Line1", Qt::black, Panel2);
    // ShowSection's slot number indexes both arrays: slot 0 pairs Image2 with the black line, slot
    // 1 Image3 with the red one and slot 2 Image4 with the blue one. The two lists must keep the
    // same order.
    m_insets = {Image2, Image3, Image4};
    m_markers = {Line1, Line2, Line3};
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    HorzScrollBar = new QScrollBar(Qt::Horizontal, this);
    HorzScrollBar->setObjectName(QStringLiteral("HorzScrollBar"));
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("図面回転角設定 ..."));
    N1->setObjectName(QStringLiteral("N1"));

    LayOutScrolledView(this, Panel2, HorzScrollBar, VertScrollBar, StatusBar1);

    connect(HorzScrollBar, &QScrollBar::valueChanged, this, &TfrmOverView::HorzScrollBarChange);
    connect(VertScrollBar, &QScrollBar::valueChanged, this, &TfrmOverView::VertScrollBarChange);
    connect(N1, &QAction::triggered, this, &TfrmOverView::N1Click);
    connect(Image1, &ImageSurface::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
                if (b == Qt::RightButton)
                    PopupMenu1->popup(QCursor::pos());
            });
}

QString TfrmOverView::PicturePath() const
{
    return Project ? Project->ProgramDir + QStringLiteral("meshplots.bmp") : QString();
}

// The picture is the plan turned upside down, written as a 24-bit bitmap through the
// program's writer, so a failed write leaves the old picture.
bool TfrmOverView::WritePlanPicture()
{
    const QImage plan = PlanPicture();
    // No plan to draw is not a failure: the file is left alone, and LoadPicture goes on to read
    // whatever is there.
    if (plan.isNull())
        return true;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The bitmap is encoded in memory first, so an encoding failure never reaches the file.
    if (!plan.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        return false;
    return writeBytes(PicturePath(), bytes);
}

bool TfrmOverView::LoadPicture()
{
    const QString path = PicturePath();
    // Each failure blanks the picture, names the file in a message and leaves the stored picture
    // measures as they were.
    auto fail = [&] {
        ClearImage();
        ShowError(GetLangText(QStringLiteral("OverView"), QStringLiteral("str1")) + "\n" + path);
        return false;
    };
    // Without a plan source the existing file is shown as it is.
    if (PlanPicture && !WritePlanPicture())
        return fail();
    QImageReader reader(path);
    // The size is asked for before the pixels are decoded, so that an oversized picture is turned
    // down without loading it.
    const QSize size = reader.size();
    if (!QFileInfo(path).isFile() || !size.isValid() || size.width() > PictureLimit ||
        size.height() > PictureLimit)
        return fail();
    QImage source = reader.read();
    if (source.isNull())
        return fail();
    source = source.convertToFormat(QImage::Format_RGB888);
    const int w = source.width(), h = source.height();
    // The measures before turning are kept because ShowSection has to repeat the same turn for
    // single points.
    PictureWidth = w;
    PictureHeight = h;
    const int side = std::max(w, h);
    Image1->setImageSize(side, side, Qt::white);
    Image1->resize(side, side);
    const double a = (Project ? Project->OverViewRotation : 0.0) * Pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    // The box that holds the turned picture: 800 by 600 at 90 degrees becomes 600 by 800.
    const int w2 = int(std::trunc(std::fabs(w * c) + std::fabs(h * -s)));
    const int h2 = int(std::trunc(std::fabs(w * s) + std::fabs(h * c)));
    QImage turned = RotateBitmap(source, std::max(w2, 1), std::max(h2, 1), w2 / 2, h2 / 2,
                                 w / 2, h / 2, a, Qt::white);
    HalveAndLighten(turned);
    // The squeezed picture stands on the bottom edge of the square. An unturned one of 800 by 600
    // gives a square of 800 and a height of 300, so PictureTop is 500.
    PictureTop = Image1->height() - turned.height();
    ClearImage();
    {
        QPainter p(&Image1->image());
        p.drawImage(0, PictureTop, turned);
    }
    Image1->update();
    UpdateScrollBars(Image1->width(), Image1->height());
    return true;
}

QImage& TfrmOverView::HalveAndLighten(QImage& bitmap)
{
    // The loop below counts three bytes to a pixel, which this format guarantees.
    bitmap = bitmap.convertToFormat(QImage::Format_RGB888);
    const int w = bitmap.width(), h = bitmap.height();
    // Even rows move up to half their number, within the same bitmap. This works from the top down
    // because the target r / 2 lies above the source, so no row is overwritten before it has been
    // read. Adding 100 turns 80 into 180 and caps 200 at 255, so white stays white.
    for (int r = 2; r <= h - 1; r += 2) {
        const uchar* from = bitmap.constScanLine(r);
        uchar* to = bitmap.scanLine(r / 2);
        for (int b = 0; b < 3 * w; ++b)
            to[b] = uchar(std::min(from[b] + 100, 255));
    }
    bitmap = bitmap.copy(0, 0, w, h / 2);
    return bitmap;
}

// Turns p about the centre of a width by height picture, then shifts it by half the growth of the
// bounding box, so that the result counts from the corner of the turned picture. For 800 by 600 at
// 90 degrees the shift is -100 and 100: the centre (400, 300) goes to (300, 400), and (800, 300)
// goes to (300, 800). The box must be worked out as in LoadPicture, or markers drift off the
// picture.
QPoint TfrmOverView::RotatePoint(QPoint p, int width, int height, double angle)
{
    const double a = angle * Pi / 180, c = std::cos(a), s = std::sin(a);
    const double wn = std::fabs(width * c) + std::fabs(height * -s);
    const double hn = std::fabs(width * s) + std::fabs(height * c);
    const double ox = (wn - width) / 2, oy = (hn - height) / 2;
    const int w2 = width / 2, h2 = height / 2;
    const double dx = p.x() - w2, dy = p.y() - h2;
    return QPoint(int(std::trunc(dx * c - dy * s + w2 + ox)),
                  int(std::trunc(dx * s + dy * c + h2 + oy)));
}

void TfrmOverView::ResetScale()
{
    if (!Project || Project->SurEdit->CurSection == 0)
        return;
    // One range is gathered over all sections, so that the insets share a scale and can be
    // compared.
    MaxLateral = MaxElevation = -0.00001;
    MinLateral = MinElevation = 10000000.0;
    const TRMeshData& sections = *Project->MeshData;
    for (int k = 0; k < sections.Count(); ++k) {
        for (const TRMeshDataPoint& p : sections.GetItem(k)->Points) {
            MaxLateral = std::max(MaxLateral, p.Lateral);
            MaxElevation = std::max(MaxElevation, p.Elevation);
            MinLateral = std::min(MinLateral, p.Lateral);
            MinElevation = std::min(MinElevation, p.Elevation);
        }
        // The range fills two thirds of the inset, and the margins below leave about a sixth at
        // either side. A lateral range of 100 gives 225 * 2 / 3 / 100 = 1.5 px per unit. The
        // values after the last section are the ones that count.
        XScale = (2.0 * InsetWidth / 3) / (MaxLateral - MinLateral);
        YScale = (2.0 * InsetHeight / 3) / (MaxElevation - MinElevation);
    }
    MarginX = InsetWidth / 6;
    MarginY = InsetHeight / 6;
}

void TfrmOverView::ShowSection(int sectionNo, int slot)
{
    if (slot < 0 || slot > 2 || !Project)
        return;
    ImageSurface* inset = m_insets[std::size_t(slot)];
    TMarkerLine* marker = m_markers[std::size_t(slot)];
    // Hidden before the number is checked, so a section number outside 1 to Count, such as 0,
    // takes the marker away.
    marker->hide();
    const TRMeshData& sections = *Project->MeshData;
    if (sectionNo < 1 || sectionNo > sections.Count())
        return;
    marker->show();
    marker->raise();
    const int nj = Project->CalcData->NJ;
    const int row = Project->GridRowOfSection(sectionNo - 1);
    // The marker joins the first and last nodes of the grid row: with NJ = 10, row 3 runs from
    // node 30 to node 39.
    QPoint ends[2] = {Project->NodeToImagePoint(nj * row),
                      Project->NodeToImagePoint(nj * row + nj - 1)};
    for (QPoint& p : ends) {
        // These steps follow the picture's own in the same order: upside down, turned, halved in
        // height and set down at PictureTop. With PictureTop at 500 a turned y of 400 lands at
        // 700. The image's position comes last, because the marker lies on the panel and not on
        // the image.
        p.setY(PictureHeight - p.y());
        p = RotatePoint(p, PictureWidth, PictureHeight, Project->OverViewRotation);
        p.setY(p.y() / 2 + PictureTop);
        p += Image1->pos();
    }
    marker->SetLocate(ends[0], ends[1]);
    // Shifted left by the margin, so that the smallest lateral position in the inset stands
    // straight above the marker's first end; the inset's bottom edge rests on that end.
    inset->move(ends[0].x() - MarginX, ends[0].y() - inset->height());
    inset->show();
    // Keep the stacking of the form: the current section's inset and marker on top.
    for (QWidget* w : {static_cast<QWidget*>(Image2), static_cast<QWidget*>(Line1)})
        w->raise();

    inset->fill(Qt::white);
    {
        QPainter p(&inset->image());
        // The profile takes its marker's colour, which shows what belongs together.
        p.setPen(QPen(marker->Pen().color(), 2));
        const TRMeshDataItem& section = *sections.GetItem(sectionNo - 1);
        QPoint previous;
        for (int k = 0; k < section.PointCount(); ++k) {
            const TRMeshDataPoint& pt = section.Points[std::size_t(k)];
            // Image rows count downwards, so the elevation is subtracted: the lowest one lies 20
            // px above the bottom of the 125 px inset.
            const QPoint at(int(std::trunc((pt.Lateral - MinLateral) * XScale)) + MarginX,
                            inset->height() - MarginY -
                                int(std::trunc((pt.Elevation - MinElevation) * YScale)));
            if (k > 0)
                p.drawLine(previous, at);
            previous = at;
        }
    }
    inset->update();
}

void TfrmOverView::ClearImage()
{
    Image1->fill(Qt::white);
}

void TfrmOverView::UpdateScrollBars(int width, int height)
{
    FitScrollBars(HorzScrollBar, VertScrollBar, Panel2, Image1, width, height);
}

// The picture moves, and with it every shown inset and marker.
void TfrmOverView::HorzScrollBarChange()
{
    const int left = 8 - HorzScrollBar->value();
    // The shift is taken before the image moves. With the bar going from 0 to 20 the image goes
    // from 8 to -12, so d is 20 and the overlays move 20 px left. Hidden ones can be passed over,
    // since ShowSection places them afresh.
    const int d = Image1->x() - left;
    Image1->move(left, Image1->y());
    for (std::size_t k = 0; k < 3; ++k) {
        if (m_insets[k]->isVisible())
            m_insets[k]->move(m_insets[k]->x() - d, m_insets[k]->y());
        if (m_markers[k]->isVisible())
            m_markers[k]->SetLocate({m_markers[k]->X1() - d, m_markers[k]->Y1()},
                                    {m_markers[k]->X2() - d, m_markers[k]->Y2()});
    }
}

void TfrmOverView::VertScrollBarChange()
{
    const int top = 8 - VertScrollBar->value();
    // As for the horizontal bar, d has to be taken from the image's old position.
    const int d = Image1->y() - top;
    Image1->move(Image1->x(), top);
    for (std::size_t k = 0; k < 3; ++k) {
        if (m_insets[k]->isVisible())
            m_insets[k]->move(m_insets[k]->x(), m_insets[k]->y() - d);
        if (m_markers[k]->isVisible())
            m_markers[k]->SetLocate({m_markers[k]->X1(), m_markers[k]->Y1() - d},
                                    {m_markers[k]->X2(), m_markers[k]->Y2() - d});
    }
}

void TfrmOverView::N1Click()
{
    if (!RotSet || !Project)
        return;
    // The spin box holds whole degrees, so an angle of 30.7 is offered as 30, and accepting it
    // stores 30.
    RotSet->UpDown1->setValue(int(std::trunc(Project->OverViewRotation)));
    if (MessageService::instance().runModal(*RotSet) != QDialog::Accepted)
        return;
    Project->OverViewRotation = RotSet->UpDown1->value();
    LoadPicture();
}

void TfrmOverView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show by the program starts from a blank picture, so LoadPicture has to be called after it.
    if (!event->spontaneous())
        ClearImage();
}

void TfrmOverView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The picture keeps its size when the window changes; only the scroll bars are fitted again.
    UpdateScrollBars(Image1->width(), Image1->height());
}

void TfrmOverView::closeEvent(QCloseEvent* event)
{
    if (OnCloseReturn)
        OnCloseReturn(this);
    event->accept();
}
