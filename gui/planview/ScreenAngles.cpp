/*
 * Turns screen points into directions, unsigned angles and turn senses, which together give a
 * signed rotation.
 */
#include "ScreenAngles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

long double AngleOfVector(const TExtPoint& C, const TExtPoint& P)
{
    constexpr long double pi = std::numbers::pi_v<long double>;
    // Vertical directions would divide by zero; coincident points also end here and give 3 pi / 2.
    if (P.X == C.X)
        return P.Y > C.Y ? pi / 2 : 3 * pi / 2;
    long double a = std::atan((P.Y - C.Y) / (P.X - C.X));
    // The arctangent covers the right half-plane only: for P - C = (1, -1) it gives -pi / 4, which
    // becomes 7 pi / 4.
    if (P.X < C.X)
        a += pi;
    else if (P.Y < C.Y)
        a += 2 * pi;
    return a;
}

long double AngleBetween(const TExtPoint& C, const TExtPoint& A, const TExtPoint& B)
{
    constexpr long double pi = std::numbers::pi_v<long double>;
    const long double a = AngleOfVector(C, A), b = AngleOfVector(C, B);
    // Rounding can push the cosine of nearly equal directions past 1, where arccos has no value.
    const double c = std::clamp(double(std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b)),
                                -1.0, 1.0);
    if (c == 0)
        return pi / 2;
    const long double wide = c;
    const long double t = std::atan(std::sqrt(1.0L / (wide * wide) - 1));
    return c > 0 ? t : pi - t;
}

// A turn from +x toward +y gives -1: C (1, 0), D (0, 0), U (0, 1).
int TurnSense(const TExtPoint& C, const TExtPoint& D, const TExtPoint& U)
{
    const long double s = (C.Y - D.Y) * (U.X - D.X) - (U.Y - D.Y) * (C.X - D.X);
    return s > 0 ? 1 : (s < 0 ? -1 : 0);
}
