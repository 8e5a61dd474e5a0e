/*
 * Checks how a discharge table is turned into solver steps: steps per row, the cut of a run that
 * outlasts the table, the extra row at its end and the reset of the row counters. Each case builds
 * its table as text lines, reads it into a Hydrograph and compares the result with the figures in
 * HydroCase.
 */
#include "HydrographReader.h"
#include "InputError.h"
#include "ItemReader.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace veks::solver;
using veks::engines::ItemReader;

namespace {

struct HydroCase {
    const char* name;
    int rows;
    int interval;
    double dt;
    int nt;
    // Whole steps in one interval, with the rest dropped: 3600 / 7 gives 514.
    int stepsPerRow;
    int ntAfter;
    // Also true when the run is exactly as long as the table: 3 * 3600 = 10800 steps prints the
    // message though nt does not change.
    bool cutMessage;
};

class HydrographSteps : public ::testing::TestWithParam<HydroCase> {};

TEST_P(HydrographSteps, DeriveStepsPerRowAndCutTheRun)
{
    const HydroCase& c = GetParam();
    std::vector<std::string> lines = {std::to_string(c.rows) + ", " + std::to_string(c.interval)
                                          + ",",
                                      "  H,  Q,"};
    for (int k = 1; k <= c.rows; ++k)
        lines.push_back(std::to_string(k) + ".5, " + std::to_string(10 * k) + ".0,");
    ItemReader file("HQ.dat", lines);
    Hydrograph hq;
    SolverState s;
    // Odd starting values, so that the checks for 1 and 0 below prove the reader sets both
    // counters.
    s.hq_row = 7;
    s.hq_step = 7;
    SolverParams p;
    p.dt = c.dt;
    p.nt = c.nt;
    std::ostringstream console;
    ReadHydrograph(file, hq, s, p, console);
    EXPECT_EQ(hq.hq_nstep, c.stepsPerRow);
    EXPECT_EQ(p.nt, c.ntAfter);
    EXPECT_EQ(s.hq_row, 1);
    EXPECT_EQ(s.hq_step, 0);
    // The row behind the last one repeats it, which gives interpolation in the last interval a
    // second row to work with.
    EXPECT_EQ(hq.hq_level[c.rows + 1], hq.hq_level[c.rows]);
    EXPECT_EQ(hq.hq_flow[c.rows + 1], 10.0 * c.rows);
    EXPECT_EQ(console.str().find("計算終了時間がハイドロよりも長いのでハイドロに合わせた")
                  != std::string::npos,
              c.cutMessage)
        << console.str();
    EXPECT_NE(console.str().find("    1         1.5000        10.0000\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HydrographSteps,
    ::testing::Values(HydroCase{"HalfSecond", 3, 3600, 0.5, 1000, 7200, 1000, false},
                      HydroCase{"SevenSeconds", 3, 3600, 7.0, 1000, 514, 1000, false},
                      HydroCase{"ShorterThanRun", 3, 3600, 1.0, 18000, 3600, 10800, true},
                      HydroCase{"AsLongAsRun", 3, 3600, 1.0, 10800, 3600, 10800, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HydrographReader, IntervalWithPointIsAnInputError)
{
    // The interval must be an integer, so 3600.0 is refused. The other lines are valid and cannot
    // be the cause.
    ItemReader file("HQ.dat", {"3, 3600.0,", "H, Q,", "1, 2,", "1, 2,", "1, 2,"});
    Hydrograph hq;
    SolverState s;
    SolverParams p;
    p.dt = 1.0;
    std::ostringstream console;
    EXPECT_THROW(ReadHydrograph(file, hq, s, p, console), veks::engines::InputError);
}

}  // namespace
