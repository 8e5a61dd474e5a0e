#include "ChannelGeometry.h"
#include "PhysicsTestGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using veks::engines::test::BendGeometry;
using veks::engines::test::PlaceStraight;
using veks::engines::test::SpacingCase;
using veks::engines::test::SpacingCases;
using veks::solver::test::Channel;

namespace {

constexpr double kSlope = 0.001;
constexpr double kManning = 0.03;
constexpr double kWidth = 25.0;
constexpr double kFlow = 25.0;

double NormalDepth()
{
    return std::pow(kManning * kFlow / kWidth / std::sqrt(kSlope), 0.6);
}

// A channel 25 m wide on ny node lines across, its node line i at distance station(i) along
// the river placed by place(station, offset, x, y), the bed falling by 1/1000 along it: uniform
// flow of 25 m3/s, started 10 % deep and held at the outlet at the normal depth.
struct Reach : Channel {
    Reach(const std::vector<double>& station, int ny,
          const std::function<void(double, double, double&, double&)>& place)
        : Channel(static_cast<int>(station.size()), ny, 10.0, 5.0, kSlope, kManning)
    {
        const double dn = kWidth / (ny - 1);
        reshape([&](int i, int j, double& x,
                    double& y) { place(station[i - 1], (j - 1) * dn - 0.5 * kWidth, x, y); },
                [](double, double) { return 0.0; });
        for (int j = 1; j <= s.ny; ++j)
            for (int i = 1; i <= s.mx; ++i)
                s.z[s.node(i, j)] = 10.0 - kSlope * station[i - 1];
        cellBed();
        p.idown = 1;
        constantHydrograph(s.zb[s.cell(s.mx - 1, 1)] + NormalDepth(), kFlow);
        uniform(1.1 * NormalDepth(), 0.0);
    }

    // Largest relative departure from the normal depth of a cell of the columns from..to.
    double worstDepthError(int from, int to) const
    {
        double worst = 0.0;
        for (int j = 1; j <= s.ny - 1; ++j)
            for (int i = from; i <= to; ++i)
                worst = std::max(worst, std::fabs(s.h[s.cell(i, j)] / NormalDepth() - 1.0));
        return worst;
    }

    // Mean depth of the cells 2i-1..2i x 2j-1..2j: on a grid twice as fine, the cells that
    // make up cell (i, j) of the coarse one.
    double quarterMean(int i, int j) const
    {
        double sum = 0.0;
        for (int b = 2 * j - 1; b <= 2 * j; ++b)
            for (int a = 2 * i - 1; a <= 2 * i; ++a)
                sum += s.h[s.cell(a, b)];
        return 0.25 * sum;
    }
};

class UnevenStraightReach : public ::testing::TestWithParam<SpacingCase> {};

// The basis change of the momentum equation must cancel its advection wherever the spacing
// along the river changes, or uniform flow is out of balance there.
TEST_P(UnevenStraightReach, UniformFlowKeepsTheNormalDepth)
{
    Reach ch(veks::engines::test::Stations(GetParam().spacing), 6, PlaceStraight);
    ch.run(20000);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    EXPECT_LT(ch.worstDepthError(2, ch.s.mx - 1), 0.005);
    for (int i = 1; i <= ch.s.mx; ++i)
        EXPECT_NEAR(ch.sectionDischarge(i), kFlow, 0.001 * kFlow) << "section " << i;
}

INSTANTIATE_TEST_SUITE_P(Spacing, UnevenStraightReach,
                         ::testing::ValuesIn(SpacingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnevenGrid, BendKeepsTheNormalDepthUpstreamAndAgreesOnTwoResolutions)
{
    Reach coarse(BendGeometry::Stations(1), 6, BendGeometry::Place);
    Reach fine(BendGeometry::Stations(2), 11, BendGeometry::Place);
    fine.p.dt = 0.125;
    coarse.run(20000);
    fine.run(40000);
    ASSERT_EQ(coarse.s.ierr, 0) << coarse.log.str();
    ASSERT_EQ(fine.s.ierr, 0) << fine.log.str();

    // The upper straight reach, 100 m long.
    EXPECT_LT(coarse.worstDepthError(2, 8), 0.02);
    EXPECT_LT(fine.worstDepthError(2, 16), 0.02);
    double worst = 0.0;
    for (int i = 2; i <= coarse.s.mx - 1; ++i)
        for (int j = 1; j <= coarse.s.ny - 1; ++j)
            worst = std::max(worst, std::fabs(coarse.s.h[coarse.s.cell(i, j)] - fine.quarterMean(i, j)));
    EXPECT_LT(worst, 0.02);
}

}  // namespace
