#pragma once

#include "Rounding.h"

// Literal constants of bedsolve, each a single-precision literal widened to double as the
// engine stores them.

namespace veks::bedsolve {

using engines::F32;

inline constexpr double kGravity = F32(9.8f);          // g [m/s2]
inline constexpr double kKappa = F32(0.41f);           // Karman constant
inline constexpr double kRubeyA = 3.67236e-11;         // 36 nu^2, nu = 1.01e-6 m2/s
inline constexpr double kFiveThirds = F32(1.66666663f);  // inflow spread exponent
inline constexpr double kFrictionExp = F32(-0.333333f);  // depth exponent of Manning friction
inline constexpr double kOneThird = F32(1.0f / 3.0f);
inline constexpr double kTwoThirds = F32(2.0f / 3.0f);
inline constexpr double kTke = F32(2.07f);             // k = 2.07 u*^2
inline constexpr double kStillSpeed = F32(1e-5f);      // speed taken as 0 [m/s]
inline constexpr double kStraight = F32(1e-8f);        // curvature taken as 0 [1/m]
inline constexpr double kStraightRadius = 1e8;         // radius of a straight node [m]
inline constexpr double kDispersion = F32(5.93f);      // K = 5.93 u* h
inline constexpr double kTinySpeed = F32(0.001f);      // dispersion: direction undefined [m/s]
inline constexpr double kTinyConcentration = F32(1e-9f);
// Suspended exchange: dt w0 profile / h above this is too stiff for the explicit step.
inline constexpr double kStiffExchange = 0.5;
inline constexpr double kPickupStep = F32(0.001f);     // argument step of the pick-up table
inline constexpr double kPickupExp = F32(1.61f);
inline constexpr double kPickupS = F32(2.65f);
inline constexpr double kPickupLane = 555.0000190734863;
inline constexpr double kPickupNormal = F32(0.025f);
inline constexpr double kSqrt2Pi = 2.5066283095076436;
inline constexpr double kMinLayer = F32(1e-4f);        // non-erodible limit thickness [m]
inline constexpr double kAbortDepth = 1000.0;          // a depth above this aborts [m]

}  // namespace veks::bedsolve
