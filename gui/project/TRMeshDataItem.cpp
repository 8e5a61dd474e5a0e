/*
 * Keeps a section's points, its stored lateral range and its plan line in step. Editing Points
 * directly or through ResetPoints and TruncatePoints leaves range and line as they were until
 * UpdateEndPoints rescales the line from the old range to the new one. LateralAt works the other
 * way and turns a plan position into a lateral by linear interpolation.
 */
#include "TRMeshDataItem.h"

#include "TRMeshData.h"

#include <cmath>

TRMeshDataPoint* TRMeshDataItem::GetPoint(int Index)
{
    if (Index < 0 || Index >= PointCount())
        return nullptr;
    // Points into the vector's storage, so adding or resetting points can invalidate it.
    return &Points[static_cast<std::size_t>(Index)];
}

const TRMeshDataPoint* TRMeshDataItem::GetPoint(int Index) const
{
    if (Index < 0 || Index >= PointCount())
        return nullptr;
    return &Points[static_cast<std::size_t>(Index)];
}

void TRMeshDataItem::ResetPoints(int N)
{
    if (N < 0)
        return;
    Points.assign(static_cast<std::size_t>(N), TRMeshDataPoint{});
}

void TRMeshDataItem::TruncatePoints(int N)
{
    if (N >= 0 && N < PointCount())
        Points.resize(static_cast<std::size_t>(N));
}

double TRMeshDataItem::LateralWidth() const
{
    return std::fabs(MaxLateral - MinLateral);
}

void TRMeshDataItem::UpdateEndPoints()
{
    double lo = 1.0e7;
    double hi = -1.0e7;
    for (const TRMeshDataPoint& p : Points) {
        lo = std::min(lo, p.Lateral);
        hi = std::max(hi, p.Lateral);
    }
    const long double dx = X2 - X1;
    const long double dy = Y2 - Y1;
    const long double sq = dx * dx + dy * dy;
    // Length and stored width must be taken before either end moves, since the branches below
    // overwrite the values they come from.
    const long double len = sq == 0.0L ? 0.0L : std::sqrt(sq);
    // With no stored width there is no scale to apply: the line keeps its length.
    const double width = LateralWidth();
    // A 200 m line whose range grows from 0..100 to 0..110 gets ratio 1.1: the end moves to 220 m
    // from the start, which stays put.
    const long double ratio = width == 0.0 ? 1.0L : std::fabs(hi - lo) / width;
    if (lo != MinLateral) {
        const long double a = std::atan2(Y1 - Y2, X1 - X2);
        X1 = X2 + ratio * len * std::cos(a);
        Y1 = Y2 + ratio * len * std::sin(a);
        MinLateral = lo;
    }
    if (hi != MaxLateral) {
        const long double a = std::atan2(Y2 - Y1, X2 - X1);
        X2 = X1 + ratio * len * std::cos(a);
        Y2 = Y1 + ratio * len * std::sin(a);
        MaxLateral = hi;
    }
}

double TRMeshDataItem::LateralAt(long double X, long double Y) const
{
    if (Points.empty())
        return 0.0;
    const double l0 = Points.front().Lateral;
    const double ln = Points.back().Lateral;
    const long double ax = std::fabs(X1 - X2);
    const long double ay = std::fabs(Y1 - Y2);
    // Measures along the axis with the larger extent, which keeps the divisor away from zero. With
    // X from 0 to 30, Y from 0 to 10 and laterals 5 to 65, X = 10 gives 5 + 60 * 10 / 30 = 25.
    if (ax > ay)
        return static_cast<double>(l0 + (ln - l0) * std::fabs(X - X1) / ax);
    if (ay == 0.0L)
        return l0;  // both ends at one plan point: no direction to measure along
    return static_cast<double>(l0 + (ln - l0) * std::fabs(Y - Y1) / ay);
}

void TRMeshDataItem::Assign(const TRMeshDataItem& Source)
{
    if (&Source == this)
        return;
    Points = Source.Points;
    Distance = Source.Distance;
    Spacing = Source.Spacing;
    MinLateral = Source.MinLateral;
    MaxLateral = Source.MaxLateral;
    X1 = Source.X1;
    Y1 = Source.Y1;
    X2 = Source.X2;
    Y2 = Source.Y2;
    AttrRowCount = Source.AttrRowCount;
}

int TRMeshDataItem::Index() const
{
    return m_collection ? m_collection->IndexOf(this) : -1;
}
