/*
 * Steps the bed-load engine directly and checks that its stored water changes by what flows
 * through its end faces, then runs the whole engine and checks the end result. Both budget tests
 * follow one order: read the face flow, advance one step, and book the weighted inflow. The
 * parameterised test runs only the whole engine, at three time steps, and reads the lateral
 * velocity from its result blocks.
 */
#include "BedCase.h"

#include "BedLoadMain.h"
#include "BedLoadRun.h"
#include "EngineLog.h"
#include "EngineSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

using veks::bedsolve::AdvanceBedLoadStep;
using veks::bedsolve::BedLoadRunData;
using veks::bedsolve::BedLoadState;
using veks::engines::kRunComplete;

namespace {

// Reads the case from its files, so edits through setHydrograph and setLine must come before this
// call. The log and console text is dropped on return.
BedLoadRunData Prepare(const BedCase& c)
{
    BedLoadRunData run;
    std::ostringstream log, console;
    veks::bedsolve::PrepareBedLoadRun(
        run, veks::engines::ReadEngineSettings(c.path("bedsolve.set")), c.dir().string(), log,
        console);
    return run;
}

// Water of the cells i = 2..NI-2 in grid units (depth / cell Jacobian).
double InteriorWater(const BedLoadState& s, const veks::bedsolve::Field& h)
{
    double sum = 0.0;
    for (int j = 1; j <= s.NJ - 1; ++j)
        for (int i = 2; i <= s.NI - 2; ++i)
            sum += h(i, j) / s.Jc(i, j);
    return sum;
}

// Net inflow through the faces i = 2 and NI-1 in grid units.
double NetInflow(const BedLoadState& s)
{
    // Cells 2 to NI-2 lie between faces 2 and NI-1, so the flows through the faces between them
    // cancel and only these two ends count. The range must stay matched to that of InteriorWater.
    double sum = 0.0;
    for (int j = 1; j <= s.NJ - 1; ++j)
        sum += s.Qxi(2, j) / s.Jf(2, j) - s.Qxi(s.NI - 1, j) / s.Jf(s.NI - 1, j);
    return sum;
}

TEST(BedLoadPhysics, RisingFloodClosesItsWaterBudgetAndSettlesToTheNewNormalFlow)
{
    BedCase c;
    c.setHydrograph({{c.normalLevel(20.0), 20.0}, {c.normalLevel(40.0), 40.0}}, 3600);
    c.setLine(5, "3.0");
    BedLoadRunData run = Prepare(c);
    BedLoadState& s = run.s;
    double previousInflow = 0.0;
    for (s.KSTEP = 1; s.KSTEP <= 2400; ++s.KSTEP) {
        const double before = InteriorWater(s, s.h);
        // Read before the advance, since the step moves water with the flow it starts from.
        const double inflow = NetInflow(s);
        // The step extrapolates from the flows of two steps, and the first, having no predecessor,
        // takes its own flow alone. With 2.0 before and 2.2 now, the weighted inflow is 3.3 - 1.0
        // = 2.3.
        const double weighted = s.KSTEP == 1 ? inflow : 1.5 * inflow - 0.5 * previousInflow;
        AdvanceBedLoadStep(s, run.p, run.hq, false, std::cout);
        const double after = InteriorWater(s, s.h);
        ASSERT_NEAR(after - before, run.p.dt * weighted, 1e-9 * std::fabs(before))
            << "step " << s.KSTEP;
        previousInflow = inflow;
    }

    // This run starts afresh from the case files and does not continue the state stepped above.
    ASSERT_EQ(c.run(), kRunComplete);
    const ResultFile r = c.result();
    const ResultFile::Block& last = r.blocks.back();
    ASSERT_EQ(last.time, 10800.0);
    const double hn = c.normalDepth(40.0);
    for (int i = 3; i <= 38; ++i)
        for (int j = 1; j <= 11; ++j)
            EXPECT_NEAR(At(last, 11, i, j, 4), hn, 0.01 * hn) << i << " " << j;
}

// The sample project's grid and flood under the engine's own parameter template: two hours
// in steps of 0.5 s with the bed moving from the start, the hydrograph's hour and its last
// row after it. The floodplain by the outlet falls dry on the falling limb, and the slow water
// there over 2 mm sand makes the suspended exchange stiff.
TEST(BedLoadPhysics, TheSampleFloodRunsToItsEndAndClosesItsWaterBudget)
{
    EngineCaseFolder c("bedsolve-sample");
    const std::filesystem::path sample =
        std::filesystem::path(VEKS_SOURCE_DIR) / "data" / "sample" / "Sample.file";
    std::filesystem::copy_file(sample / "calcdata.txt", c.dir() / "calcdata.txt");
    std::filesystem::copy_file(sample / "Case1" / "HQ.dat", c.dir() / "HQ.dat");
    std::filesystem::copy_file(std::filesystem::path(VEKS_BIN_DIR) / "Solver/en/bedsolve/Case.dat",
                               c.dir() / "Case.dat");
    // The paths carry no keys, so their order tells them apart: parameters, grid, hydrograph,
    // result, log.
    c.write("bedsolve.set", "------sample------\r\n\"" + c.path("Case.dat") + "\"\r\n\""
                                + c.path("calcdata.txt") + "\"\r\n\"" + c.path("HQ.dat")
                                + "\"\r\n\"" + c.path("Case.out") + "\"\r\n\""
                                + c.path("Solver.log") + "\"\r\n");
    BedLoadRunData run;
    std::ostringstream log, console;
    veks::bedsolve::PrepareBedLoadRun(
        run, veks::engines::ReadEngineSettings(c.path("bedsolve.set")), c.dir().string(), log,
        console);
    BedLoadState& s = run.s;
    ASSERT_EQ(run.p.KEND, 14400);
    const double start = InteriorWater(s, s.h);
    double booked = 0.0, inflow = 0.0, previous = 0.0;
    for (s.KSTEP = 1; s.KSTEP <= run.p.KEND; ++s.KSTEP) {
        const double net = NetInflow(s);
        booked += run.p.dt * (s.KSTEP == 1 ? net : 1.5 * net - 0.5 * previous);
        previous = net;
        // The gross inflow only scales the tolerance below. On a flood that rises and falls the
        // net sum can come close to zero, which would leave no usable margin.
        for (int j = 1; j <= s.NJ - 1; ++j)
            inflow += run.p.dt * s.Qxi(2, j) / s.Jf(2, j);
        AdvanceBedLoadStep(s, run.p, run.hq, true, console);
        const std::optional<std::string> unusable = veks::bedsolve::FindUnusableState(s);
        ASSERT_FALSE(unusable) << *unusable;
    }
    EXPECT_NEAR(InteriorWater(s, s.h) - start, booked, 0.01 * inflow);

    // The engine itself takes the same steps to the end.
    std::ostringstream quiet;
    ASSERT_EQ(veks::bedsolve::BedLoadMain(c.dir().string(), quiet), kRunComplete);
    EXPECT_EQ(c.result().blocks.back().time, 7200.0);
}

struct BumpCase {
    double courant;  // sqrt(g h) dt / dy
    friend void PrintTo(const BumpCase& c, std::ostream* os) { *os << "courant " << c.courant; }
};

class BedLoadBump : public ::testing::TestWithParam<BumpCase> {};

// A small bank-side bump in deep slow flow seeds lateral waves; they must not grow.
TEST_P(BedLoadBump, LateralWavesFromABumpDoNotGrow)
{
    ChannelSpec spec;
    spec.ni = 60;
    spec.nj = 21;
    spec.dx = 10.0;
    spec.dy = 2.0;
    spec.slope = 1e-4;
    spec.n = 0.02;
    spec.bump = [](int i, int j) { return (i == 30 || i == 31) && (j == 1 || j == 2) ? 0.03 : 0.0; };
    BedCase c(spec);
    const double hn = c.normalDepth(120.0);
    c.setHydrograph({{c.normalLevel(120.0), 120.0}}, 3600);
    // The time step follows from the wanted Courant number: at a depth of 5 m the wave speed is
    // sqrt(9.8 * 5) = 7 m/s, and 0.3 * 2 / 7 gives about 0.086 s.
    const double dt = GetParam().courant * spec.dy / std::sqrt(9.8 * hn);
    char value[32];
    std::snprintf(value, sizeof value, "%.6f", dt);
    c.setLine(4, value);
    // The length is in hours. 2000 steps with output every 100 give some 20 blocks after the one
    // at the start, so the count below tolerates an interval lost to rounding the values as text.
    std::snprintf(value, sizeof value, "%.8f", 2000 * dt / 3600.0);
    c.setLine(5, value);
    std::snprintf(value, sizeof value, "%.6f", 100 * dt);
    c.setLine(7, value);
    c.setLine(15, "0.01");
    ASSERT_EQ(c.run(), kRunComplete);

    const ResultFile r = c.result();
    ASSERT_GE(r.blocks.size(), 20u);
    auto maxV = [&](std::size_t from, std::size_t to) {
        double worst = 0.0;
        for (std::size_t b = from; b < to; ++b)
            for (int i = 1; i <= spec.ni; ++i)
                for (int j = 1; j <= spec.nj; ++j) {
                    const double v = At(r.blocks[b], spec.nj, i, j, 3);
                    // std::max keeps worst when v is NaN, so without this check a blown-up run
                    // could pass.
                    EXPECT_TRUE(std::isfinite(v));
                    worst = std::max(worst, std::fabs(v));
                }
        return worst;
    };
    // Block 0 is the start state and is left out. With 21 blocks, blocks 10 to 20 are held against
    // blocks 1 to 9, with 10 percent allowed.
    const std::size_t half = r.blocks.size() / 2;
    EXPECT_LE(maxV(half, r.blocks.size()), 1.1 * maxV(1, half));
}

INSTANTIATE_TEST_SUITE_P(Courant, BedLoadBump,
                         ::testing::Values(BumpCase{0.15}, BumpCase{0.3}, BumpCase{0.45}));

}  // namespace
