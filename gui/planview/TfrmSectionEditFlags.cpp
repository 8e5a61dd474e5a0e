// The plan controller's block flags: the flags of the current section shown as pictures in
// mode 25, and one flag dragged along the section to another point.

#include "TfrmSectionEdit.h"

#include "ImageSurface.h"
#include "Rprj.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TRProject.h"
#include "TRSurEdit.h"
#include "TfrmDrawMesh_GDI.h"

#include <QFileInfo>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int kFlagHalf = 7;   // the picture's centre from its corner [px]

// Fractions are dropped toward zero, not rounded: 12.9 becomes 12 and -0.5 becomes 0.
QPoint truncated(long double x, long double y)
{
    return QPoint(int(std::trunc(x)), int(std::trunc(y)));
}

// A hit is a square, not a circle: up to 3 px off on both axes, so an offset of (3, 3) still
// counts and (4, 0) does not.
bool near(const TExtPoint& p, int x, int y)
{
    return std::fabs(p.X - x) <= 3 && std::fabs(p.Y - y) <= 3;
}

// The picture of flag n: the installed bitmap, else a small pennant with the number drawn here.
QImage flagPicture(const QString& programDir, int n)
{
    // The folder is joined without a separator, so programDir must end with one.
    QImage picture(programDir + QStringLiteral("jpg_Image/Flag%1.bmp").arg(n));
    if (!picture.isNull())
        return picture;
    picture = QImage(17, 17, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.drawLine(3, 1, 3, 16);
    p.fillRect(QRect(4, 1, 12, 9), n <= 4 ? QColor(Qt::red) : QColor(Qt::blue));
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(4, 1, 12, 9), Qt::AlignCenter, QString::number(n));
    return picture;
}

} // namespace

// Toggles flag mode. FlagMode is set before SetMode(25) and the redraw, and ViewFlag comes last
// because it places the markers from the renderer's FlagPixels. Leaving hides the markers and the
// highlight layer, then returns to mode 0.
void TfrmSectionEdit::ToolButton123Click()
{
    for (QToolButton* b : {ToolButton191, ToolButton192, ToolButton193, ToolButton194,
                           ToolButton195, ToolButton196})
        if (b)
            b->setChecked(false);
    if (!TfrmDrawMesh_GDI::FlagMode()) {
        if (ToolButton123)
            ToolButton123->setChecked(true);
        TfrmDrawMesh_GDI::FlagMode() = true;
        SetMode(25);
        TfrmDrawMesh_GDI::StepZoom() = 1.0;
        Renderer->Show();
        ViewFlag();
        return;
    }
    hideFlagMarkers();
    if (Image3)
        Image3->hide();
    if (ToolButton123)
        ToolButton123->setChecked(false);
    TfrmDrawMesh_GDI::FlagMode() = false;
    SetMode(0);
    TfrmDrawMesh_GDI::StepZoom() = 1.0;
    Renderer->Show();
}

// Places one marker per flag of the current section. FlagPixels holds the screen positions and
// FlagIndices, at the same index, the section point that carries the flag.
void TfrmSectionEdit::ViewFlag()
{
    const int s = Project->SurEdit->CurSection - 1;
    CurrentSectionItem = Project->MeshData->GetItem(s);
    if (!CurrentSectionItem || !Renderer || s >= int(Renderer->FlagPixels.size()))
        return;
    const auto& pixels = Renderer->FlagPixels[std::size_t(s)];
    const auto& points = Renderer->FlagIndices[std::size_t(s)];
    // Capped by the number of pixel positions, so a section with fewer flags than MinFlagCount is
    // not read past its end.
    const int F = std::min<int>(Project->MeshData->MinFlagCount, int(pixels.size()));
    const QPoint offset = Image1 ? Image1->pos() : QPoint();
    for (int i = 0; i < F && i <= 40; ++i) {
        // Entries are taken from the last to the first: with F = 5, entry 4 goes to ImageFlag[1]
        // and entry 0 to ImageFlag[5]. From i = 9 on, ImageFlag[0] is moved instead.
        const std::size_t e = std::size_t(F - 1 - i);
        const TRMeshDataPoint* point = CurrentSectionItem->GetPoint(points[e]);
        ImageSurface* marker = ImageFlag[std::size_t(i < 9 ? i + 1 : 0)];
        if (!marker || !point)
            continue;
        // The picture follows the flag number stored on the point, not the marker's own index.
        if (i < 9)
            marker->setImage(flagPicture(Project->ProgramDir, point->Flag));
        // Flag pixels are relative to Image1, while the marker is placed in the same coordinates
        // as Image1 itself, hence the added offset. flagTarget takes it off again.
        marker->move(truncated(pixels[e].X - kFlagHalf, pixels[e].Y - kFlagHalf) + offset);
        marker->show();
        marker->raise();
    }
}

// Makes the section under the pointer current and picks the flag that was hit. A drag normally
// takes two presses: the first shows ImageFlag[0] over the flag and records FlagColumn, a move
// over that flag then sets the size-all cursor, and the next press finds that cursor and starts
// the drag.
void TfrmSectionEdit::FlagMouseDown(int x, int y)
{
    if (ImageFlag[0])
        ImageFlag[0]->hide();
    // Marker n gets picture n as a starting state; ViewFlag then replaces it on the markers it
    // places.
    for (int n = 1; n <= 9; ++n)
        if (ImageFlag[std::size_t(n)])
            ImageFlag[std::size_t(n)]->setImage(flagPicture(Project->ProgramDir, n));
    const int node = Project->NearestNode(x, y);
    if (node < 0)
        return;
    // Node rows (I) and CurSection count from 1, while the row and section passed between these
    // calls count from 0.
    const int row = Project->CalcData->Nodes[std::size_t(node)].I - 1;
    Project->SurEdit->CurSection = Project->SectionOfGridRow(row) + 1;
    ViewFlag();
    bool shown = false;
    for (int n = 1; n <= 9; ++n)
        shown = shown || (ImageFlag[std::size_t(n)] && ImageFlag[std::size_t(n)]->isVisible());
    if (!shown)
        return;
    if (Image1->cursor().shape() == Qt::SizeAllCursor)
        Renderer->FlagDragging = true;
    const int s = Project->SurEdit->CurSection - 1;
    if (s < 0 || s >= int(Renderer->FlagPixels.size()) || !ImageFlag[0])
        return;
    const auto& pixels = Renderer->FlagPixels[std::size_t(s)];
    // The first flag within reach wins when two lie close together. Its index is kept in
    // FlagColumn, which the move, the slide and the drop use to find the same flag again.
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        if (!near(pixels[k], x, y))
            continue;
        ImageFlag[0]->move(truncated(pixels[k].X - kFlagHalf, pixels[k].Y - kFlagHalf) +
                           Image1->pos());
        ImageFlag[0]->show();
        ImageFlag[0]->raise();
        Renderer->FlagColumn = int(k);
        break;
    }
}

void TfrmSectionEdit::FlagMouseMove(int x, int y)
{
    // A visible ImageFlag[0] is the sign that a flag is picked; without it the move is ignored.
    if (!ImageFlag[0] || !ImageFlag[0]->isVisible())
        return;
    FlagDragPoint = TExtPoint{static_cast<long double>(x), static_cast<long double>(y)};
    const int s = Project->SurEdit->CurSection - 1;
    if (s >= 0 && s < int(Renderer->FlagPixels.size())) {
        const auto& pixels = Renderer->FlagPixels[std::size_t(s)];
        // A negative FlagColumn turns into a huge unsigned value here, so the range test below
        // rejects it too.
        const std::size_t k = std::size_t(Renderer->FlagColumn);
        if (k < pixels.size() && near(pixels[k], x, y))
            Image1->setCursor(Qt::SizeAllCursor);
    }
    if (Renderer->FlagDragging)
        dragFlag();
}

// The marker slides along the straight line between the neighbouring flags; on a section
// that runs straight up or down the screen it slides between their heights.
void TfrmSectionEdit::dragFlag()
{
    const int s = Project->SurEdit->CurSection - 1;
    if (s < 0 || s >= int(Renderer->FlagPixels.size()))
        return;
    const auto& P = Renderer->FlagPixels[std::size_t(s)];
    const int k = Renderer->FlagColumn;
    if (k < 0 || k >= int(P.size()))
        return;
    // An end flag has one neighbour and stands in for the missing one itself. For k = 0, A is the
    // flag's own place and B the next flag, so it can slide inwards but not past its old position.
    // A lone flag gets A equal to B and stays put.
    const TExtPoint A = P[std::size_t(k > 0 ? k - 1 : 0)];
    const TExtPoint B = P[std::size_t(k + 1 < int(P.size()) ? k + 1 : k)];
    long double x = FlagDragPoint.X, y;
    // Equal X would make the slope below divide by zero, so the height follows the pointer
    // instead.
    if (A.X == B.X) {
        x = A.X;
        y = std::clamp<long double>(FlagDragPoint.Y, std::min(A.Y, B.Y), std::max(A.Y, B.Y));
    } else {
        // The section may run leftwards on the screen, and std::clamp needs its lower bound first,
        // hence min and max. With A (100, 50) and B (200, 90), a pointer at x = 150 gives y = 50 +
        // 40 / 100 * 50 = 70; one at x = 230 is held at 200 and gives 90.
        x = std::clamp<long double>(x, std::min(A.X, B.X), std::max(A.X, B.X));
        y = A.Y + (B.Y - A.Y) / (B.X - A.X) * (x - A.X);
    }
    ImageFlag[0]->move(truncated(x - kFlagHalf, y - kFlagHalf) + Image1->pos());
    ImageFlag[0]->raise();
}

// The point a drop lands on: the last point before the first one lying farther from the
// section's first point than the drop; a drop beyond the last point lands on the last one.
int TfrmSectionEdit::flagTarget(int s) const
{
    const TExtPoint start = Renderer->FirstPointPixel[std::size_t(s)];
    // Turns the marker's corner back into its centre in Image1 pixels, the reverse of the move in
    // dragFlag.
    const QPoint centre = ImageFlag[0]->pos() - Image1->pos() + QPoint(kFlagHalf, kFlagHalf);
    // Both ends go from pixels to plan coordinates first, so that the distance can be compared
    // with the lateral positions whatever the zoom.
    auto plan = [this](const TExtPoint& pixel) {
        return TfrmDrawMesh_GDI::ImgPtToCsvPt(Renderer->CsvMin, Renderer->CsvMax,
                                              Renderer->RefRectMin, Renderer->RefRectMax,
                                              Renderer->ViewRectMin, Renderer->ViewRectMax,
                                              pixel);
    };
    const TExtPoint a = plan(start);
    const TExtPoint b = plan(TExtPoint{static_cast<long double>(centre.x()),
                                       static_cast<long double>(centre.y())});
    const long double d = std::hypot(b.X - a.X, b.Y - a.Y);
    const int count = CurrentSectionItem->PointCount();
    if (s >= SectionArrays.SectionCount() || count == 0)
        return 0;
    const auto& lateral = SectionArrays.Lateral[std::size_t(s)];
    const int n = std::min<int>(count, int(lateral.size()));
    // With lateral offsets 0, 2, 5, 9 and d = 6, point 3 is the first one farther away, so the
    // result is 2. The test is strict: a drop exactly at 5 also lands on point 2.
    for (int p = 0; p < n; ++p)
        if (lateral[std::size_t(p)] - lateral[0] > d)
            return std::max(p - 1, 0);
    return count - 1;
}

void TfrmSectionEdit::FlagMouseUp()
{
    if (!Renderer->FlagDragging)
        return;
    // Cleared before the checks below, so a drop that is given up does not leave the drag running.
    Renderer->FlagDragging = false;
    const int s = Project->SurEdit->CurSection - 1;
    CurrentSectionItem = Project->MeshData->GetItem(s);
    const int k = Renderer->FlagColumn;
    if (!CurrentSectionItem || s >= int(Renderer->FlagIndices.size()) || k < 0 ||
        k >= int(Renderer->FlagIndices[std::size_t(s)].size()))
        return;
    // Reads CurrentSectionItem and the marker's position, so the item must be set before this
    // call.
    int t = flagTarget(s);
    TRMeshDataPoint* from = CurrentSectionItem->GetPoint(Renderer->FlagIndices[std::size_t(s)]
                                                                              [std::size_t(k)]);
    if (!from)
        return;
    const int n = from->Flag;
    // Cleared before the target is read: a flag dropped on its own point then finds 0 there and
    // simply gets its number back.
    from->Flag = 0;
    // A drop on a neighbour's point goes to the point beside it, on the dragged flag's side.
    const int last = CurrentSectionItem->PointCount() - 1;
    const int onTarget = CurrentSectionItem->GetPoint(t)->Flag;
    // Flag 3 dropped on point 12 that holds flag 2 goes to point 13; if point 12 holds flag 4 it
    // goes to point 11. The test n > 1 is needed because for flag 1 the value n - 1 is 0, which is
    // what a point without a flag holds.
    if (n > 1 && onTarget == n - 1)
        t = std::min(t + 1, last);
    else if (onTarget == n + 1)
        t = std::max(t - 1, 0);
    CurrentSectionItem->GetPoint(t)->Flag = n;
    ImageFlag[0]->hide();
    CurrentSectionItem->UpdateEndPoints();
    Project->MeshData->Modified = true;
    // The grid is rebuilt from the changed section before the redraw, and ViewFlag runs after it
    // to put the markers at the new positions.
    Project->RegenerateGrid(0);
    TfrmDrawMesh_GDI::StepZoom() = 1.0;
    ClearMesh();
    RedrawAll();
    ViewFlag();
    if (RefreshSurveyEditorFlags)
        RefreshSurveyEditorFlags();
}
