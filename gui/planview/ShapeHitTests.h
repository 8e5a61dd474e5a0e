#pragma once

#include <QPoint>

#include <array>

// Hit tests of the annotation tools, in integer pixels with a tolerance t [px].

using Outline5 = std::array<QPoint, 5>;

bool NearSegment(const QPoint& p, const QPoint& a, const QPoint& b, int t);
bool NearTriangle(const QPoint& p, const QPoint& a, const QPoint& b, const QPoint& c, int t);
bool NearPolyline(const QPoint& p, const Outline5& q, int t);
// Strictly inside the closed five-point outline: a point on the outline is not inside.
bool PointInPolygon(const QPoint& p, const Outline5& q);

// The dragged selection band: its five corners from the press point round, and how many of
// them count (2 when the band is flat).
struct SelectionBand {
    Outline5 R{};
    int m = 5;

    SelectionBand() = default;
    SelectionBand(const QPoint& down, const QPoint& last);
};

bool SegmentMeetsBand(const QPoint& a, const QPoint& b, const SelectionBand& band);
bool OutlineMeetsBand(const Outline5& q, const SelectionBand& band);
bool CircleMeetsBand(const QPoint& c, int r, const SelectionBand& band);
