#include "MixCase.h"

#include "ThreadFloor.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Everything a run leaves: its status, its console and the bytes of every file of its folder
// but mixsolve.set, which names the folder, and the restart pair, whose stamp counts the
// restart writes of the process.
struct Outcome {
    int status = -1;
    std::string console;
    std::map<std::string, std::string> files;
};

// A channel of 121 x 41 nodes with a bar beside its left bank, the bed moving with bed and
// suspended load from the start, 20 s on the given number of threads with the flow
// time step dt [s].
Outcome RunOnThreads(int threads, const std::string& dt)
{
    ChannelSpec spec;
    spec.ni = 121;
    spec.nj = 41;
    spec.dx = 5.0;
    spec.dy = 2.0;
    spec.q = 60.0;
    spec.bump = [](int i, int j) {
        const double di = (i - 60) / 12.0, dj = (j - 35) / 4.0;
        return 0.3 * std::exp(-di * di - dj * dj);
    };
    MixCase c(spec);
    c.setLine(2, "2");
    c.setLine(5, "0.0");
    c.setLine(6, "20.0");
    c.setLine(7, dt);
    c.setLine(8, "10.0");
    c.setLine(9, "10.0");
    c.setLine(12, "0.0003");
    c.setLine(17, "2");
    omp_set_num_threads(threads);
    Outcome o;
    o.status = c.run(&o.console);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(c.dir())) {
        const std::string name = entry.path().lexically_relative(c.dir()).string();
        if (entry.is_regular_file() && name != "mixsolve.set" && name != "Flow.prn"
            && name != "Sediment.prn")
            o.files[name] = c.read(name);
    }
    return o;
}

// A stable step, and one far past the wave speed.
TEST(MixsolveThreads, ResultsAndMessagesAreThoseOfOneThreadByteForByte)
{
    const veks::engines::test::SmallThreadFloor floor;
    for (const char* dt : {"0.2", "4.0"}) {
        SCOPED_TRACE(dt);
        const Outcome one = RunOnThreads(1, dt);
        ASSERT_FALSE(one.files.empty());
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            const Outcome many = RunOnThreads(threads, dt);
            EXPECT_EQ(many.status, one.status);
            EXPECT_TRUE(many.console == one.console);
            ASSERT_EQ(many.files.size(), one.files.size());
            for (const auto& [name, bytes] : one.files)
                EXPECT_TRUE(many.files.at(name) == bytes) << name;
        }
    }
}

}  // namespace
