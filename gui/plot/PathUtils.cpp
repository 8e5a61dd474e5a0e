/*
 * Builds figures as integer points with a parallel array of type bytes, and converts them to
 * straight segments or to and from Qt paths. Points and Types must stay the same length, since
 * they are paired by index. Ellipses, arcs, chords and pies go through ArcPathByAngles, which cuts
 * a sweep into quarter turns for ArcSegment to append as Beziers; round rectangles call ArcSegment
 * directly. The builders append, so one path can hold several figures.
 */
#include "PathUtils.h"

#include "PlotFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using PlotFormat::RoundHalfAway;
using PlotFormat::RoundHalfEven;

TPathPoint TPath::GetPoint(int index) const
{
    if (index < 0 || index >= Count())
        throw EPathError("TPath.GetPoint: Index is Out of Range");
    TPathPoint p;
    p.x = Points[size_t(index)].x();
    p.y = Points[size_t(index)].y();
    // The mask drops the close bit. A move (6) contains the line and Bezier bits (2 and 4), so the
    // masked value is compared whole, not bit by bit.
    const uint8_t type = Types[size_t(index)] & 6;
    p.kind = type == PT_MOVETO ? 0 : (type == PT_BEZIERTO ? 2 : 1);
    p.closes = (Types[size_t(index)] & PT_CLOSEFIGURE) != 0;
    return p;
}

void TPath::SetPoint(int index, const TPathPoint& point)
{
    if (index < 0 || index >= Count())
        throw EPathError("TPath.SetPoint: Index is Out of Range");
    Points[size_t(index)] = QPoint(point.x, point.y);
    uint8_t type = point.kind == 0 ? PT_MOVETO : (point.kind == 2 ? PT_BEZIERTO : PT_LINETO);
    if (point.closes)
        type |= PT_CLOSEFIGURE;
    Types[size_t(index)] = type;
}

void TPath::Clear()
{
    Points.clear();
    Types.clear();
}

void TPath::MoveTo(int x, int y)
{
    Points.emplace_back(x, y);
    Types.push_back(PT_MOVETO);
}

void TPath::LineTo(int x, int y)
{
    Points.emplace_back(x, y);
    Types.push_back(PT_LINETO);
}

void TPath::PolyBezierTo(const QPoint& c1, const QPoint& c2, const QPoint& end)
{
    for (const QPoint& p : {c1, c2, end}) {
        Points.push_back(p);
        Types.push_back(PT_BEZIERTO);
    }
}

void TPath::CloseFigure()
{
    if (!Types.empty())
        Types.back() |= PT_CLOSEFIGURE;
}

TPath TPath::Flattened() const
{
    TPath out;
    QPoint current;
    for (size_t i = 0; i < Points.size(); ++i) {
        const uint8_t type = Types[i] & 6;
        // A Bezier piece takes three entries, two control points and the end; with fewer left, the
        // points are treated as line ends.
        if (type == PT_BEZIERTO && i + 2 < Points.size()) {
            const QPointF p0 = current;
            const QPointF p1 = Points[i];
            const QPointF p2 = Points[i + 1];
            const QPointF p3 = Points[i + 2];
            const double hull = QLineF(p0, p1).length() + QLineF(p1, p2).length() +
                                QLineF(p2, p3).length();
            // The step count grows with the square root of the control polygon's length: a length
            // of 100 gives 10 * 1.5 + 1 = 16 steps.
            const int steps = std::clamp(int(std::sqrt(hull) * 1.5) + 1, 1, 200);
            QPoint last = current;
            for (int s = 1; s <= steps; ++s) {
                const double t = double(s) / steps;
                const double u = 1.0 - t;
                const QPointF q = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 +
                                  t * t * t * p3;
                const QPoint r(RoundHalfAway(q.x()), RoundHalfAway(q.y()));
                // Steps that round to the previous point are skipped, but the end point is added
                // regardless, so the close mark below lands on a point of this piece.
                if (s < steps && r == last)
                    continue;
                out.LineTo(r.x(), r.y());
                last = r;
            }
            if (Types[i + 2] & PT_CLOSEFIGURE)
                out.CloseFigure();
            current = Points[i + 2];
            i += 2;
            continue;
        }
        if (type == PT_MOVETO)
            out.MoveTo(Points[i].x(), Points[i].y());
        else
            out.LineTo(Points[i].x(), Points[i].y());
        if (Types[i] & PT_CLOSEFIGURE)
            out.CloseFigure();
        current = Points[i];
    }
    return out;
}

QPainterPath TPath::ToPainterPath() const
{
    QPainterPath path;
    for (size_t i = 0; i < Points.size(); ++i) {
        const uint8_t type = Types[i] & 6;
        if (type == PT_MOVETO) {
            path.moveTo(Points[i]);
        } else if (type == PT_BEZIERTO && i + 2 < Points.size()) {
            path.cubicTo(Points[i], Points[i + 1], Points[i + 2]);
            i += 2;
        } else {
            path.lineTo(Points[i]);
        }
        if (Types[i] & PT_CLOSEFIGURE)
            path.closeSubpath();
    }
    return path;
}

TPath TPath::FromPainterPath(const QPainterPath& path)
{
    TPath out;
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    for (const QPolygonF& polygon : polygons) {
        qsizetype n = polygon.size();
        if (n == 0)
            continue;
        // A closed outline repeats its start point at the end; the repeat is dropped and the close
        // mark stands for it. A lone point equals itself, hence n > 1.
        const bool closed = n > 1 && polygon.first() == polygon.last();
        if (closed)
            --n;
        out.MoveTo(RoundHalfAway(polygon[0].x()), RoundHalfAway(polygon[0].y()));
        for (qsizetype k = 1; k < n; ++k)
            out.LineTo(RoundHalfAway(polygon[k].x()), RoundHalfAway(polygon[k].y()));
        if (closed)
            out.CloseFigure();
    }
    return out;
}

namespace PathUtils {

namespace {

constexpr double kPi = std::numbers::pi;

// The small shift sends exact halves down: 10.5 becomes 10.4999 and gives 10, and 11.5 gives 11,
// where half-even rounding alone would give 12.
int roundPiece(double v) { return RoundHalfEven(v - 0.0001); }

struct ArcFrame {
    double rx;
    double ry;
    double cx;
    double cy;
};

ArcFrame frameOf(int x1, int y1, int x2, int y2)
{
    ArcFrame f;
    // One less than the box size keeps the far edges exclusive: x from 0 to 100 gives centre 50
    // and radius 49.5, so a full ellipse spans 0.5 to 99.5, which roundPiece turns into 0 to 99.
    f.rx = std::max((std::abs(x2 - x1) - 1) / 2.0, 0.0);
    f.ry = std::max((std::abs(y2 - y1) - 1) / 2.0, 0.0);
    f.cx = (x1 + x2) / 2.0;
    f.cy = (y1 + y2) / 2.0;
    return f;
}

double angleOf(const ArcFrame& f, const QPoint& p)
{
    // Each offset is scaled by the other axis's radius, which gives the ellipse's parameter angle
    // without dividing by a radius that may be 0. y is negated because it grows downward.
    return std::atan2(-(p.y() - f.cy) * f.rx, (p.x() - f.cx) * f.ry);
}

// Adds the arc of the frame between the angles of the two points; returns the first point.
QPoint addArc(TPath& path, int x1, int y1, int x2, int y2, const QPoint& startPoint,
              const QPoint& endPoint)
{
    const ArcFrame f = frameOf(x1, y1, x2, y2);
    const double start = angleOf(f, startPoint);
    double sweep = angleOf(f, endPoint) - start;
    // Keeps the direction counter-clockwise: from 90 to 0 degrees the difference of -90 becomes
    // 270. Equal angles stay at 0 and give a single spot, not a full ellipse.
    if (sweep < 0)
        sweep += 2 * kPi;
    const size_t first = path.Points.size();
    ArcPathByAngles(path, sweep, start, f.ry, f.rx, f.cy, f.cx);
    return path.Points[first];
}

} // namespace

void ArcSegment(TPath& path, bool moveFirst, double sweep, double start, double ry, double rx,
                double cy, double cx)
{
    // sin(t) would be 0 in the division below, so a zero sweep becomes a line of no length.
    if (sweep == 0.0) {
        const QPoint p(roundPiece(cx + rx * std::cos(start)), roundPiece(cy - ry * std::sin(start)));
        if (moveFirst)
            path.MoveTo(p.x(), p.y());
        path.LineTo(p.x(), p.y());
        return;
    }
    const double t = sweep / 2.0;
    // k is the control handle length on the unit circle, about 0.552 for a quarter turn (t = 45
    // degrees). The four points lie symmetric about the x axis; turning them by start + t puts the
    // first at start and the last at start + sweep.
    const double k = 4.0 / 3.0 * (1.0 - std::cos(t)) / std::sin(t);
    const double unit[4][2] = {
        {std::cos(t), std::sin(t)},
        {std::cos(t) + k * std::sin(t), std::sin(t) - k * std::cos(t)},
        {std::cos(t) + k * std::sin(t), -(std::sin(t) - k * std::cos(t))},
        {std::cos(t), -std::sin(t)},
    };
    const double ca = std::cos(start + t);
    const double sa = std::sin(start + t);
    QPoint pts[4];
    for (int i = 0; i < 4; ++i) {
        const double px = unit[i][0];
        const double py = unit[i][1];
        pts[i] = QPoint(roundPiece(cx + rx * (ca * px + sa * py)),
                        roundPiece(cy + ry * (-sa * px + ca * py)));
    }
    if (moveFirst)
        path.MoveTo(pts[0].x(), pts[0].y());
    path.PolyBezierTo(pts[1], pts[2], pts[3]);
}

void ArcPathByAngles(TPath& path, double sweep, double start, double ry, double rx, double cy,
                     double cx)
{
    const double quarter = kPi / 2.0;
    bool first = true;
    double left = sweep;
    double angle = start;
    // A sweep of 200 degrees gives pieces of 90, 90 and 20. The last piece is added after the loop
    // even when nothing is left, so the path gets at least one segment.
    while (std::abs(left) > quarter) {
        const double piece = left > 0 ? quarter : -quarter;
        ArcSegment(path, first, piece, angle, ry, rx, cy, cx);
        first = false;
        angle += piece;
        left -= piece;
    }
    ArcSegment(path, first, left, angle, ry, rx, cy, cx);
}

void ArcPath(TPath& path, int x1, int y1, int x2, int y2, const QPoint& startPoint,
             const QPoint& endPoint)
{
    addArc(path, x1, y1, x2, y2, startPoint, endPoint);
}

void ChordPath(TPath& path, int x1, int y1, int x2, int y2, const QPoint& startPoint,
               const QPoint& endPoint)
{
    const QPoint first = addArc(path, x1, y1, x2, y2, startPoint, endPoint);
    path.LineTo(first.x(), first.y());
    path.CloseFigure();
}

void PiePath(TPath& path, int x1, int y1, int x2, int y2, const QPoint& startPoint,
             const QPoint& endPoint)
{
    const QPoint first = addArc(path, x1, y1, x2, y2, startPoint, endPoint);
    const ArcFrame f = frameOf(x1, y1, x2, y2);
    path.LineTo(RoundHalfAway(f.cx), RoundHalfAway(f.cy));
    path.LineTo(first.x(), first.y());
    path.CloseFigure();
}

void EllipsePath(TPath& path, int x1, int y1, int x2, int y2)
{
    const ArcFrame f = frameOf(x1, y1, x2, y2);
    ArcPathByAngles(path, 2 * kPi, 0.0, f.ry, f.rx, f.cy, f.cx);
    path.CloseFigure();
}

void RectanglePath(TPath& path, int x1, int y1, int x2, int y2)
{
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    path.MoveTo(left, top);
    path.LineTo(right - 1, top);
    path.LineTo(right - 1, bottom - 1);
    path.LineTo(left, bottom - 1);
    path.CloseFigure();
}

void RoundRectPath(TPath& path, int x1, int y1, int x2, int y2, int cornerWidth,
                   int cornerHeight)
{
    // Ordered first because the clamps below need upper bounds that are not negative.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const int w = std::clamp(cornerWidth, 0, x2 - x1);
    const int h = std::clamp(cornerHeight, 0, y2 - y1);
    const double rx = (w - 1) / 2.0;
    const double ry = (h - 1) / 2.0;
    const int w2 = w / 2;
    const int h2 = h / 2;
    const double left = x1 + w / 2.0;
    const double right = x2 - w / 2.0;
    const double top = y1 + h / 2.0;
    const double bottom = y2 - h / 2.0;
    const double q = kPi / 2.0;
    // Runs counter-clockwise on the screen from the top of the upper left corner. The later arcs
    // start without a move, so the line before each supplies its first point; closing the figure
    // draws the top edge.
    ArcSegment(path, true, q, q, ry, rx, top, left);
    path.LineTo(x1, y2 - h2);
    ArcSegment(path, false, q, 2 * q, ry, rx, bottom, left);
    path.LineTo(x2 - w2, y2 - 1);
    ArcSegment(path, false, q, 3 * q, ry, rx, bottom, right);
    path.LineTo(x2 - 1, y1 + h2);
    ArcSegment(path, false, q, 0.0, ry, rx, top, right);
    path.CloseFigure();
}

} // namespace PathUtils
