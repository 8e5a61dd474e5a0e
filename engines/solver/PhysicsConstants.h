#pragma once

// Literal constants of the physics steps of VekSolver, each a single-precision literal widened
// to double, as the engines share them. One place for every
// threshold, so that a fix lands once.

#include "EngineThreads.h"
#include "Rounding.h"

#include <omp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace veks::solver {

using veks::engines::F32;

inline constexpr double kGravity = F32(9.8f);            // g [m/s2]
inline constexpr double kFrictionExp = F32(-0.333333f);  // depth exponent of Manning friction
inline constexpr double kOneThird = F32(1.0f / 3.0f);
inline constexpr double kTwoThirds = F32(2.0f / 3.0f);
inline constexpr double kFiveThirds = F32(1.6666666f);  // inflow distribution exponent
inline constexpr double kOneSixth = F32(0.16666667f);
inline constexpr double kSqrtGravity = F32(3.1304952f);
inline constexpr double kTke = F32(2.07f);             // k = 2.07 u*^2
inline constexpr double kSpeedCap = 10.0;              // runaway-velocity cap [m/s]
inline constexpr double kAbortFriction = 100000.0;     // abort when u*^2 exceeds it
inline constexpr double kAbortDepth = 1000.0;          // abort when a face depth exceeds it [m]
inline constexpr double kTinySpeedCurv = F32(1e-15f);  // curvature: speed taken as 0 [m/s]
inline constexpr double kTinySpeedBed = F32(1e-5f);    // bed load: still water [m/s]
inline constexpr double kTinyShields = F32(1e-5f);
inline constexpr double kTinyRadius = F32(1e-7f);    // secondary flow: straight node
inline constexpr double kTinyFriction = F32(1e-4f);  // suspended load: no pick-up below [m/s]
inline constexpr double kFloorMargin = F32(1e-4f);   // non-erodible cell floor margin [m]
inline constexpr double kFreeOutletFactor = F32(0.9f);
inline constexpr double kRubey36Nu2 = 3.5999999818217475e-11;  // 36 nu^2 with nu = 1e-6 m2/s
inline constexpr double kPickupExp = F32(1.61f);
// Suspended exchange: dt w0 profile / h above this is too stiff for the explicit step.
inline constexpr double kStiffExchange = 0.5;
inline constexpr double kDispersion = F32(5.93f);      // Kh = 5.93 h u*
inline constexpr double kCriticalBand1 = F32(0.303f);  // Iwagaki diameter bands [cm]
inline constexpr double kCriticalBand2 = F32(0.118f);
inline constexpr double kCriticalBand3 = F32(0.0565f);
inline constexpr double kCriticalBand4 = F32(0.0065f);
inline constexpr double kIwagaki1 = F32(80.9f);  // u*c^2 = 80.9 d [cm2/s2]
inline constexpr double kIwagaki2 = F32(134.6f);
inline constexpr double kIwagakiExp2 = F32(1.40909088f);  // 31/22
inline constexpr double kIwagaki3 = F32(55.0f);
inline constexpr double kIwagaki4 = F32(8.41f);
inline constexpr double kIwagakiExp4 = 0.34375;  // 11/32
inline constexpr double kIwagaki5 = 226.0;
inline constexpr double kFormula4Coef = F32(12.997f);
inline constexpr double kFormula4Exp = F32(1.786f);
inline constexpr double kSecondary2 = F32(15.6f);  // N = 5 x - 15.6 x^2 + 37.5 x^3
inline constexpr double kSecondary3 = 37.5;

using engines::StepThreads;

// Constant powers of the steps as exact algebra: far cheaper than pow, and exact where the
// widened literal exponents above were meant as -1/3 and 3/2.
// x^(-1/3) from an estimate of the exponent bits (3 % off) and two steps of the series of
// (1 - r)^(-1/3), r = 1 - x y^3 (1e-6, then round-off): within a few units of the last digit
// of 1 / cbrt(x), without a division. Zero, negative, extreme and non-finite values go to
// std::cbrt.
inline double InverseCubeRoot(double x)
{
    if (!(x >= 0x1p-1000 && x <= 0x1p1000))
        return 1.0 / std::cbrt(x);
    double y = std::bit_cast<double>(0x553EF0FF289DD796ull - std::bit_cast<std::uint64_t>(x) / 3);
    double r = 1.0 - x * (y * y * y);
    y = y + y * r * (1.0 / 3.0 + r * (2.0 / 9.0 + r * (14.0 / 81.0 + r * (35.0 / 243.0))));
    r = 1.0 - x * (y * y * y);  // now about 1e-6: two terms reach round-off
    return y + y * r * (1.0 / 3.0 + r * (2.0 / 9.0));
}
// h^(-1/3) of the Manning friction.
inline double FrictionDepthFactor(double h)
{
    return InverseCubeRoot(h);
}
inline double PowThreeHalves(double x)
{
    return x * std::sqrt(x);
}

}  // namespace veks::solver
