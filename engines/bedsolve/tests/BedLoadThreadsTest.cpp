#include "BedCase.h"

#include "EngineLog.h"

#include "ThreadFloor.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>

using veks::engines::kRunAborted;
using veks::engines::kRunComplete;

namespace {

// Everything a run leaves: its status, its console and the bytes of its result files.
struct Outcome {
    int status = -1;
    std::string console, result, continuation;
};

// A bend of ni x nj nodes, 600 m long, with a bar on its inner bank, fine sand moving from the
// start.
ChannelSpec Bend(int ni, int nj)
{
    ChannelSpec spec;
    spec.ni = ni;
    spec.nj = nj;
    spec.dx = 600.0 / (ni - 1);
    spec.dy = 80.0 / (nj - 1);
    spec.place = [dx = spec.dx, dy = spec.dy](int i, int j, double& x, double& y) {
        const double a = (i - 1) * dx / 300.0;
        const double r = 300.0 + 80.0 - (j - 1) * dy;
        x = r * std::sin(a);
        y = 300.0 - r * std::cos(a);
    };
    spec.bump = [dy = spec.dy](int i, int j) {
        const double di = (i - 60) / 12.0, dj = ((j - 1) * dy - 68.0) / 8.0;
        return 0.3 * std::exp(-di * di - dj * dj);
    };
    return spec;
}

// Two minutes of flow over the bend on the given number of threads with the time step dt [s],
// the suspended-load advection scheme (1 first-order upwind, 2 the higher-order form) and the
// bed-load formula (0 Meyer-Peter and Mueller, 1 Ashida and Michiue).
Outcome RunOnThreads(const ChannelSpec& spec, int threads, const std::string& dt,
                     const std::string& suspendedScheme, const std::string& formula)
{
    BedCase c(spec);
    c.setHydrograph({{c.normalLevel(30.0), 30.0}}, 3600);
    c.setLine(3, "1");
    c.setLine(4, dt);
    c.setLine(5, "0.03");
    c.setLine(7, "36.0");
    c.setLine(8, "0.0");
    c.setLine(10, suspendedScheme);
    c.setLine(11, formula);
    c.setLine(20, "0.0003");
    omp_set_num_threads(threads);
    Outcome o;
    o.status = c.run(&o.console);
    for (auto [name, bytes] : {std::pair{"Case.out", &o.result}, {"Case.con.out", &o.continuation}})
        *bytes = c.exists(name) ? c.read(name) : "";
    return o;
}

struct ThreadCase {
    const char* name;
    int ni, nj;
    const char* dt;
    const char* suspendedScheme;
    const char* formula;
    int status;
};

// A stable step that completes, and one far past the wave speed that ends in the abort, on a
// bend of 40 cell rows; the suspended load's higher-order form, whose cells read further
// along and across; a bend of 7 rows, which 8 threads share out one row each; and a long bend
// with the other bed-load formula, whose node rows the threads take in several pieces each
// while they wait in the suspended load.
TEST(BedLoadThreads, ResultsAndAbortMessagesAreThoseOfOneThreadByteForByte)
{
    const veks::engines::test::SmallThreadFloor floor(100);
    for (const ThreadCase& t : {ThreadCase{"stable", 121, 41, "0.25", "1", "0", kRunComplete},
                                ThreadCase{"unstable", 121, 41, "3.0", "1", "0", kRunAborted},
                                ThreadCase{"higher order", 121, 41, "0.25", "2", "0", kRunComplete},
                                ThreadCase{"narrow", 121, 8, "0.25", "2", "0", kRunComplete},
                                ThreadCase{"long", 521, 9, "0.25", "2", "1", kRunComplete}}) {
        SCOPED_TRACE(t.name);
        const ChannelSpec spec = Bend(t.ni, t.nj);
        const Outcome one = RunOnThreads(spec, 1, t.dt, t.suspendedScheme, t.formula);
        ASSERT_EQ(one.status, t.status) << one.console.substr(0, 2000);
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            const Outcome many = RunOnThreads(spec, threads, t.dt, t.suspendedScheme, t.formula);
            EXPECT_EQ(many.status, one.status);
            EXPECT_TRUE(many.console == one.console);
            EXPECT_TRUE(many.result == one.result);
            EXPECT_TRUE(many.continuation == one.continuation);
        }
    }
}

}  // namespace
