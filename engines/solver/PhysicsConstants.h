#pragma once

// Literal constants of the physics steps of VekSolver, each a single-precision literal widened
// to double so that results match the engine's published examples. One place for every
// threshold, so that a fix lands once.

namespace veks::solver {

// A 4-byte literal widened to the 8-byte state (9.8f becomes 9.800000190734863).
constexpr double Widened(float value) { return static_cast<double>(value); }

inline constexpr double kGravity = Widened(9.8f);          // g [m/s2]
inline constexpr double kFrictionExp = Widened(-0.333333f); // depth exponent of Manning friction
inline constexpr double kOneThird = Widened(1.0f / 3.0f);
inline constexpr double kTwoThirds = Widened(2.0f / 3.0f);
inline constexpr double kFiveThirds = Widened(1.6666666f);  // inflow distribution exponent
inline constexpr double kOneSixth = Widened(0.16666667f);
inline constexpr double kSqrtGravity = Widened(3.1304952f);
inline constexpr double kTke = Widened(2.07f);              // k = 2.07 u*^2
inline constexpr double kSpeedCap = 10.0;                   // runaway-velocity cap [m/s]
inline constexpr double kAbortFriction = 100000.0;          // abort when u*^2 exceeds it
inline constexpr double kAbortDepth = 1000.0;               // abort when a face depth exceeds it [m]
inline constexpr double kTinySpeedCurv = Widened(1e-15f);   // curvature: speed taken as 0 [m/s]
inline constexpr double kTinySpeedBed = Widened(1e-5f);     // bed load: still water [m/s]
inline constexpr double kTinyShields = Widened(1e-5f);
inline constexpr double kTinyRadius = Widened(1e-7f);       // secondary flow: straight node
inline constexpr double kTinyFriction = Widened(1e-4f);     // suspended load: no pick-up below [m/s]
inline constexpr double kFloorMargin = Widened(1e-4f);      // non-erodible cell floor margin [m]
inline constexpr double kInflowTolerance = Widened(1e-4f);
inline constexpr double kFreeOutletFactor = Widened(0.9f);
inline constexpr double kRubey36Nu2 = 3.5999999818217475e-11; // 36 nu^2 with nu = 1e-6 m2/s
inline constexpr double kPickupExp = Widened(1.61f);
inline constexpr double kDispersion = Widened(5.93f);       // Kh = 5.93 h u*
inline constexpr double kCriticalBand1 = Widened(0.303f);   // Iwagaki diameter bands [cm]
inline constexpr double kCriticalBand2 = Widened(0.118f);
inline constexpr double kCriticalBand3 = Widened(0.0565f);
inline constexpr double kCriticalBand4 = Widened(0.0065f);
inline constexpr double kIwagaki1 = Widened(80.9f);  // u*c^2 = 80.9 d [cm2/s2]
inline constexpr double kIwagaki2 = Widened(134.6f);
inline constexpr double kIwagakiExp2 = Widened(1.40909088f); // 31/22
inline constexpr double kIwagaki3 = Widened(55.0f);
inline constexpr double kIwagaki4 = Widened(8.41f);
inline constexpr double kIwagakiExp4 = 0.34375; // 11/32
inline constexpr double kIwagaki5 = 226.0;
inline constexpr double kFormula4Coef = Widened(12.997f);
inline constexpr double kFormula4Exp = Widened(1.786f);
inline constexpr double kSecondary2 = Widened(15.6f);  // N = 5 x - 15.6 x^2 + 37.5 x^3
inline constexpr double kSecondary3 = 37.5;

} // namespace veks::solver
