#include "BedCase.h"
#include "ChannelGeometry.h"
#include "EngineLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using veks::engines::kRunComplete;
using veks::engines::test::BendGeometry;
using veks::engines::test::PlaceStraight;
using veks::engines::test::SpacingCase;
using veks::engines::test::SpacingCases;

namespace {

constexpr double kWidth = 25.0;
constexpr double kFlow = 25.0;

// A channel 25 m wide on nj node lines across, its node line i at distance station[i - 1]
// along the river placed by place(station, offset, x, y), the bed falling by 1/1000 along it.
struct UnevenCase {
    std::vector<double> station;
    int nj;
    void (*place)(double, double, double&, double&);
};

ChannelSpec Spec(const UnevenCase& u)
{
    ChannelSpec spec;
    spec.ni = static_cast<int>(u.station.size());
    spec.nj = u.nj;
    spec.dy = kWidth / (u.nj - 1);
    spec.place = [u](int i, int j, double& x, double& y) {
        u.place(u.station[i - 1], (j - 1) * kWidth / (u.nj - 1) - 0.5 * kWidth, x, y);
    };
    spec.station = [u](int i) { return u.station[i - 1]; };
    return spec;
}

// Uniform flow of 25 m3/s held at the outlet at the normal depth, in steps of dt for the given
// hours: the last block, or none when the run failed.
ResultFile::Block RunFlow(BedCase& c, double dt, const char* hours)
{
    c.setHydrograph({{c.normalLevel(kFlow), kFlow}, {c.normalLevel(kFlow), kFlow}}, 3600);
    char value[32];
    std::snprintf(value, sizeof value, "%.4f", dt);
    c.setLine(4, value);
    c.setLine(5, hours);
    c.setLine(7, "1800.0");
    std::string console;
    EXPECT_EQ(c.run(&console), kRunComplete) << console.substr(0, 2000);
    const ResultFile r = c.result();
    return r.blocks.empty() ? ResultFile::Block{} : r.blocks.back();
}

// Largest relative departure from the normal depth at the nodes of the lines from..to.
double WorstDepthError(const BedCase& c, const ResultFile::Block& b, int from, int to)
{
    const double hn = c.normalDepth(kFlow);
    double worst = 0.0;
    for (int i = from; i <= to; ++i)
        for (int j = 1; j <= c.spec().nj; ++j)
            worst = std::max(worst, std::fabs(At(b, c.spec().nj, i, j, 4) / hn - 1.0));
    return worst;
}

class BedLoadUnevenReach : public ::testing::TestWithParam<SpacingCase> {};

// The metric terms of the momentum equations must cancel the advection wherever the spacing
// along the river changes, or uniform flow is out of balance there.
TEST_P(BedLoadUnevenReach, UniformFlowKeepsTheNormalDepth)
{
    BedCase c(Spec({veks::engines::test::Stations(GetParam().spacing), 11, PlaceStraight}));
    const ResultFile::Block last = RunFlow(c, 0.25, "1.0");
    ASSERT_EQ(last.time, 3600.0);
    EXPECT_LT(WorstDepthError(c, last, 3, c.spec().ni - 2), 0.005);
}

INSTANTIATE_TEST_SUITE_P(Spacing, BedLoadUnevenReach,
                         ::testing::ValuesIn(SpacingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BedLoadUnevenGrid, BendKeepsTheNormalDepthUpstreamAndAgreesOnTwoResolutions)
{
    BedCase coarse(Spec({BendGeometry::Stations(1), 11, BendGeometry::Place}));
    BedCase fine(Spec({BendGeometry::Stations(2), 21, BendGeometry::Place}));
    // Half an hour: the flow has settled.
    const ResultFile::Block a = RunFlow(coarse, 0.25, "0.5");
    const ResultFile::Block b = RunFlow(fine, 0.125, "0.5");
    ASSERT_EQ(a.time, 1800.0);
    ASSERT_EQ(b.time, 1800.0);

    // The upper straight reach, 100 m long.
    EXPECT_LT(WorstDepthError(coarse, a, 3, 10), 0.02);
    EXPECT_LT(WorstDepthError(fine, b, 3, 20), 0.02);
    // Every node of the coarse grid is node (2i - 1, 2j - 1) of the fine one.
    double worst = 0.0;
    for (int i = 3; i <= coarse.spec().ni - 2; ++i)
        for (int j = 1; j <= 11; ++j)
            worst = std::max(worst, std::fabs(At(a, 11, i, j, 4) - At(b, 21, 2 * i - 1, 2 * j - 1, 4)));
    EXPECT_LT(worst, 0.02);
}

}  // namespace
