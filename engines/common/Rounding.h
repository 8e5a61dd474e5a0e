#pragma once

// Rounding helpers shared by the engines, and single-precision literals widened to double.
// Formulas that the engines write with few digits (9.8, 2/3, 1e-4) use the 4-byte value
// widened to 8 bytes, so that results match across the engines: F32(9.8f) is
// 9.800000190734863.

namespace veks::engines {

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
long long NearestAway(double v);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long NearestEven(double v);

// Integer part, toward zero (2.9 -> 2, -2.9 -> -2).
long long TruncateToward0(double v);

// The value of a single-precision literal as a double.
constexpr double F32(float f)
{
    return static_cast<double>(f);
}

// A double passed through single precision and widened again.
inline double ThroughSingle(double v)
{
    return static_cast<double>(static_cast<float>(v));
}

}  // namespace veks::engines
