/*
 * Checks the state a run starts from, either computed from the hydrograph or read back from a full
 * state file. The uniform flow depth is tested by itself first, since the cold start falls back on
 * it when the outlet level lies below the bed. Channel builds the small sloping channel shared by
 * the other cases, and SetInitialState chooses the path by icont. The restart case writes two
 * states, reads them back and then shortens the file at chosen places.
 */
#include "CaseFolder.h"
#include "GridMetrics.h"
#include "InitialState.h"
#include "InputError.h"
#include "LineFile.h"
#include "UniformFlowDepth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace veks::solver;

namespace {

// Without discharge or without width there is nothing to solve, and the depth passed in must come
// back unchanged.
TEST(UniformFlowDepth, KeepsTheDepthWhenItCannotSolve)
{
    double depth = 2.0;
    SolveUniformFlowDepth(depth, 0.0, 0.03, 0.001, 20.0);
    EXPECT_EQ(depth, 2.0);
    SolveUniformFlowDepth(depth, 10.0, 0.03, 0.001, 0.0);
    EXPECT_EQ(depth, 2.0);
    // The depth passed in is the upper end of the search. At 0.1 m this section carries about 0.45
    // m3/s, so no solution lies below it.
    depth = 0.1;  // too shallow to carry 10 m3/s
    SolveUniformFlowDepth(depth, 10.0, 0.03, 0.001, 20.0);
    EXPECT_EQ(depth, 0.1);
}

TEST(UniformFlowDepth, FindsTheManningDepth)
{
    // Starts well above the answer, which is about 0.639 m.
    double depth = 5.0;
    SolveUniformFlowDepth(depth, 10.0, 0.03, 0.001, 20.0);
    // Wide rectangle: n Q / sqrt(I) = B h^(5/3); single-precision bisection.
    const double expected = std::pow(0.03 * 10.0 / std::sqrt(0.001) / 20.0, 0.6);
    EXPECT_NEAR(depth, expected, 1e-5);
    EXPECT_LE(depth, 5.0);
}

// A channel of 4 x 2 cells, each 10 by 5, with a bed slope of 0.001 equal to p.slope. It
// overwrites the hydrograph and some parameters on each call but leaves icont alone.
SolverState Channel(SolverParams& p, Hydrograph& hq)
{
    SolverState s;
    s.allocate(5, 3);
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 3; ++j) {
            s.x[s.node(i, j)] = 10.0 * (i - 1);
            s.y[s.node(i, j)] = 5.0 * (j - 1);
            s.z[s.node(i, j)] = 1.0 - 0.01 * (i - 1);
        }
    }
    for (int i = 1; i <= 5; ++i) {
        for (int j = 0; j <= 3; ++j) {
            // Column 5 lies past the last real cell and repeats the bed of column 4, 0.965.
            const int ic = std::min(i, 4);
            s.zb[s.cell(i, j)] = 1.0 - 0.01 * (ic - 0.5);
            s.zb0[s.cell(i, j)] = s.zb[s.cell(i, j)];
            s.n[s.cell(i, j)] = 0.03;
        }
    }
    // Needs the node coordinates, so it must follow the loop that sets them.
    ComputeGridMetrics(s);
    p.slope = 0.001;
    p.hst = 0.01;
    p.dt = 1.0;
    hq.n_hq = 1;
    hq.hq_level[1] = 2.0;
    hq.hq_flow[1] = 5.0;
    return s;
}

TEST(ColdStart, WaterLevelRisesUpstreamAndCarriesTheInflow)
{
    SolverParams p;
    Hydrograph hq;
    SolverState s = Channel(p, hq);
    std::ostringstream console;
    SetInitialState(s, p, hq, "", console);
    EXPECT_EQ(hq.hq_level[1], 2.0);  // the level lies above the bed: it stays
    for (int i = 1; i <= 4; ++i) {
        // WL(i) = 2.0 + I * 10 (4 - i); the bed falls by the same slope.
        EXPECT_NEAR(s.h[s.cell(i, 1)] + s.zb[s.cell(i, 1)], 2.0 + 0.01 * (4 - i), 1e-12);
    }
    EXPECT_EQ(s.q_in, 5.0);
    for (int i = 1; i <= 5; ++i) {
        double Q = 0.0;
        // Dividing by J turns the stored flux into discharge. The two faces across the channel
        // must add up to the inflow in every column, the last one included.
        for (int j = 1; j <= 2; ++j)
            Q += s.qxi[s.face(i, j)] / s.J[s.node(i, j)];
        EXPECT_NEAR(Q, 5.0, 5e-4) << i;
        EXPECT_EQ(s.qxi_new[s.face(i, 1)], s.qxi[s.face(i, 1)]);
    }
    EXPECT_NE(console.str().find("下流端水位(m)\n    5    1"), std::string::npos);
    EXPECT_NE(console.str().find("\nq=       5.0\n"), std::string::npos);
}

TEST(ColdStart, LevelBelowTheBedIsReplacedByTheManningDepth)
{
    SolverParams p;
    Hydrograph hq;
    SolverState s = Channel(p, hq);
    // Below the bed of 0.965, so the level is replaced in the hydrograph itself: 0.965 + 0.639 =
    // 1.604.
    hq.hq_level[1] = 0.0;
    std::ostringstream console;
    SetInitialState(s, p, hq, "", console);
    const double zmin = s.zb[s.cell(5, 1)];
    const double depth = std::pow(0.03 * 5.0 / 10.0 / std::sqrt(0.001), 0.6);
    EXPECT_NEAR(hq.hq_level[1], zmin + depth, 1e-6);
}

TEST(FullState, RestartReadsBackExactlyTheLastState)
{
    SolverParams p;
    Hydrograph hq;
    SolverState s = Channel(p, hq);
    std::ostringstream console;
    SetInitialState(s, p, hq, "", console);
    // Fills the velocities from the fluxes before the state is written, so that U has real values
    // to compare after the restart.
    ComputeContravariantVelocity(s);
    CaseFolder c;
    veks::engines::LineFile full(c.path("Case.full.out"));
    WriteFullState(full, s, p);
    // Kept before the fields change: the shortened files below must lead back to exactly this
    // state at time 0.
    const SolverState first = s;
    for (Field* a : {&s.h, &s.c, &s.qbxi})
        for (double& v : *a)
            v = v / 3.0 + 0.1;  // values with all their digits
    s.time = 60.0;
    WriteFullState(full, s, p);
    // Closing writes out what is still buffered; the file is read by name right after.
    full.close();

    SolverState r = Channel(p, hq);
    // Makes SetInitialState read the file and not compute a cold start. It stays set for the
    // remaining calls in this test.
    p.icont = 1;
    SetInitialState(r, p, hq, c.path("Case.full.out"), console);
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const std::size_t k = s.idx(i, j);
            EXPECT_EQ(r.h[k], s.h[k]);
            // Both time levels must hold the restored depth, though the file is compared with h
            // alone.
            EXPECT_EQ(r.h_new[k], s.h[k]);
            EXPECT_EQ(r.c[k], s.c[k]);
            EXPECT_EQ(r.qbxi[k], s.qbxi[k]);
            EXPECT_EQ(r.qxi_new[k], s.qxi[k]);
            EXPECT_EQ(r.U[k], s.U[k]);
        }
    }
    EXPECT_NE(console.str().find(" - 0.0\n - 60.0\n"), std::string::npos);

    // A run killed while writing: the file ends inside the last state, at a line end or
    // inside a line. The run continues from the state before and says so.
    std::ifstream in(c.path("Case.full.out"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search starts before the final line break, so this is where the last line begins.
    const std::size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
    // The first cut drops the whole last line and the second leaves its first four characters. The
    // third removes the last three bytes, where what remains can still look like a number, so the
    // missing line end has to give it away.
    for (const std::size_t cut : {lastLine, lastLine + 4, whole.size() - 3}) {
        // The unnamed stream closes at the end of the statement, so the shortened file is complete
        // on disk before it is read.
        std::ofstream(c.path("Case.full.out"), std::ios::binary | std::ios::trunc)
            << whole.substr(0, cut);
        SolverState cutRun = Channel(p, hq);
        std::ostringstream said;
        SetInitialState(cutRun, p, hq, c.path("Case.full.out"), said);
        EXPECT_NE(said.str().find("(continued from) = 0.0\n"), std::string::npos) << cut;
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; j <= 3; ++j) {
                EXPECT_EQ(cutRun.h[s.idx(i, j)], first.h[s.idx(i, j)]) << cut;
                EXPECT_EQ(cutRun.c[s.idx(i, j)], first.c[s.idx(i, j)]) << cut;
            }
        }
    }
    // No complete state, or a file written for another grid: refused, naming the file.
    const std::size_t secondState = whole.find("\n 60.0") + 1;
    for (const std::size_t cut : {secondState - 200, secondState - 7}) {
        std::ofstream(c.path("Case.full.out"), std::ios::binary | std::ios::trunc)
            << whole.substr(0, cut);
        try {
            SetInitialState(r, p, hq, c.path("Case.full.out"), console);
            // Reached just when no exception came, which is the failure here.
            ADD_FAILURE() << cut;
        } catch (const veks::engines::InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path("Case.full.out")), std::string::npos);
        }
    }
    // The header names 4 x 3 nodes while the state has 5 x 3.
    c.writeLines("Case.full.out", {" 4 3", " 1.0", " 0.01"});
    EXPECT_THROW(SetInitialState(r, p, hq, c.path("Case.full.out"), console),
                 veks::engines::InputError);
}

}  // namespace
