#pragma once

#include <QPoint>
#include <vector>

// The smooth polyline through a grid column's pixels: a C2 cubic spline in chord-length
// parameter with zero end tangents, sampled every 0.1 pixel of chord and rounded to whole
// pixels (halves to even). A column of one pixel gives an empty polyline. The output vector is
// cleared first and grows as needed.
void SplinePolyline(const std::vector<QPoint>& points, std::vector<QPoint>& out);
