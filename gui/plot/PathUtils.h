#pragma once

#include <QPainterPath>
#include <QPoint>

#include <cstdint>
#include <stdexcept>
#include <vector>

// The points of a drawing path with the path point types the plot renderer works with
// (move-to 6, line-to 2, Bezier-to 4, bit 0 closes the figure), and the builders of Bezier
// paths for ellipses, arcs, chords, pies, rectangles and round rectangles. Paths are made,
// flattened, turned and stroked by the plot renderer; each path is owned by its maker.

class EPathError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

enum : uint8_t {
    PT_CLOSEFIGURE = 1,
    PT_LINETO = 2,
    PT_BEZIERTO = 4,
    PT_MOVETO = 6,
};

struct TPathPoint {
    int x = 0;
    int y = 0;
    int kind = 0;         // 0 move, 1 line, 2 Bezier
    bool closes = false;  // closes its figure
};

class TPath {
public:
    int Count() const { return int(Points.size()); }
    TPathPoint GetPoint(int index) const;
    void SetPoint(int index, const TPathPoint& point);

    void Clear();
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void PolyBezierTo(const QPoint& c1, const QPoint& c2, const QPoint& end);
    void CloseFigure();

    // Bezier pieces replaced by straight segments between integer points.
    TPath Flattened() const;
    // The figures as a Qt path (closed figures closed); Bezier pieces stay curves.
    QPainterPath ToPainterPath() const;
    // A flattened copy of a Qt path with every point rounded to the nearest integer.
    static TPath FromPainterPath(const QPainterPath& path);

    std::vector<QPoint> Points;
    std::vector<uint8_t> Types;
};

namespace PathUtils {

// One elliptic arc piece of at most 90 degrees as one cubic Bezier; angles [rad]
// counter-clockwise with y downward, so the point of angle a is (cx + rx cos a, cy - ry sin a).
void ArcSegment(TPath& path, bool moveFirst, double sweep, double start, double ry, double rx,
                double cy, double cx);
void ArcPathByAngles(TPath& path, double sweep, double start, double ry, double rx, double cy,
                     double cx);
// The arc of the box from the angle of the start point counter-clockwise to that of the end.
void ArcPath(TPath& path, int x1, int y1, int x2, int y2, const QPoint& startPoint,
             const QPoint& endPoint);
void ChordPath(TPath& path, int x1, int y1, int x2, int y2, const QPoint& startPoint,
               const QPoint& endPoint);
void PiePath(TPath& path, int x1, int y1, int x2, int y2, const QPoint& startPoint,
             const QPoint& endPoint);
void EllipsePath(TPath& path, int x1, int y1, int x2, int y2);
// Right and bottom edges exclusive.
void RectanglePath(TPath& path, int x1, int y1, int x2, int y2);
void RoundRectPath(TPath& path, int x1, int y1, int x2, int y2, int cornerWidth,
                   int cornerHeight);

} // namespace PathUtils
