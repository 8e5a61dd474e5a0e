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

// A bend of 121 x 41 nodes with a bar on its inner bank, fine sand moving from the start,
// two minutes of flow on the given number of threads with the time step dt [s].
Outcome RunOnThreads(int threads, const std::string& dt)
{
    ChannelSpec spec;
    spec.ni = 121;
    spec.nj = 41;
    spec.dx = 5.0;
    spec.dy = 2.0;
    spec.place = [](int i, int j, double& x, double& y) {
        const double a = (i - 1) * 5.0 / 300.0;
        const double r = 300.0 + 80.0 - (j - 1) * 2.0;
        x = r * std::sin(a);
        y = 300.0 - r * std::cos(a);
    };
    spec.bump = [](int i, int j) {
        const double di = (i - 60) / 12.0, dj = (j - 35) / 4.0;
        return 0.3 * std::exp(-di * di - dj * dj);
    };
    BedCase c(spec);
    c.setHydrograph({{c.normalLevel(30.0), 30.0}}, 3600);
    c.setLine(3, "1");
    c.setLine(4, dt);
    c.setLine(5, "0.03");
    c.setLine(7, "36.0");
    c.setLine(8, "0.0");
    c.setLine(20, "0.0003");
    omp_set_num_threads(threads);
    Outcome o;
    o.status = c.run(&o.console);
    for (auto [name, bytes] : {std::pair{"Case.out", &o.result}, {"Case.con.out", &o.continuation}})
        *bytes = c.exists(name) ? c.read(name) : "";
    return o;
}

// A stable step that completes, and one far past the wave speed that ends in the abort.
TEST(BedLoadThreads, ResultsAndAbortMessagesAreThoseOfOneThreadByteForByte)
{
    const veks::engines::test::SmallThreadFloor floor;
    for (const auto& [dt, status] : {std::pair{"0.25", kRunComplete}, std::pair{"3.0", kRunAborted}}) {
        SCOPED_TRACE(dt);
        const Outcome one = RunOnThreads(1, dt);
        ASSERT_EQ(one.status, status) << one.console.substr(0, 2000);
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            const Outcome many = RunOnThreads(threads, dt);
            EXPECT_EQ(many.status, one.status);
            EXPECT_TRUE(many.console == one.console);
            EXPECT_TRUE(many.result == one.result);
            EXPECT_TRUE(many.continuation == one.continuation);
        }
    }
}

}  // namespace
