/*
 * Computes when grains start to move and how fast they sink, from the arguments and the constants
 * below alone. Both functions need d above 0 and s above 1, as these stand in divisors and under
 * roots.
 */
#include "Sediment.h"

#include "Rounding.h"

#include <cmath>

namespace veks::engines {

namespace {

// Iwagaki's bands of the grain diameter [cm] and u*c^2 [cm2/s2] within them.
constexpr double kBand1 = F32(0.303f);
constexpr double kBand2 = F32(0.118f);
constexpr double kBand3 = F32(0.0565f);
constexpr double kBand4 = F32(0.0065f);
constexpr double kCoef1 = F32(80.9f);
constexpr double kCoef2 = F32(134.6f);
// The quotient is formed in single precision and only then widened.
constexpr double kExp2 = F32(31.0f / 22.0f);
constexpr double kCoef3 = F32(55.0f);
constexpr double kCoef4 = F32(8.41f);
constexpr double kExp4 = F32(11.0f / 32.0f);
constexpr double kCoef5 = F32(226.0f);
constexpr double kTwoThirds = F32(2.0f / 3.0f);

}  // namespace

// For d = 0.001, s = 2.65 and g = 9.8, dcm is 0.1, the third band gives 5.5 cm2/s2, and the result
// is about 0.034. The 10000 turns cm2 into m2.
double CriticalShields(double d, double s, double g)
{
    const double dcm = 100.0 * d;
    double ucr2;
    if (dcm >= kBand1)
        ucr2 = kCoef1 * dcm;
    else if (dcm >= kBand2)
        ucr2 = kCoef2 * std::pow(dcm, kExp2);
    else if (dcm >= kBand3)
        ucr2 = kCoef3 * dcm;
    else if (dcm >= kBand4)
        ucr2 = kCoef4 * std::pow(dcm, kExp4);
    else
        ucr2 = kCoef5 * dcm;
    return ucr2 / (d * (s - 1.0) * g) / 10000.0;
}

double SettlingVelocity(double d, double s, double g, double rubeyA)
{
    const double A = rubeyA / ((s - 1.0) * g * d * d * d);
    return (std::sqrt(kTwoThirds + A) - std::sqrt(A)) * std::sqrt((s - 1.0) * g * d);
}

}  // namespace veks::engines
