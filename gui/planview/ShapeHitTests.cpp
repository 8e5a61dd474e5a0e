/*
 * Decides whether a point or a dragged selection band touches a segment, an outline or a circle.
 * The band tests compare the shape with the band's sides and test containment separately, because
 * a segment wholly inside the band crosses no side. A flat band is treated as one segment from
 * press to release.
 */
#include "ShapeHitTests.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTolerance = 3;

double distance(const QPoint& a, const QPoint& b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

}  // namespace

// The corners run vertically first, then across, and close at the start: a drag from (2, 3) to (8,
// 9) gives (2, 3), (2, 9), (8, 9), (8, 3), (2, 3).
SelectionBand::SelectionBand(const QPoint& down, const QPoint& last)
    : R{down, QPoint(down.x(), last.y()), last, QPoint(last.x(), down.y()), down},
      m(down.x() == last.x() || down.y() == last.y() ? 2 : 5)
{
}

bool NearSegment(const QPoint& p, const QPoint& a, const QPoint& b, int t)
{
    // The distance below is measured to the endless line, so this box is what confines a hit to
    // the segment's own length. The comparison is strict: a point exactly t outside the ends
    // misses.
    if (!(std::min(a.x(), b.x()) - t < p.x() && p.x() < std::max(a.x(), b.x()) + t &&
          std::min(a.y(), b.y()) - t < p.y() && p.y() < std::max(a.y(), b.y()) + t))
        return false;
    const double length = distance(a, b);
    if (length == 0)
        return true;
    // The cross product over the length is the distance from the line: a (0, 0), b (10, 0) and p
    // (5, 2) give 20 / 10 = 2, a hit for t = 3.
    const double cross = std::fabs(double(a.y() - b.y()) * (p.x() - a.x()) -
                                   double(a.x() - b.x()) * (p.y() - a.y()));
    return cross / length <= t;
}

bool NearTriangle(const QPoint& p, const QPoint& a, const QPoint& b, const QPoint& c, int t)
{
    return NearSegment(p, a, b, t) || NearSegment(p, b, c, t) || NearSegment(p, c, a, t);
}

bool NearPolyline(const QPoint& p, const Outline5& q, int t)
{
    for (std::size_t i = 0; i + 1 < q.size(); ++i)
        if (NearSegment(p, q[i], q[i + 1], t))
            return true;
    return false;
}

// Counts the edges that a ray from the point toward +x crosses; an odd count means inside. Points
// on a corner or an edge are turned away before the count matters.
bool PointInPolygon(const QPoint& point, const Outline5& q)
{
    constexpr double eps = 0.0001;
    const double px = point.x(), py = point.y();
    int crossings = 0;
    for (std::size_t i = 1; i < q.size(); ++i) {
        const double ax = q[i - 1].x(), ay = q[i - 1].y();
        const double bx = q[i].x(), by = q[i].y();
        if (std::fabs(px - ax) <= eps && std::fabs(py - ay) <= eps)
            return false;
        const double dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        // An edge of no length makes the answer false for any point, so SegmentMeetsBand does not
        // ask this about a flat band.
        if (len2 == 0)
            return false;
        // This finds the foot of the perpendicular on the edge. Its squared distance is compared
        // with eps, so "on the edge" means within 0.01 pixel.
        const double s = ((px - ax) * dx + (py - ay) * dy) / len2;
        const double fx = ax + s * dx, fy = ay + s * dy;
        const bool inX = dx == 0 || (std::min(ax, bx) <= fx && fx <= std::max(ax, bx));
        const bool inY = dy == 0 || (std::min(ay, by) <= fy && fy <= std::max(ay, by));
        if (inX && inY && (fx - px) * (fx - px) + (fy - py) * (fy - py) < eps)
            return false;
        // The half-open range gives a corner to only one of two edges that run on through its
        // height. It also leaves out horizontal edges, so the division is never by zero.
        if (((ay <= py && py < by) || (by <= py && py < ay)) &&
            px - ax < (bx - ax) * (py - ay) / (by - ay))
            ++crossings;
    }
    return crossings % 2 == 1;
}

bool SegmentMeetsBand(const QPoint& a, const QPoint& b, const SelectionBand& band)
{
    Outline5 r = band.R;
    const bool flat = r[0].x() == r[2].x() || r[0].y() == r[2].y();
    // The loop checks a single side of a flat band. In a horizontal drag corner 1 equals corner 0,
    // so the release point takes its place to give that side its full length.
    if (flat)
        r[1] = r[2];
    else if (PointInPolygon(a, r) || PointInPolygon(b, r))
        return true;
    for (int i = 0; i <= band.m - 2; ++i) {
        const QPoint& r0 = r[std::size_t(i)];
        const QPoint& r1 = r[std::size_t(i + 1)];
        const double den = double(b.y() - a.y()) * (r1.x() - r0.x()) -
                           double(b.x() - a.x()) * (r1.y() - r0.y());
        // Parallel lines have no single crossing, so an end of the segment close to the side
        // counts instead.
        if (den == 0) {
            if (NearSegment(a, r0, r1, kTolerance) || NearSegment(b, r0, r1, kTolerance))
                return true;
            continue;
        }
        const double rc = double(r1.x()) * r0.y() - double(r0.x()) * r1.y();
        const double sc = double(b.x()) * a.y() - double(a.x()) * b.y();
        // This is where the two endless lines cross: the segment (0, 5) to (10, 5) and the side
        // (4, 0) to (4, 8) give den -80, rc -32, sc 50 and the point (4, 5).
        const double x = (rc * (b.x() - a.x()) - sc * (r1.x() - r0.x())) / den;
        const double y = (rc * (b.y() - a.y()) - sc * (r1.y() - r0.y())) / den;
        // Each product is negative between the two ends and positive beyond them; the small
        // allowance absorbs rounding at the ends and on upright or level lines.
        if ((x - a.x()) * (x - b.x()) <= 1e-6 && (y - a.y()) * (y - b.y()) <= 1e-6 &&
            (x - r0.x()) * (x - r1.x()) <= 1e-6 && (y - r0.y()) * (y - r1.y()) <= 1e-6)
            return true;
    }
    return false;
}

bool OutlineMeetsBand(const Outline5& q, const SelectionBand& band)
{
    for (std::size_t i = 0; i + 1 < q.size(); ++i)
        if (SegmentMeetsBand(q[i], q[i + 1], band))
            return true;
    return false;
}

bool CircleMeetsBand(const QPoint& c, int r, const SelectionBand& band)
{
    const Outline5& R = band.R;
    // A band whose corners all lie more than 2 pixels inside the rim does not touch the circle, so
    // a small drag within a large circle misses it.
    const bool anyOutside = std::any_of(R.begin(), R.end(), [&](const QPoint& corner) {
        return distance(c, corner) >= r - 2.0;
    });
    if (!anyOutside)
        return false;
    const double reach = kTolerance + r;
    if (band.m == 2) {
        const Outline5 box{QPoint(R[0].x(), R[0].y() - r), QPoint(R[0].x(), R[0].y() + r),
                           QPoint(R[2].x(), R[2].y() + r), QPoint(R[2].x(), R[2].y() - r),
                           QPoint(R[0].x(), R[0].y() - r)};
        return PointInPolygon(c, box) || distance(c, R[0]) <= reach ||
               distance(c, R[2]) <= reach;
    }
    const Outline5 boxA{QPoint(R[0].x(), R[0].y() - r), QPoint(R[1].x(), R[1].y() + r),
                        QPoint(R[2].x(), R[2].y() + r), QPoint(R[3].x(), R[3].y() - r),
                        QPoint(R[0].x(), R[0].y() - r)};
    const Outline5 boxB{QPoint(R[0].x() - r, R[0].y()), QPoint(R[1].x() - r, R[1].y()),
                        QPoint(R[2].x() + r, R[2].y()), QPoint(R[3].x() + r, R[3].y()),
                        QPoint(R[0].x() - r, R[0].y())};
    if (PointInPolygon(c, boxA) || PointInPolygon(c, boxB))
        return true;
    // The boxes leave the areas around the corners open; there a circle counts when its rim comes
    // within the tolerance of a corner.
    for (int k = 0; k <= 3; ++k)
        if (distance(c, R[std::size_t(k)]) <= reach)
            return true;
    return false;
}
