/*
 * Drives a RunMonitor through the steps of a still-water run and checks what it prints and what it
 * writes to the check point file. Monitor fills the state, computes the grid metrics, calls
 * MonitorRun once per step from step 0 and returns both outputs as text. The processor times come
 * from a fixed function, so that the printed times can be compared exactly.
 */
#include "CaseFolder.h"
#include "GridMetrics.h"
#include "LineFile.h"
#include "RunMonitor.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace veks::solver;

namespace {

// Replaces the measured times: 60 s and 30 s print as 1.000 min and 0.500 min, together 1.500 min.
bool FixedTimes(ProcessTimes& t)
{
    t.user = 60.0;
    t.system = 30.0;
    return true;
}

struct Monitored {
    std::string console;
    std::vector<std::string> chk;
};

// Still water on a 4 x 4 rectangular grid, steps 0..last with the given step and interval.
Monitored Monitor(SolverParams p, int last)
{
    SolverState s;
    s.allocate(4, 4);
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            s.x[s.node(i, j)] = 10.0 * i;
            s.y[s.node(i, j)] = 5.0 * j;
            s.h[s.cell(i, j)] = 0.5;
        }
    }
    // The metrics need the node coordinates, so this comes after the loop that sets them.
    ComputeGridMetrics(s);
    CaseFolder c;
    veks::engines::LineFile chk(c.path("Case.chk.out"));
    RunMonitor monitor(&FixedTimes);
    std::ostringstream console;
    for (int it = 0; it <= last; ++it) {
        s.it = it;
        s.time = p.dt * it;
        monitor.MonitorRun(s, p, chk, console);
    }
    // Closed before it is read back, so that the rows do not depend on what is still buffered.
    chk.close();
    return {console.str(), c.lines("Case.chk.out")};
}

TEST(RunMonitor, ClampsCheckPointsAndWritesOneRowPerInterval)
{
    SolverParams p;
    p.dt = 1.0;
    p.nt = 10;
    p.dt_mon_s = 2.5;  // two steps, truncated
    p.hst = 0.01;
    p.n_chk = 2;
    // Points outside the 4 x 4 grid move to its nearest node: (0, 0) becomes (1, 1) and (99, 3)
    // becomes (4, 3).
    p.chk_i[1] = 0;
    p.chk_j[1] = 0;
    p.chk_i[2] = 99;
    p.chk_j[2] = 3;
    const Monitored m = Monitor(p, 5);
    ASSERT_EQ(m.chk.size(), 3u);  // head, steps 2 and 4
    EXPECT_EQ(m.chk[0], ",t,u,v,h,zb,vo,u,v,h,zb,vo");
    EXPECT_EQ(Fields(m.chk[1])[1], "2.0000");
    EXPECT_EQ(Fields(m.chk[2])[1], "4.0000");
    EXPECT_EQ(Fields(m.chk[1]).size(), 1u + 1u + 10u);  // the leading comma opens an empty field
    EXPECT_NE(m.console.find("\n    1    1    0.0000"), std::string::npos) << m.console;
    EXPECT_NE(m.console.find("\n    4    3    0.0000"), std::string::npos);
    // Step 0 reports on the console but adds no row to the file. The time in brackets is that of
    // the whole run, 10 steps of 1 s = 0.17 min.
    EXPECT_NE(m.console.find("After      0.00min(      0.17min)         0steps\n"),
              std::string::npos);
    EXPECT_EQ(m.console.find("After      0.05min"), std::string::npos);  // step 3 is silent
    // Still water: both speeds are raised to 0.01, so the greatest speed is sqrt(2) 0.01.
    EXPECT_NE(m.console.find("   Max Flow Piont          :    3    3     0.014"),
              std::string::npos);
    EXPECT_NE(m.console.find("   cpu_time(     1.500)min=user_time(     1.000)min+"
                             "system_time(     0.500)min\n"),
              std::string::npos)
        << m.console;
}

TEST(RunMonitor, WithoutCheckPointsTheFileHoldsOnlyItsHead)
{
    SolverParams p;
    p.dt = 0.7;
    p.nt = 3000;
    p.dt_mon_s = 900.0;  // 1285 steps
    p.hst = 0.01;
    // 900 / 0.7 = 1285.7 is truncated, so the last step of this run is the first one after step 0
    // that reports.
    const Monitored m = Monitor(p, 1285);
    EXPECT_EQ(m.chk, std::vector<std::string>{",t"});
    EXPECT_NE(m.console.find("      1285steps\n"), std::string::npos);
    EXPECT_EQ(m.console.find("      1284steps\n"), std::string::npos);
}

}  // namespace
