// The survey-section editor's block flags (markers, the drag handle, the flag drag) and its
// undo and redo.

#include "TfrmYokodanEdit.h"

#include "ImageSurface.h"
#include "TRMeshData.h"
#include "TRProject.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

// Lays small flag markers over the chart for the points of the current section that carry a flag,
// lets one be dragged to another point, and refreshes the window and the project after an undo or
// redo. A drag takes two presses: the first, on a marker in flag mode, brings up the handle
// Image11, and the second, on the handle, starts the move. Moves only choose a target point; the
// release writes it to the chart and to m_section, then calls RunEdited. DrawFlag fills FlagPos
// and m_flagCarried, which limit the drag, so it must run again whenever the section shown
// changes.
constexpr int MarkerSize = 17;
constexpr int MarkerOffset = 7;      // [px] from a marker's corner to its point
constexpr int FlagPickDistance = 15; // [px] a flag this close to a pressed marker gets the handle

// A flag on a pole, on white, which shows transparent.
QImage FlagPicture(const QColor& colour)
{
    QImage image(MarkerSize, MarkerSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    // The pole stands in column 7, the column that MarkerOffset puts over the point; change the
    // two together.
    p.drawLine(7, 1, 7, 15);
    p.setBrush(colour);
    const QPoint flag[3] = {{8, 1}, {15, 4}, {8, 8}};
    p.drawPolygon(flag, 3);
    p.drawEllipse(QRect(5, 13, 4, 3));
    return image;
}

ImageSurface* NewMarker(const QString& name, const QImage& picture, QWidget* parent)
{
    // The parent widget owns the marker and deletes it.
    auto* marker = new ImageSurface(parent);
    marker->setObjectName(name);
    marker->setImage(picture);
    marker->setTransparent(true);
    marker->setFixedSize(MarkerSize, MarkerSize);
    marker->hide();
    return marker;
}

}  // namespace

void TfrmYokodanEdit::CreateFlagMarkers()
{
    const QImage first = FlagPicture(Qt::red), second = FlagPicture(Qt::blue);
    for (int k = 1; k <= 9; ++k) {
        ImageSurface* marker =
            NewMarker(QStringLiteral("Image%1").arg(k + 1), k <= 4 ? first : second, Panel4);
        FlagMarkers[std::size_t(k) - 1] = marker;
        connect(marker, &ImageSurface::mouseDown, this,
                [this, k](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                    FlagMarkerMouseDown(k);
                });
    }
    Image11 = NewMarker(QStringLiteral("Image11"), second, Panel4);
    connect(Image11, &ImageSurface::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int) { Image11MouseDown(x); });
    connect(Image11, &ImageSurface::mouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int) { Image11MouseMove(x); });
    connect(Image11, &ImageSurface::mouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { Image11MouseUp(); });
}

// Markers are placed in the panel's coordinates, hence the added Image1 position. A point at pixel
// (100, 50) of the image puts the corner at (93, 43) from Image1. The caller must pass a valid
// index into SectionPts.
void TfrmYokodanEdit::PlaceOnPoint(ImageSurface* image, int point) const
{
    const TChartPoint& p = Chart.SectionPts[std::size_t(point)];
    image->move(Image1->x() + TSectionChart::Pixel(p.X) - MarkerOffset,
                Image1->y() + TSectionChart::Pixel(p.Y) - MarkerOffset);
}

// Works as a toggle: a click while flag mode is on only leaves it.
void TfrmYokodanEdit::ToolButton11Click()
{
    if (Chart.FlagMode) {
        ToolButton11ClickOff();
        return;
    }
    for (QToolButton* tool : {ToolButton1, ToolButton3, ToolButton5, ToolButton7, ToolButton9})
        tool->setChecked(false);
    Chart.FlagMode = true;
    ToolButton11->setChecked(true);
    ToolButton17ClickOff();
    SetImageCursor(TChartCursor::Default);
    Paint([this](QPainter& p) {
        Chart.PaintGraph(p);
        Chart.CoordView(p);
    });
    DrawFlag();
}

void TfrmYokodanEdit::ToolButton11ClickOff()
{
    ToolButton11->setChecked(false);
    Chart.FlagMode = false;
    if (!Image11)
        return;   // a window without flags
    for (ImageSurface* marker : FlagMarkers)
        marker->hide();
    HideFlagHandle();
}

void TfrmYokodanEdit::HideFlagHandle()
{
    if (!Image11)
        return;
    Image11->hide();
    m_handleArmed = false;
}

// Both tables are cleared before any early return, so no position of an earlier section survives.
// If a number occurs on two points, the later point wins.
void TfrmYokodanEdit::DrawFlag()
{
    FlagPos.fill(0);
    m_flagCarried.fill(false);
    if (!Image11)
        return;
    for (ImageSurface* marker : FlagMarkers)
        marker->hide();
    if (!Chart.HasCurrent())
        return;
    const std::vector<int32_t>& flags = Chart.Current().Flags;
    for (std::size_t i = 0; i < flags.size() && i < Chart.SectionPts.size(); ++i) {
        const int k = flags[i];
        if (k < 1 || k > 9)
            continue;
        FlagPos[std::size_t(k)] = int(i);
        m_flagCarried[std::size_t(k)] = true;
        const TChartPoint& p = Chart.SectionPts[i];
        ImageSurface* marker = FlagMarkers[std::size_t(k) - 1];
        // A flag outside the view keeps its FlagPos entry, since it still limits its neighbours'
        // drags; only its marker stays hidden.
        if (p.X > 0 && p.X < Chart.ViewWidth && p.Y > 0 && p.Y < Chart.ViewHeight) {
            PlaceOnPoint(marker, int(i));
            marker->show();
            marker->raise();
        }
    }
}

void TfrmYokodanEdit::FlagMarkerMouseDown(int flag)
{
    if (m_viewOnly)
        return;   // a viewer's markers only show where the flags are
    const ImageSurface* marker = FlagMarkers[std::size_t(flag) - 1];
    // The press is taken as the marker's corner, not the mouse position. The flag's own point is
    // about 7 px from it on each axis, well within FlagPickDistance.
    Chart.PressX = marker->x() - Image1->x();
    Chart.PressY = marker->y() - Image1->y();
    if (Chart.FlagMode)
        MovementFlag();
    // Outside flag mode the flag is still remembered, but no handle appears, so no drag can
    // follow.
    m_dragFlag = flag;
    m_dragFlagPoint = FlagPos[std::size_t(flag)];
}

void TfrmYokodanEdit::MovementFlag()
{
    for (int k = 1; k <= 9; ++k) {
        // FlagPos alone cannot tell a missing flag from one on point 0, as both read 0.
        if (!m_flagCarried[std::size_t(k)])
            continue;
        const TChartPoint& p = Chart.SectionPts[std::size_t(FlagPos[std::size_t(k)])];
        if (std::fabs(double(p.X) - Chart.PressX) > FlagPickDistance ||
            std::fabs(double(p.Y) - Chart.PressY) > FlagPickDistance)
            continue;
        SetImageCursor(TChartCursor::HorizontalSize);
        Image11->setCursor(Qt::SizeHorCursor);
        m_handleArmed = true;
        PlaceOnPoint(Image11, FlagPos[std::size_t(k)]);
        Image11->show();
        Image11->raise();
    }
}

void TfrmYokodanEdit::Image11MouseDown(int x)
{
    m_handlePressX = x;
    m_flagDragging = m_handleArmed;
}

void TfrmYokodanEdit::Image11MouseMove(int x)
{
    const std::vector<TChartPoint>& pts = Chart.SectionPts;
    if (!m_flagDragging || std::size_t(m_dragFlagPoint) >= pts.size())
        return;
    // x is relative to the handle, which itself moves to each chosen point, so the shift counts
    // from the handle's present point and the press offset stays fixed. Pressed at 5 and now at 25
    // over a point at 200, e is 220, and a point at 220.4 is taken. With no point within 1 px the
    // handle stays put.
    const long double e = pts[std::size_t(m_dragFlagPoint)].X + (x - m_handlePressX);
    int target = -1;
    for (std::size_t i = 0; i < pts.size() && target < 0; ++i)
        if (std::fabs(double(pts[i].X - e)) < 1)
            target = int(i);
    if (target < 0)
        return;
    // A flag never reaches the point of a neighbouring flag; the last one stays at or left of
    // where it stood.
    const int k = m_dragFlag;
    // With flag 2 on point 4 and flag 4 on point 9, flag 3 can reach points 5 to 8.
    if (k >= 2)
        target = std::max(target, FlagPos[std::size_t(k) - 1] + 1);
    if (k <= 8)
        target = std::min(target, m_flagCarried[std::size_t(k) + 1]
                                      ? FlagPos[std::size_t(k) + 1] - 1
                                      : FlagPos[std::size_t(k)]);
    target = std::clamp(target, 0, int(pts.size()) - 1);
    PlaceOnPoint(Image11, target);
    Image11->raise();
    m_dragFlagPoint = target;
}

// A release without a move goes through the same steps, with the flag written back to its own
// point.
void TfrmYokodanEdit::Image11MouseUp()
{
    m_flagDragging = false;
    HideFlagHandle();
    SetImageCursor(TChartCursor::Default);
    const int k = m_dragFlag;
    if (k < 1 || k > 9 || !Chart.HasCurrent() ||
        std::size_t(m_dragFlagPoint) >= Chart.Current().Flags.size())
        return;
    ImageSurface* marker = FlagMarkers[std::size_t(k) - 1];
    // The handle is already hidden here, but a hidden widget keeps its position.
    marker->move(Image11->pos());
    marker->raise();
    std::vector<int32_t>& flags = Chart.Current().Flags;
    const auto from = std::size_t(FlagPos[std::size_t(k)]);
    const auto to = std::size_t(m_dragFlagPoint);
    // Clear first, then set: when from and to are the same point, the reverse order would erase
    // the flag. The project's points below follow the same order.
    flags[from] = 0;
    flags[to] = k;
    if (m_section) {
        if (TRMeshDataPoint* p = m_section->GetPoint(int(from)))
            p->Flag = 0;
        if (TRMeshDataPoint* p = m_section->GetPoint(int(to)))
            p->Flag = k;
        m_section->UpdateEndPoints();
    }
    RunEdited();
    // The limits of the next drag are read from FlagPos, so it has to follow the move.
    FlagPos[std::size_t(k)] = int(to);
    ViewStrGrid();
}

void TfrmYokodanEdit::ToolButton13Click()
{
    if (UndoList.Undo(Chart, Selection))
        RunUnRedo();
}

void TfrmYokodanEdit::ToolButton15Click()
{
    if (UndoList.Redo(Chart, Selection))
        RunUnRedo();
}

// The restored section goes back into the project whole and exactly as the snapshot kept it;
// its flags are the window's present ones, which are the project's.
void TfrmYokodanEdit::WriteRestored()
{
    if (!m_section || !Chart.HasCurrent())
        return;
    const auto& points = Chart.Current().Points;
    // Stops at the shorter of the two lists; points beyond it keep their values.
    for (int i = 0; i < m_section->PointCount() && i < int(points.size()); ++i) {
        m_section->Points[std::size_t(i)].Lateral = double(points[std::size_t(i)].X);
        m_section->Points[std::size_t(i)].Elevation = double(points[std::size_t(i)].Y);
    }
    m_section->UpdateEndPoints();
}

// Runs after the undo list has put its state into Chart and Selection, and brings everything else
// in line with them. Flag mode is left first, so no handle stays on a point that may have moved.
void TfrmYokodanEdit::RunUnRedo()
{
    ToolButton11ClickOff();
    ToolButton17ClickOff();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The box merely follows the restored section; blocking its signals keeps slots connected
        // to it from running halfway through the restore.
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setCurrentIndex(Chart.CurIndex);
    }
    ShowReferences();
    if (Project) {
        // CurSection counts from 1, so chart index 0 becomes section 1 here. It is set before
        // HighlightSection(-1), which refers to the project's current section.
        Project->SurEdit->CurSection = SectionNumberOf(Chart.CurIndex);
        // Must come before WriteRestored: the snapshot may belong to another section than the one
        // shown, and its points would otherwise overwrite the wrong one.
        m_section = Chart.HasCurrent() ? Project->MeshData->GetItem(Chart.CurIndex) : nullptr;
    }
    if (HighlightSection)
        HighlightSection(-1);
    WriteRestored();
    DrawL();
    SelectedPts.clear();
    // Image positions are looked up afresh from the selected indices, and an index past the
    // section's end is skipped.
    for (int k : Selection)
        if (std::size_t(k) < Chart.SectionPts.size())
            SelectedPts.push_back(Chart.SectionPts[std::size_t(k)]);
    m_pointsMoved = false;
    RunEdited();
    ViewStrGrid();
    // Qt stacks override cursors, so a return added above this line would leave the wait cursor
    // on.
    QApplication::restoreOverrideCursor();
}
