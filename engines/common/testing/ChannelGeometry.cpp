#include "ChannelGeometry.h"

#include <cmath>
#include <numbers>

namespace veks::engines::test {

std::vector<double> Stations(const std::vector<double>& spacing)
{
    std::vector<double> s{0.0};
    for (const double d : spacing)
        s.push_back(s.back() + d);
    return s;
}

std::vector<double> SpacingJump()
{
    std::vector<double> d(40, 10.0);
    d[20] = 3.93;
    return d;
}

std::vector<double> GradedSpacing()
{
    std::vector<double> d;
    for (int k = 0; k < 20; ++k)
        d.push_back(5.0 * std::pow(1.1, k));
    for (int k = 19; k >= 0; --k)
        d.push_back(5.0 * std::pow(1.1, k));
    return d;
}

void PlaceStraight(double s, double n, double& x, double& y)
{
    x = s;
    y = n;
}

std::vector<SpacingCase> SpacingCases()
{
    return {{"jump", SpacingJump()}, {"graded", GradedSpacing()}};
}

double BendGeometry::Length()
{
    return 2.0 * kStraight + 0.5 * std::numbers::pi * kRadius;
}

std::vector<double> BendGeometry::Stations(int refine)
{
    const double arc = 0.5 * std::numbers::pi * kRadius;
    std::vector<double> spacing(10 * refine, 10.0 / refine);
    spacing.insert(spacing.end(), 20 * refine, arc / (20 * refine));
    spacing.insert(spacing.end(), 10 * refine, 10.0 / refine);
    return veks::engines::test::Stations(spacing);
}

void BendGeometry::Place(double s, double n, double& x, double& y)
{
    const double arc = 0.5 * std::numbers::pi * kRadius;
    if (s <= kStraight) {
        x = s;
        y = n;
    } else if (s <= kStraight + arc) {
        const double a = (s - kStraight) / kRadius;
        x = kStraight + (kRadius - n) * std::sin(a);
        y = kRadius - (kRadius - n) * std::cos(a);
    } else {
        x = kStraight + kRadius - n;
        y = kRadius + s - kStraight - arc;
    }
}

}  // namespace veks::engines::test
