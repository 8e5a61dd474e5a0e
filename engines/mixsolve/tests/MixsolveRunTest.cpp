/*
 * Checks what a user of the engine sees: texts, files, output times and status. One test starts
 * the built program through a shell; the others go through MixCase::run, some with a callback that
 * counts passes or spoils a value. The expected file head is put together here from the channel's
 * description, and BlockTimes reduces a result to its output times so that schedules can be
 * compared as plain lists.
 */
#include "MixCase.h"
#include "MixState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Runs of the whole engine: console texts, the result file's layout, the output schedule and
// the exit statuses.
namespace {

// E15.7 of v made independently of the engine's writer: 0.ddddddd E+ee.
std::string E15(double v)
{
    // Zero has no leading digit to shift, and the path below would give it an exponent of 1.
    // Negative zero, which the bed level of the first row produces, also ends here and so loses
    // its sign.
    if (v == 0.0)
        return "  0.0000000E+00";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6E", std::fabs(v));
    const std::string s = buf;  // d.ddddddE+xx
    // Moving the point one place left raises the exponent by one. For -0.025 the buffer reads
    // 2.500000E-02, the exponent becomes -1, and the field is -0.2500000E-01 padded to 15
    // characters.
    const int exponent = std::atoi(s.c_str() + 9) + 1;
    char out[32];
    std::snprintf(out, sizeof out, "%s0.%c%sE%c%02d", v < 0 ? "-" : "", s[0],
                  s.substr(2, 6).c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
    char field[32];
    std::snprintf(field, sizeof field, "%15s", out);
    return field;
}

std::vector<std::string> ExpectedHead(const MixCase& c)
{
    const ChannelSpec& s = c.spec();
    char buf[256];
    std::vector<std::string> head = {"         0.5000",
                                     "           0.00,        7200.00,         600.00,",
                                     "         0.0010"};
    std::snprintf(buf, sizeof buf, "%5d,%5d,", s.ni, s.nj);
    head.push_back(buf);
    head.push_back("    i,    j,          xg(m),          yg(m),          zg(m),      roughness,"
                   "   erodible bed,");
    for (int i = 1; i <= s.ni; ++i) {
        for (int j = 1; j <= s.nj; ++j) {
            std::snprintf(buf, sizeof buf, "%5d,%5d,", i, j);
            std::string line = buf;
            char value[32];
            // Position, bed level and roughness are rounded to four decimals before they are
            // formatted: -0.02344 becomes -0.0234 and then -0.2340000E-01.
            for (double v : {(i - 1) * s.dx, (j - 1) * s.dy, -s.slope * (i - 1) * s.dx, s.n}) {
                std::snprintf(value, sizeof value, "%.4f", v);
                line += E15(std::atof(value)) + ",";
            }
            line += "              1";
            head.push_back(line);
        }
    }
    return head;
}

TEST(MixsolveRun, ProgramInItsEnglishFolderRunsTheCaseAndWritesTheResultFile)
{
    MixCase c;
    const std::string out = c.path("console.txt");
    // The shell gives the program no terminal for input. A status of 0 from system means that the
    // program itself ended with 0.
    const std::string command = "cd '" + c.dir().string() + "' && '" + std::string(VEKS_BIN_DIR)
                                + "/mixsolve' </dev/null >'" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.read("console.txt") << c.read("Solver.log");
    const std::string console = c.read("console.txt");
    const std::string begin = " Loading initial condition .....\n\n Start! (^o^)/\n\n";
    const std::string end = " Finish! (^ｰ^)/\n\n";
    EXPECT_EQ(console.substr(0, begin.size()), begin);
    ASSERT_GE(console.size(), end.size());
    EXPECT_EQ(console.substr(console.size() - end.size()), end);
    std::size_t blocks = 0;
    for (std::size_t at = console.find("Ver.1"); at != std::string::npos;
         at = console.find("Ver.1", at + 1))
        ++blocks;
    // One fewer than the 13 result blocks checked below.
    EXPECT_EQ(blocks, 12u);
    EXPECT_FALSE(c.exists("Solver.log"));

    const std::string text = c.read("Case.out");
    std::size_t lines = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n') {
            ++lines;
            ASSERT_TRUE(k > 0 && text[k - 1] == '\r') << "line " << lines << " lacks its CR";
        }
    }
    // The head takes 5 + 440 lines and each of the 13 blocks 2 + 440, which makes 445 + 5746 =
    // 6191.
    EXPECT_EQ(lines, 6191u);
    EXPECT_EQ(text.back(), '\n');

    const ResultFile result = c.result();
    EXPECT_EQ(result.head, ExpectedHead(c));
    ASSERT_EQ(result.blocks.size(), 13u);
    for (std::size_t k = 0; k < result.blocks.size(); ++k) {
        EXPECT_EQ(result.blocks[k].time, 600.0 * k);
        char time[32];
        std::snprintf(time, sizeof time, "%15.2f", 600.0 * k);
        EXPECT_EQ(result.blocks[k].lines[0], time);
        EXPECT_EQ(result.blocks[k].lines[1], "    i,    j,         u(m/s),         v(m/s),"
                                             "           h(m),          zb(m),         dzb(m),");
        EXPECT_EQ(result.blocks[k].lines.size(), 442u);
    }
}

TEST(MixsolveRun, JapaneseFolderSpeaksJapanese)
{
    ChannelSpec spec;
    spec.language = "jp";
    MixCase c(spec);
    // Ending before the first output interval of 600 s keeps progress texts off the console, so
    // the whole output can be compared.
    c.setLine(6, "60.0");
    std::string console;
    ASSERT_EQ(c.run(&console), 0) << console;
    EXPECT_EQ(console, " 初期条件設定中・・・\n\n 計算開始! (^o^)/\n\n"
                       " 計算終了! (^ｰ^) お疲れ様でした～♪\n\n");
}

TEST(MixsolveRun, FirstBlockHoldsTheGridBedForEvenAndOddRowCounts)
{
    for (int ni : {40, 41}) {
        ChannelSpec spec;
        spec.ni = ni;
        MixCase c(spec);
        c.setLine(6, "1.0");
        ASSERT_EQ(c.run(), 0) << ni;
        const ResultFile result = c.result();
        const ResultFile::Block& first = result.blocks.front();
        for (int i = 1; i <= ni; ++i) {
            for (int j = 1; j <= spec.nj; ++j) {
                const double z = -spec.slope * (i - 1) * spec.dx;
                EXPECT_NEAR(NodeValue(first, spec.nj, i, j, 5), z, 1e-6)
                    << ni << " " << i << " " << j;
                // The bed change must be exactly zero at the start, while the checks below want
                // the water already moving.
                EXPECT_EQ(NodeValue(first, spec.nj, i, j, 6), 0.0) << ni << " " << i << " " << j;
            }
            for (const int j : {1, spec.nj}) {
                EXPECT_EQ(NodeValue(first, spec.nj, i, j, 3), 0.0) << ni << " " << i << " " << j;
                EXPECT_GT(NodeValue(first, spec.nj, i, j, 2), 0.5) << ni << " " << i << " " << j;
            }
            EXPECT_GT(NodeValue(first, spec.nj, i, 6, 2), 0.5);
        }
    }
}

std::vector<double> BlockTimes(const ResultFile& result)
{
    std::vector<double> times;
    for (const ResultFile::Block& b : result.blocks)
        times.push_back(b.time);
    return times;
}

TEST(MixsolveRun, BlocksFollowTheClockOfLongPasses)
{
    MixCase c;
    c.setLine(7, "1.0");
    c.setLine(8, "25.0");
    c.setLine(6, "100.0");
    c.setLine(21, "10.0");
    ASSERT_EQ(c.run(), 0);
    // The clock moves in tens, so a block comes at the first pass that reaches a multiple of 25:
    // 25 is met at 30 and 75 at 80. The next one is due at the next multiple, not 25 s after the
    // last block, which would have put a block at 60 instead of 50.
    EXPECT_EQ(BlockTimes(c.result()), (std::vector<double>{0, 30, 50, 80, 100}));
}

// A start off the grid of multiples keeps the interval from its own time, and a clock that
// falls just short of a multiple still writes its block and keeps to the grid.
TEST(MixsolveRun, BlocksKeepTheIntervalFromAStartOffTheGrid)
{
    struct Case {
        const char* start;
        const char* end;
        const char* dt;
        const char* interval;
        std::vector<double> times;
    };
    // In the first case blocks fall at 3.8 plus multiples of 4, and the run ends before 19.8. In
    // the second, 1.4 is still short of the end, so one more pass reaches 1.5 and its block.
    // Tenths are not exact in binary: nine of them added up in double precision fall just below
    // 0.9, and that block must still appear.
    const Case cases[] = {
        {"3.8", "16.0", "0.5", "4.0", {3.8, 7.8, 11.8, 15.8}},
        {"0.0", "1.45", "0.1", "0.3", {0.0, 0.3, 0.6, 0.9, 1.2, 1.5}},
    };
    for (const Case& k : cases) {
        MixCase c;
        c.setLine(4, k.start);
        c.setLine(5, k.start);
        c.setLine(6, k.end);
        c.setLine(7, k.dt);
        c.setLine(8, k.interval);
        ASSERT_EQ(c.run(), 0) << k.start;
        const std::vector<double> times = BlockTimes(c.result());
        ASSERT_EQ(times.size(), k.times.size()) << k.start;
        for (std::size_t n = 0; n < times.size(); ++n)
            EXPECT_NEAR(times[n], k.times[n], 1e-6) << k.start << " " << n;
    }
}

TEST(MixsolveRun, EndAtTheStartRunsOnePass)
{
    MixCase c;
    c.setLine(4, "50.0");
    c.setLine(5, "50.0");
    c.setLine(6, "50.0");
    int passes = -1;  // the first call comes after the start
    std::string console;
    ASSERT_EQ(c.run(&console, [&](veks::mixsolve::MixRun&) { ++passes; }), 0) << console;
    // An end equal to the start still gives one pass, but no second block and no restart files.
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(BlockTimes(c.result()), (std::vector<double>{50}));
    EXPECT_FALSE(c.exists("Flow.prn"));
    EXPECT_FALSE(c.exists("Sediment.prn"));
}

TEST(MixsolveRun, NonFiniteStateAbortsWithStatus2AndNoFurtherBlock)
{
    MixCase c;
    c.setLine(6, "600.0");
    c.setLine(8, "10.0");
    int passes = -1;
    // A single bad depth is planted after pass 45, which lies between the blocks at 20 and 30. The
    // run has to stop before 30 is written, leave one line in the log and return 2.
    const int status = c.run(nullptr, [&](veks::mixsolve::MixRun& r) {
        if (++passes == 45)
            r.a.H(10, 5) = std::nan("");
    });
    EXPECT_EQ(status, 2);
    const std::vector<std::string> log = c.lines("Solver.log");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("not a finite number"), std::string::npos) << log[0];
    EXPECT_EQ(BlockTimes(c.result()), (std::vector<double>{0, 10, 20}));
}

}  // namespace
