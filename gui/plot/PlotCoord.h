#pragma once

#include <algorithm>
#include <cmath>

// Device coordinates of the plot renderer. Positions, offsets and their sums are worked out in
// double and kept within a range far beyond any page, so that no sum leaves int.
namespace PlotCoord {

constexpr double kLimit = 1 << 24;   // [device units]

// Nearest device unit, halves away from zero, within the drawable range; 0 for NaN.
inline int Clamp(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = value >= 0.0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    return static_cast<int>(std::clamp(r, -kLimit, kLimit));
}

// The sum of two coordinates, within the drawable range.
inline int Add(double a, double b) { return Clamp(Clamp(a) + static_cast<double>(Clamp(b))); }

}  // namespace PlotCoord
