/*
 * Draws the annotation shapes and moves, rescales and rotates them while keeping two sets of
 * geometry in step: pixels for drawing and world points that survive a change of view. Edits work
 * on the pixels and then refresh the world points; a rescale goes the other way and rebuilds
 * pixels from the world points, so those must be current before the view changes. The rectangle is
 * the exception, having pixels only. Rotation relies on lengths, angles or centres that
 * UpdateRotationState derives from the pixels, so it has to follow any change of shape made
 * outside Rotate.
 */
#include "Shapes.h"

#include "BitmapUtils.h"
#include "Layers.h"
#include "ScreenAngles.h"
#include "SymbolPictures.h"

#include <QFontMetrics>
#include <QPolygon>

#include <cmath>
#include <numbers>

// TLays::MoveAll sets this for the length of a pan. The shapes then keep their place in the world,
// so MoveBy shifts their pixels and leaves the world points untouched.
bool ViewPanning = false;

namespace {

constexpr double kPi = std::numbers::pi;
const QColor kSelectionColour = Qt::red;

TExtPoint ext(const QPoint& p) { return ExtOf(p); }

double distance(const QPoint& a, const QPoint& b)
{
    return std::hypot(double(b.x() - a.x()), double(b.y() - a.y()));
}

QPoint shifted(const QPoint& p, const QPoint& from, const QPoint& to) { return p + (to - from); }

QPainter::CompositionMode compositionOf(uint8_t penMode)
{
    // Drawing the same stroke twice in this mode restores the pixels beneath it, which suits
    // outlines that follow the pointer.
    return penMode == pmNotXor ? QPainter::RasterOp_NotSourceXorDestination
                               : QPainter::CompositionMode_SourceOver;
}

void drawPolyline(QPainter& canvas, const std::array<QPoint, 5>& points)
{
    canvas.drawPolyline(points.data(), int(points.size()));
}

}  // namespace

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return int(std::nearbyint(value)); }

TShapes::TShapes(TLay& layer, int32_t id, ShapeKind kind) : Kind(kind), ID(id), m_layer(&layer)
{
}

TShapes::~TShapes() = default;

void TShapes::Draw(QPainter&) {}
void TShapes::MoveBy(const QPoint&, const QPoint&) {}
void TShapes::Rescale(const QPoint&, double) {}
void TShapes::Rotate(const QPoint&, const QPoint&) {}

// The layer destroys the shape in this call, so neither the shape nor a pointer to it may be used
// afterwards.
void TShapes::Release() { m_layer->Remove(this); }

const ShapeView* TShapes::View() const { return m_layer->Owner().View; }

TExtPoint TShapes::ToWorld(const QPoint& pixel) const
{
    const ShapeView* view = View();
    // Without a view, pixel coordinates serve as world coordinates, and ToScreen takes them back
    // unchanged.
    return view ? view->ScreenToWorld(ext(pixel)) : ext(pixel);
}

QPoint TShapes::ToScreen(const TExtPoint& world) const
{
    const ShapeView* view = View();
    return view ? view->ScreenPoint(world) : QPoint(int(world.X), int(world.Y));
}

void TShapes::setPen(QPainter& canvas, const QColor& colour, int width) const
{
    QPen pen(colour);
    pen.setWidth(width);
    canvas.setPen(pen);
}

// Line and arrow.

TLine::TLine(TLay& layer, int32_t id) : TLine(layer, id, ShapeKind::Line) {}

TLine::TLine(TLay& layer, int32_t id, ShapeKind kind) : TShapes(layer, id, kind) {}

void TLine::drawShaft(QPainter& canvas)
{
    // The mode stays on the painter, so the selection line that Draw adds is combined with the
    // image in the same way.
    canvas.setCompositionMode(compositionOf(PenMode));
    setPen(canvas, Color, Width);
    canvas.drawLine(P1, P2);
}

void TLine::Draw(QPainter& canvas)
{
    drawShaft(canvas);
    if (Selected) {
        setPen(canvas, kSelectionColour, 2);
        canvas.drawLine(P1, P2);
        setPen(canvas, Color, Width);
    }
}

void TLine::MoveBy(const QPoint& from, const QPoint& to)
{
    P1 = shifted(P1, from, to);
    P2 = shifted(P2, from, to);
    if (!ViewPanning) {
        WorldP1 = ToWorld(P1);
        WorldP2 = ToWorld(P2);
    }
}

// The point and factor are not needed: the view must already have its new scale, and the ends are
// mapped afresh from the world. Rounding therefore does not build up over repeated zooms.
void TLine::Rescale(const QPoint&, double)
{
    P1 = ToScreen(WorldP1);
    P2 = ToScreen(WorldP2);
    UpdateRotationState();
}

// Turns P2 about P1 by the angle the pointer swept. With P1 (0, 0), P2 (10, 0) and Length 10, a
// drag from (5, 0) to (0, 5) has sense +1 and angle pi / 2, so P2 becomes (0, 10).
void TLine::Rotate(const QPoint& from, const QPoint& to)
{
    const TExtPoint pivot = ext(P1);
    const int sense = TurnSense(ext(to), pivot, ext(from));
    // No sense means the pointer stayed on one line through P1, so there is no direction to turn
    // in.
    if (sense == 0)
        return;
    const double b = double(AngleBetween(pivot, ext(from), ext(to)));
    const double a = double(AngleOfVector(pivot, ext(P2))) + sense * b;
    // Length is the stored value and is not measured again here; otherwise the cut to whole pixels
    // would shorten the line a little with each step of a drag.
    P2 = P1 + QPoint(int(std::trunc(std::cos(a) * Length)), int(std::trunc(std::sin(a) * Length)));
    WorldP1 = ToWorld(P1);
    WorldP2 = ToWorld(P2);
}

void TLine::UpdateRotationState() { Length = distance(P1, P2); }

TArrow::TArrow(TLay& layer, int32_t id) : TLine(layer, id, ShapeKind::Arrow) {}

// The head is an equilateral triangle of side 9, so its base lies 9 cos 30 = 7.8 pixels behind the
// tip: an arrow along +x ending at (100, 50) has its base at (92, 50).
QPoint TArrow::HeadBase() const
{
    const double h = 9 * std::cos(kPi / 6);
    const double theta = double(AngleOfVector(ext(P1), ext(P2)));
    return QPoint(P2.x() - RoundEven(std::cos(theta) * h),
                  P2.y() - RoundEven(std::sin(theta) * h));
}

void TArrow::UpdateHead()
{
    const double w = 4.5;
    const double theta = double(AngleOfVector(ext(P1), ext(P2)));
    const QPoint base = HeadBase();
    // This is half the side, set at right angles to the shaft. For the arrow along +x with base
    // (92, 50), 4.5 rounds to 4, giving (92, 54) and (92, 46).
    const QPoint across(RoundEven(std::sin(theta) * w), RoundEven(std::cos(theta) * w));
    HeadLeft = QPoint(base.x() - across.x(), base.y() + across.y());
    HeadRight = QPoint(base.x() + across.x(), base.y() - across.y());
}

void TArrow::Draw(QPainter& canvas)
{
    drawShaft(canvas);
    // The head is derived from the current ends at each draw, so moving or turning the arrow need
    // not maintain it.
    UpdateHead();
    canvas.setBrush(Color);
    const QPoint head[] = {P2, HeadLeft, HeadBase(), HeadRight};
    canvas.drawPolygon(head, 4);
    // Text drawn later fills its cell with the painter's brush, so the arrow's colour must not
    // stay in it.
    canvas.setBrush(Qt::white);
    if (Selected) {
        setPen(canvas, kSelectionColour, 2);
        canvas.drawLine(P1, P2);
        setPen(canvas, Color, Width);
    }
}

// Circle.

TCircle::TCircle(TLay& layer, int32_t id) : TShapes(layer, id, ShapeKind::Circle) {}

// Subtracting two converted pixels cancels the view's offset and leaves the scale: at 0.5 world
// units per pixel, a radius of 20 becomes 10. Rescale depends on this value after the radius has
// been changed.
void TCircle::UpdateWorldRadius()
{
    WorldRadius = double(std::fabs(ToWorld(QPoint(Radius, 0)).X - ToWorld(QPoint(0, 0)).X));
}

void TCircle::Draw(QPainter& canvas)
{
    canvas.setCompositionMode(compositionOf(PenMode));
    setPen(canvas, Color, Width);
    canvas.setBrush(QBrush(BrushColor, BrushStyle));
    const QRect box(P1.x() - Radius, P1.y() - Radius, 2 * Radius, 2 * Radius);
    canvas.drawEllipse(box);
    if (Selected) {
        setPen(canvas, kSelectionColour, 2);
        canvas.drawEllipse(box);
        setPen(canvas, Color, Width);
    }
}

void TCircle::MoveBy(const QPoint& from, const QPoint& to)
{
    P1 = shifted(P1, from, to);
    if (!ViewPanning)
        WorldP1 = ToWorld(P1);
}

void TCircle::Rescale(const QPoint&, double)
{
    // The same difference is taken in reverse, from world to pixels. Without a view there is no
    // scale to apply and the radius stays.
    if (const ShapeView* view = View()) {
        const QPoint r1 = view->WorldToScreen({WorldRadius, 0});
        const QPoint r0 = view->WorldToScreen({0, 0});
        Radius = std::abs(r1.x() - r0.x());
    }
    P1 = ToScreen(WorldP1);
}

// Rectangle of the chart windows: screen points only.

TRectangle::TRectangle(TLay& layer, int32_t id) : TShapes(layer, id, ShapeKind::Rectangle) {}

void TRectangle::Draw(QPainter& canvas)
{
    canvas.setCompositionMode(compositionOf(PenMode));
    setPen(canvas, Color, Width);
    canvas.setBrush(QBrush(BrushColor, BrushStyle));
    canvas.drawRect(QRect(P1, P2));
}

void TRectangle::MoveBy(const QPoint& from, const QPoint& to)
{
    P1 = shifted(P1, from, to);
    P2 = shifted(P2, from, to);
}

// Having no world points, the rectangle scales its pixels about the given point: x = 30 about 10
// by 1.5 gives 40. Each call starts from rounded values, so repeated zooms can drift.
void TRectangle::Rescale(const QPoint& point, double factor)
{
    auto scaled = [&](const QPoint& p) {
        return QPoint(RoundEven((p.x() - point.x()) * factor + point.x()),
                      RoundEven((p.y() - point.y()) * factor + point.y()));
    };
    P1 = scaled(P1);
    P2 = scaled(P2);
}

// Text.

TContent::TContent(TLay& layer, int32_t id) : TShapes(layer, id, ShapeKind::Content)
{
    PenMode = pmCopy;
    Font = QFont(QStringLiteral("Tahoma"), 9);
}

void TContent::Draw(QPainter& canvas)
{
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas.setFont(Font);
    const QFontMetrics metrics(Font);
    const double tw = metrics.horizontalAdvance(Text);
    const double th = metrics.height();
    const double diag = std::hypot(tw, th);
    Corners[0] = Corners[4] = P1;
    // The other three corners are held as directions and distances from P1. A cell 40 wide and 30
    // high has a diagonal of 50 and, at Angle 0, corners at (0, 30), (40, 30) and (40, 0) from P1.
    // Empty text has no width to divide by.
    const double a[] = {kPi / 2, tw == 0 ? 0.0 : std::atan(th / tw), 0.0};
    const double d[] = {th, diag, tw};
    for (int i = 0; i < 3; ++i)
        Corners[std::size_t(i + 1)] =
            P1 + QPoint(RoundEven(std::cos(a[i] - Angle) * d[i]),
                        RoundEven(std::sin(a[i] - Angle) * d[i]));

    // The text cell is opaque in the canvas's brush, turned about P1 with the text.
    canvas.save();
    canvas.translate(P1);
    // Qt turns positive angles clockwise while Angle counts the other way, hence the minus.
    // Degrees are cut to tenths: 0.5 rad is 28.647 degrees and turns by -28.6.
    canvas.rotate(-std::trunc(Angle / kPi * 180 * 10) / 10);
    const QRectF cell(0, 0, tw, th);
    canvas.fillRect(cell, canvas.brush().style() == Qt::NoBrush ? QBrush(Qt::white)
                                                                 : canvas.brush());
    canvas.setPen(Color);
    // Qt places text by its baseline, so the ascent moves it down until the top of the cell meets
    // P1.
    canvas.drawText(QPointF(0, metrics.ascent()), Text);
    // The corners are already turned screen points, so the selection outline needs the painter
    // without the rotation.
    canvas.restore();
    if (Selected) {
        setPen(canvas, kSelectionColour, 2);
        drawPolyline(canvas, Corners);
        setPen(canvas, Qt::black, 1);
    }
}

void TContent::MoveBy(const QPoint& from, const QPoint& to)
{
    P1 = shifted(P1, from, to);
    if (!ViewPanning)
        WorldP1 = ToWorld(P1);
}

void TContent::Rescale(const QPoint&, double factor)
{
    P1 = ToScreen(WorldP1);
    // The size is rounded to whole points at each step, so a small factor may change nothing: 9 by
    // 1.05 is 9.45 and stays 9. The lower limit is there because Qt accepts only sizes above zero.
    Font.setPointSize(std::max(1, RoundEven(Font.pointSize() * factor)));
}

void TContent::Rotate(const QPoint& from, const QPoint& to)
{
    const TExtPoint pivot = ext(P1);
    const int sense = TurnSense(ext(to), pivot, ext(from));
    const double b = double(AngleBetween(pivot, ext(from), ext(to)));
    // Sense +1 is clockwise on the screen and Angle counts counter-clockwise, so the signs are the
    // reverse of those in TSymbol::Rotate.
    if (sense > 0)
        Angle -= b;
    else if (sense < 0)
        Angle += b;
}

// Picture symbol.

TSymbol::TSymbol(TLay& layer, int32_t id) : TShapes(layer, id, ShapeKind::Symbol) {}

void TSymbol::Draw(QPainter& canvas)
{
    const QImage& picture = SymbolPicture(SymbolName);
    PictureWidth = picture.width();
    PictureHeight = picture.height();
    const double diag0 = std::hypot(double(PictureWidth), double(PictureHeight));
    const double d = distance(P1, P2);
    if (d == 0 || diag0 == 0)
        return;
    // Only the distance from P1 to P2 sets the size; the proportions come from the picture. One of
    // 40 by 30 with a distance of 100 is drawn 80 by 60.
    const int nw = RoundEven(PictureWidth * d / diag0);
    const int nh = RoundEven(PictureHeight * d / diag0);
    if (nw <= 0 || nh <= 0)
        return;
    QImage sized = StretchBitmap(picture, nw, nh);
    BrightenBitmap(sized, Brightness);
    const double k = Scale * Percent / 100;
    sized = StretchBitmap(sized, RoundEven(sized.width() * k), RoundEven(sized.height() * k));
    const int w = sized.width(), h = sized.height();
    // These are the sides of the upright box around the turned picture: 80 by 60 turned by pi / 2
    // needs 60 by 80.
    const int rw = RoundEven(std::fabs(nw * std::cos(Angle)) + std::fabs(nh * std::sin(Angle)));
    const int rh = RoundEven(std::fabs(nw * std::sin(Angle)) + std::fabs(nh * std::cos(Angle)));
    if (w > 0 && h > 0 && rw > 0 && rh > 0) {
        const QImage turned =
            RotateBitmap(sized, rw, rh, rw / 2, rh / 2, w / 2, h / 2, Angle, Qt::white);
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Shifting by half the difference in size keeps the turned picture's centre over that of
        // the unturned one placed at P1.
        canvas.drawImage(P1.x() - (rw - w) / 2, P1.y() - (rh - h) / 2, turned);
    }
    // P2 is brought to the picture's proportions at the same distance, so whichever way the box
    // was dragged it ends up to the right of P1 and below it: 40 by 30 at distance 100 gives P1 +
    // (80, 60).
    P2 = QPoint(RoundEven(P1.x() + PictureWidth / diag0 * d),
                RoundEven(P1.y() + PictureHeight / diag0 * d));
    if (Selected) {
        setPen(canvas, kSelectionColour, 2);
        drawPolyline(canvas, Outline);
        setPen(canvas, Qt::black, 1);
    }
}

void TSymbol::MoveBy(const QPoint& from, const QPoint& to)
{
    P1 = shifted(P1, from, to);
    P2 = shifted(P2, from, to);
    const QPoint step = to - from;
    // The centre is the pivot of Rotate, so it has to travel with the outline.
    CentreX += step.x();
    CentreY += step.y();
    for (QPoint& p : Outline)
        p += step;
    if (!ViewPanning) {
        WorldP1 = ToWorld(P1);
        WorldP2 = ToWorld(P2);
        UpdateWorldOutline();
    }
}

void TSymbol::Rescale(const QPoint&, double)
{
    P1 = ToScreen(WorldP1);
    P2 = ToScreen(WorldP2);
    // The outline must be rebuilt before the centre, which is taken from its opposite corners.
    SetOutlineFromBox();
    UpdateRotationState();
}

// Turns about the centre of the box and changes only Angle; P1, P2 and the outline stay upright,
// and the turn shows at the next Draw.
void TSymbol::Rotate(const QPoint& from, const QPoint& to)
{
    const TExtPoint pivot = ExtOf(QPoint(RoundEven(CentreX), RoundEven(CentreY)));
    const int sense = TurnSense(ext(to), pivot, ext(from));
    const double b = double(AngleBetween(pivot, ext(from), ext(to)));
    if (sense > 0)
        Angle += b;
    else if (sense < 0)
        Angle -= b;
    UpdateWorldOutline();
}

void TSymbol::UpdateRotationState()
{
    // Dividing by 2.0 keeps half pixels: corners at 3 and 8 give 5.5.
    CentreX = (Outline[0].x() + Outline[2].x()) / 2.0;
    CentreY = (Outline[0].y() + Outline[2].y()) / 2.0;
}

void TSymbol::SetOutlineFromBox()
{
    // The corners go down first, then across, and the fifth closes the outline.
    Outline = {P1, QPoint(P1.x(), P2.y()), P2, QPoint(P2.x(), P1.y()), P1};
}

void TSymbol::UpdateWorldOutline()
{
    for (std::size_t i = 0; i < Outline.size(); ++i)
        WorldOutline[i] = ToWorld(Outline[i]);
}

// Five-point polygon.

TPolyRect::TPolyRect(TLay& layer, int32_t id) : TShapes(layer, id, ShapeKind::PolyRect) {}

void TPolyRect::Draw(QPainter& canvas)
{
    canvas.setCompositionMode(compositionOf(PenMode));
    setPen(canvas, Color, Width);
    drawPolyline(canvas, Points);
    if (Selected) {
        setPen(canvas, kSelectionColour, 2);
        drawPolyline(canvas, Points);
        setPen(canvas, Color, Width);
    }
}

void TPolyRect::MoveBy(const QPoint& from, const QPoint& to)
{
    P1 = shifted(P1, from, to);
    P2 = shifted(P2, from, to);
    // Radii and Angles are relative to Points[0], so an equal shift of all points leaves them
    // valid.
    for (QPoint& p : Points)
        p = shifted(p, from, to);
    if (!ViewPanning) {
        WorldP1 = ToWorld(P1);
        WorldP2 = ToWorld(P2);
        UpdateWorldPoints();
    }
}

void TPolyRect::Rescale(const QPoint&, double)
{
    for (std::size_t i = 0; i < Points.size(); ++i)
        Points[i] = ToScreen(WorldPoints[i]);
    // The polar values still describe the old pixels, and the next Rotate would bring back the old
    // size without this.
    UpdateRotationState();
}

// Turns corners 1 to 3 about corner 0. They are placed from the stored angles and radii rather
// than from rounded pixels, so many small steps of a drag do not deform the shape.
void TPolyRect::Rotate(const QPoint& from, const QPoint& to)
{
    const TExtPoint pivot = ext(Points[0]);
    const int sense = TurnSense(ext(to), pivot, ext(from));
    const double b = double(AngleBetween(pivot, ext(from), ext(to)));
    for (std::size_t i = 1; i <= 3; ++i) {
        if (sense > 0)
            Angles[i] += b;
        else if (sense < 0)
            Angles[i] -= b;
        Points[i] = Points[0] + QPoint(RoundEven(std::cos(Angles[i]) * Radii[i]),
                                       RoundEven(std::sin(Angles[i]) * Radii[i]));
    }
    // The fifth point closes the polygon and has to coincide with the pivot corner.
    Points[4] = Points[0];
    UpdateWorldPoints();
}

void TPolyRect::UpdateRotationState()
{
    for (std::size_t i = 1; i <= 3; ++i) {
        Radii[i] = distance(Points[0], Points[i]);
        Angles[i] = double(AngleOfVector(ext(Points[0]), ext(Points[i])));
    }
}

void TPolyRect::UpdateWorldPoints()
{
    for (std::size_t i = 0; i < Points.size(); ++i)
        WorldPoints[i] = ToWorld(Points[i]);
}
