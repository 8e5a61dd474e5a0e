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

// The flow time step dt [s] of a run, how its bed moves: from bedStart [s] on, of uniform
// sand or of three classes with an exchange layer; and the nodes across the channel.
struct BedCase {
    const char* dt;
    const char* bedStart;
    bool mixed;
    int across;
};

// A channel of 121 nodes along with a bar beside its left bank (where it is wide enough), the
// bed moving with bed and suspended load, 20 s on the given number of threads.
Outcome RunOnThreads(int threads, const BedCase& bed)
{
    ChannelSpec spec;
    spec.ni = 121;
    spec.nj = bed.across;
    spec.dx = 5.0;
    spec.dy = 2.0;
    spec.q = 60.0 * (bed.across - 1) / 40.0;
    spec.bump = [](int i, int j) {
        const double di = (i - 60) / 12.0, dj = (j - 35) / 4.0;
        return 0.3 * std::exp(-di * di - dj * dj);
    };
    MixCase c(spec);
    c.setLine(2, "2");
    c.setLine(5, bed.bedStart);
    c.setLine(6, "20.0");
    c.setLine(7, bed.dt);
    c.setLine(8, "10.0");
    c.setLine(9, "10.0");
    c.setLine(12, "0.0003");
    c.setLine(17, "2");
    if (bed.mixed) {
        c.setLine(16, "2");
        c.write("grains.txt",
                ThreeClassGrainFile((spec.ni - 1) * spec.dx, (spec.nj - 1) * spec.dy));
        c.setAttached({"grains.txt"});
    }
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

// A stable step, one far past the wave speed, a bed of mixed sand that starts moving halfway
// through the run, and a channel of five node rows inside its banks, fewer than the threads,
// so that a thread has the first and the last of them, or none.
TEST(MixsolveThreads, ResultsAndMessagesAreThoseOfOneThreadByteForByte)
{
    // Both grids run on 8 threads, the narrow one with some 70 array elements a thread:
    // mixsolve gives each twice the floor.
    const veks::engines::test::SmallThreadFloor floor(25);
    const BedCase cases[] = {{"0.2", "0.0", false, 41},
                             {"4.0", "0.0", false, 41},
                             {"0.2", "10.0", true, 41},
                             {"0.2", "0.0", false, 6}};
    for (const BedCase& bed : cases) {
        SCOPED_TRACE(std::string(bed.dt) + " " + bed.bedStart + (bed.mixed ? " mixed" : "")
                     + " " + std::to_string(bed.across));
        const Outcome one = RunOnThreads(1, bed);
        ASSERT_FALSE(one.files.empty());
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            const Outcome many = RunOnThreads(threads, bed);
            EXPECT_EQ(many.status, one.status);
            EXPECT_TRUE(many.console == one.console);
            ASSERT_EQ(many.files.size(), one.files.size());
            for (const auto& [name, bytes] : one.files)
                EXPECT_TRUE(many.files.at(name) == bytes) << name;
        }
    }
}

}  // namespace
