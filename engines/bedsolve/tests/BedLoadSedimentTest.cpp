/*
 * Runs channels with a sand bed and checks how the bed changes: where it erodes or deposits, that
 * a rigid bed never erodes, that the change is symmetric and that the sediment budget closes. The
 * tests set up a case, let the bed move after an hour of flow, and read the bed change from the
 * last result block. The budget check also steps the engine state itself.
 */
#include "BedCase.h"

#include "BedLoadRun.h"
#include "EngineLog.h"
#include "EngineSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using veks::bedsolve::BedLoadRunData;
using veks::bedsolve::BedLoadState;
using veks::engines::kRunComplete;

namespace {

constexpr int NI = 40;
constexpr int NJ = 11;

// Bed on for the last half hour of an hour and a half of steady flow over 2 mm sand.
void BedOnForTheLastHalfHour(const BedCase& c, const char* grain = "0.002")
{
    // The run lasts 1.5 hours and the bed starts at hour 1.0, which leaves half an hour of
    // movement. These edits change the case's input, so they must come before the run.
    c.setLine(3, "1");
    c.setLine(5, "1.5");
    c.setLine(8, "1.0");
    c.setLine(11, "0");
    c.setLine(20, grain);
}

ResultFile::Block LastBlock(const BedCase& c)
{
    // ASSERT_EQ needs a void function, so a failed run is recorded here without stopping the
    // caller.
    EXPECT_EQ(c.run(), kRunComplete);
    return c.result().blocks.back();
}

double Dzb(const ResultFile::Block& b, int i, int j)
{
    return At(b, NJ, i, j, 6);
}

TEST(BedLoadSediment, UniformFlowLeavesTheBedAlmostUnchanged)
{
    BedCase c;
    BedOnForTheLastHalfHour(c);
    const ResultFile::Block b = LastBlock(c);
    for (int i = 3; i <= 37; ++i)
        for (int j = 1; j <= NJ; ++j)
            EXPECT_LE(std::fabs(Dzb(b, i, j)), 0.002) << i << " " << j;
}

// Sediment of the cells i = 2..NI-3 in grid units.
double InteriorBed(const BedLoadState& s)
{
    double sum = 0.0;
    for (int j = 1; j <= s.NJ - 1; ++j)
        for (int i = 2; i <= s.NI - 3; ++i)
            sum += s.zc(i, j) / s.Jc(i, j);
    return sum;
}

// Rate of bed change of those cells from their end faces and the suspended exchange.
double InteriorBedRate(const BedLoadState& s, double porosity)
{
    double rate = 0.0;
    for (int j = 1; j <= s.NJ - 1; ++j) {
        // Bed level counts the pores too, so the transported grain volume is divided by 1 -
        // porosity: at 0.4 the bed rises 1.67 times as much. dzbSusp is already a rate of bed
        // level and is added as it is.
        rate += (s.qbxi(2, j) / s.Jf(2, j) - s.qbxi(s.NI - 2, j) / s.Jf(s.NI - 2, j))
                / (1.0 - porosity);
        for (int i = 2; i <= s.NI - 3; ++i)
            rate += s.dzbSusp(i, j) / s.Jc(i, j);
    }
    return rate;
}

TEST(BedLoadSediment, RigidUpstreamRowsErodeBelowThemAndTheBedBudgetCloses)
{
    ChannelSpec spec;
    spec.flag = [](int i, int) { return i <= 2 ? 0 : 1; };
    BedCase c(spec);
    BedOnForTheLastHalfHour(c);
    const ResultFile::Block b = LastBlock(c);
    // The scour below the rigid rows is deepest at their edge and dies out downstream; the
    // rigid node line at the edge shows the scour of the cells beside it.
    for (int j = 2; j <= NJ - 1; ++j) {
        for (int i = 2; i <= 4; ++i)
            EXPECT_LT(Dzb(b, i, j), 0.0) << i << " " << j;
        for (int i = 3; i <= NI - 3; ++i)
            EXPECT_GE(std::fabs(Dzb(b, i, j)), std::fabs(Dzb(b, i + 1, j))) << i << " " << j;
    }

    // With the bed starting at hour 0, sediment moves from step 1. The state is prepared from the
    // input files, not from the run above.
    c.setLine(8, "0.0");
    BedLoadRunData run;
    std::ostringstream log, console;
    veks::bedsolve::PrepareBedLoadRun(run, veks::engines::ReadEngineSettings(c.path("bedsolve.set")),
                                      c.dir().string(), log, console);
    BedLoadState& s = run.s;
    double previousRate = 0.0;
    for (s.KSTEP = 1; s.KSTEP <= 600; ++s.KSTEP) {
        const double before = InteriorBed(s);
        veks::bedsolve::AdvanceBedLoadStep(s, run.p, run.hq, true, console);
        // Read after the advance, unlike the flow in a water budget, because the step computes the
        // bed-load and suspended rates that it then applies.
        const double rate = InteriorBedRate(s, run.p.porosity);
        const double weighted = s.KSTEP == 1 ? rate : 1.5 * rate - 0.5 * previousRate;
        // The absolute term keeps a margin when the bed sum is near zero.
        ASSERT_NEAR(InteriorBed(s) - before, run.p.dt * weighted, 1e-12 * std::fabs(before) + 1e-12)
            << "step " << s.KSTEP;
        previousRate = rate;
    }
}

TEST(BedLoadSediment, ARigidBedNeverErodes)
{
    ChannelSpec spec;
    spec.flag = [](int, int) { return 0; };
    BedCase c(spec);
    BedOnForTheLastHalfHour(c);
    const ResultFile::Block b = LastBlock(c);
    // Deposition on rigid nodes is allowed, so only a loss fails.
    for (int i = 1; i <= NI; ++i)
        for (int j = 1; j <= NJ; ++j)
            EXPECT_GE(Dzb(b, i, j), 0.0) << i << " " << j;
}

struct OutletCase {
    double raise;  // downstream level above normal [m]
    int from;      // first row where the bed must move that way
    friend void PrintTo(const OutletCase& c, std::ostream* os) { *os << "outlet " << c.raise; }
};

class BedLoadOutlet : public ::testing::TestWithParam<OutletCase> {};

TEST_P(BedLoadOutlet, BackwaterDepositsAndDrawdownErodes)
{
    BedCase c;
    const double level = c.normalLevel(40.0) + GetParam().raise;
    c.setHydrograph({{level, 40.0}}, 3600);
    BedOnForTheLastHalfHour(c);
    const ResultFile::Block b = LastBlock(c);
    for (int i = GetParam().from; i <= NI - 2; ++i) {
        for (int j = 2; j <= NJ - 1; ++j) {
            if (GetParam().raise > 0.0)
                EXPECT_GE(Dzb(b, i, j), 0.0) << i << " " << j;
            else
                EXPECT_LE(Dzb(b, i, j), 0.0) << i << " " << j;
        }
    }
    // The node checks above also pass with no change at all, so the sum along the centre line
    // proves that the bed moved. Drawdown flips the sign: a sum of -0.003 counts as 0.003 against
    // 0.001.
    double sum = 0.0;
    for (int i = GetParam().from; i <= NI - 2; ++i)
        sum += Dzb(b, i, 6);
    EXPECT_GT(GetParam().raise > 0.0 ? sum : -sum, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Levels, BedLoadOutlet,
                         ::testing::Values(OutletCase{0.5, 27}, OutletCase{-0.25, 35}));

class BedLoadSymmetry : public ::testing::TestWithParam<const char*> {};

TEST_P(BedLoadSymmetry, DepthAndBedAreMirrorSymmetricAcrossTheChannel)
{
    ChannelSpec spec;
    spec.flag = [](int i, int) { return i <= 2 ? 0 : 1; };
    BedCase c(spec);
    BedOnForTheLastHalfHour(c, GetParam());
    const ResultFile::Block b = LastBlock(c);
    for (int i = 1; i <= NI; ++i) {
        // Nodes pair as 1 with 11 up to 5 with 7, and the centre node 6 is its own mirror.
        for (int j = 1; j <= NJ / 2; ++j) {
            EXPECT_NEAR(At(b, NJ, i, j, 4), At(b, NJ, i, NJ + 1 - j, 4), 1e-4) << i << " " << j;
            EXPECT_NEAR(Dzb(b, i, j), Dzb(b, i, NJ + 1 - j), 1e-4) << i << " " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grains, BedLoadSymmetry, ::testing::Values("0.002", "0.0002"));

}  // namespace
