/*
 * Checks how bedsolve treats its files, from the input it reads to the result, log and
 * continuation file it leaves. The tests build a small channel case, change a line or a file of
 * it, run the engine in-process, and compare the returned status and the files left behind.
 * Unusable input has to stop the run with a message naming the file, before an earlier result is
 * touched. Runs that complete or abort are judged by the blocks in their result, and a continued
 * run also by a single run over the same time.
 */
#include "BedCase.h"

#include "BedLoadInput.h"
#include "BedLoadState.h"
#include "EngineLog.h"
#include "EngineSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

using veks::engines::kInputFailed;
using veks::engines::kOutputFailed;
using veks::engines::kRunAborted;
using veks::engines::kRunComplete;

namespace {

// Nodes across in the default ChannelSpec; the tests pair it with that spec's 40 nodes along, so a
// change of either default has to be made here too.
constexpr int NJ = 11;

TEST(BedLoadFiles, TheContinuationStateReadsBackExactlyAndContinuesTheRun)
{
    BedCase first;
    ASSERT_EQ(first.run(), kRunComplete);
    const ResultFile before = first.result();

    veks::bedsolve::BedLoadState saved;
    // The state has to have the size of the saved case, 40 by 11 nodes, before the file is read
    // into it.
    saved.allocate(40, NJ);
    veks::bedsolve::ReadContinuationState(first.path("Case.con.out"), saved);
    EXPECT_EQ(saved.T0, 7200.0);

    BedCase next;
    std::filesystem::copy_file(first.path("Case.con.out"), next.path("OUTCON.DAT"));
    next.setLine(2, "1");
    next.setLine(5, "1.0");
    ASSERT_EQ(next.run(), kRunComplete);
    const ResultFile continued = next.result();
    EXPECT_EQ(continued.head.at(1), "           0.00,       10800.00,         600.00,");
    // One hour in steps of 600 s is 3600 / 600 = 6 intervals, and the start block makes 7.
    ASSERT_EQ(continued.blocks.size(), 7u);
    EXPECT_EQ(continued.blocks.front().time, 7200.0);
    EXPECT_EQ(continued.blocks.back().time, 10800.0);
    const ResultFile::Block& end = before.blocks.back();
    const ResultFile::Block& start = continued.blocks.front();
    // The first block of the continued run repeats the last one of the first run exactly in u, v
    // and h, since no step lies between them.
    for (int i = 1; i <= 40; ++i)
        for (int j = 1; j <= NJ; ++j)
            for (int k : {2, 3, 4})
                EXPECT_EQ(At(start, NJ, i, j, k), At(end, NJ, i, j, k)) << i << " " << j << " " << k;

    // One run of 3 h is the reference for 2 h plus 1 h; after the further steps depth and u are
    // compared within 1e-3, not exactly.
    BedCase whole;
    whole.setLine(5, "3.0");
    ASSERT_EQ(whole.run(), kRunComplete);
    const ResultFile wholeResult = whole.result();
    const ResultFile::Block& reference = wholeResult.blocks.back();
    for (int i = 1; i <= 40; ++i) {
        for (int j = 1; j <= NJ; ++j) {
            EXPECT_NEAR(At(continued.blocks.back(), NJ, i, j, 4), At(reference, NJ, i, j, 4), 1e-3);
            EXPECT_NEAR(At(continued.blocks.back(), NJ, i, j, 2), At(reference, NJ, i, j, 2), 1e-3);
        }
    }
}

// One way to spoil a good case. The description also becomes the test's name, so it has to stay
// distinct from the others after its punctuation is replaced.
struct BadInput {
    const char* what;
    std::function<void(const BedCase&)> spoil;
    const char* file;  // the file the message names
    // GoogleTest finds this by argument lookup and prints the description instead of the bytes of
    // the struct.
    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.what; }
};

class BedLoadBadInput : public ::testing::TestWithParam<BadInput> {};

void CutCaseDat(const BedCase& c, int keep)
{
    std::vector<std::string> lines = c.lines("Case.dat");
    lines.resize(keep);
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    c.write("Case.dat", text);
}

// The earlier result is written before the run and must survive byte for byte, so the input has to
// be refused before the result file is opened for writing. The log is still expected, but no
// continuation file, which could pass for the state of a finished run.
TEST_P(BedLoadBadInput, StopsWithAMessageNamingTheFileAndLeavesTheResultAlone)
{
    BedCase c;
    c.write("Case.out", "an earlier result\r\n");
    GetParam().spoil(c);
    std::string console;
    EXPECT_EQ(c.run(&console), kInputFailed) << console;
    EXPECT_NE(console.find(GetParam().file), std::string::npos) << console;
    EXPECT_EQ(c.read("Case.out"), "an earlier result\r\n");
    EXPECT_TRUE(c.exists("Solver.log"));
    EXPECT_FALSE(c.exists("Case.con.out"));
}

// A well-formed hydrograph of steady flow with the given number of rows, so that only the count
// can be the reason for a refusal.
std::string Rows(int count)
{
    std::string text = std::to_string(count) + ", 3600,\r\nH, Q,\r\n";
    for (int k = 0; k < count; ++k)
        text += "0.0, 40.0,\r\n";
    return text;
}

const BadInput kBadInputs[] = {
    {"no Case.dat", [](const BedCase& c) { std::filesystem::remove(c.path("Case.dat")); }, "Case.dat"},
    {"no HQ.dat", [](const BedCase& c) { std::filesystem::remove(c.path("HQ.dat")); }, "HQ.dat"},
    {"no grid", [](const BedCase& c) { std::filesystem::remove(c.path("calcdata.txt")); }, "calcdata.txt"},
    {"Case.dat cut short", [](const BedCase& c) { CutCaseDat(c, 20); }, "Case.dat, line 21"},
    {"a shifted Case.dat", [](const BedCase& c) {
         c.write("Case.dat", "[head]\r\n" + c.read("Case.dat"));
     }, "Case.dat, line 2"},
    {"output start after the end", [](const BedCase& c) { c.setLine(6, "2.01"); }, "Case.dat, line 6"},
    {"time step 0", [](const BedCase& c) { c.setLine(4, "0.0"); }, "Case.dat, line 4"},
    {"output interval under half a step", [](const BedCase& c) { c.setLine(7, "0.2"); }, "Case.dat, line 7"},
    {"a run length of -1e300 h", [](const BedCase& c) {
         c.setLine(5, "-1e300");
         c.setLine(6, "-1e300");
     }, "Case.dat, line 5"},
    {"an output interval of -1e300 s", [](const BedCase& c) { c.setLine(7, "-1e300"); },
     "Case.dat, line 7"},
    {"threshold depth 0", [](const BedCase& c) { c.setLine(15, "0.0"); }, "Case.dat, line 15"},
    {"inverse slope 0", [](const BedCase& c) { c.setLine(16, "0.0"); }, "Case.dat, line 16"},
    {"continue flag 2", [](const BedCase& c) { c.setLine(2, "2"); }, "Case.dat, line 2"},
    {"grain 0 with the bed on", [](const BedCase& c) { c.setLine(3, "1"); c.setLine(20, "0.0"); }, "Case.dat, line 20"},
    {"specific gravity 1", [](const BedCase& c) { c.setLine(3, "1"); c.setLine(21, "1.0"); }, "Case.dat, line 21"},
    {"porosity 1", [](const BedCase& c) { c.setLine(3, "1"); c.setLine(23, "1.0"); }, "Case.dat, line 23"},
    {"10001 hydrograph rows", [](const BedCase& c) { c.write("HQ.dat", Rows(10001)); }, "HQ.dat"},
    {"rows closer than a step", [](const BedCase& c) {
         // The interval in the head is 0 s, which puts both rows at the same time.
         c.write("HQ.dat", "2, 0,\r\nH, Q,\r\n0.0, 40.0,\r\n0.0, 40.0,\r\n");
     }, "HQ.dat"},
    {"a grid of 3 rows", [](const BedCase& c) {
         // The head and the six node lines agree with each other, so the small size is what the
         // grid is refused for.
         std::string grid = "    3,    2,\r\ni, j, x, y, z, n, f,\r\n";
         for (int i = 1; i <= 3; ++i)
             for (int j = 1; j <= 2; ++j)
                 grid += std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(25 * i)
                         + "," + std::to_string(4 * j) + ",0.0,0.03,1,\r\n";
         c.write("calcdata.txt", grid);
     }, "calcdata.txt"},
    {"no OUTCON.DAT to continue from", [](const BedCase& c) { c.setLine(2, "1"); }, "OUTCON.DAT"},
    {"a foreign OUTCON.DAT", [](const BedCase& c) {
         // Continuation is switched on so that the file is called for; it holds just two numbers.
         c.setLine(2, "1");
         c.write("OUTCON.DAT", "1.0\r\n2.0\r\n");
     }, "OUTCON.DAT"},
};

INSTANTIATE_TEST_SUITE_P(Files, BedLoadBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             // Test names may hold only letters, digits and underscores: "no
                             // Case.dat" becomes "no_Case_dat". The cast keeps isalnum defined for
                             // negative char values.
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(BedLoadFiles, AnOutputStartAfterTheEndLeavesItsLineInTheLog)
{
    BedCase c;
    // 2.01 h is 7236 s, just past the end of the default run at 7200 s.
    c.setLine(6, "2.01");
    ASSERT_EQ(c.run(), kInputFailed);
    EXPECT_EQ(c.lines("Solver.log").at(0), " 出力開始時刻が計算終了時刻より遅い");
}

TEST(BedLoadFiles, AnEndOffTheOutputGridStillEndsWithItsBlock)
{
    // 0.1 h with blocks every 100 s: 0, 100, 200, 300, then the end at 360 s.
    BedCase c;
    c.setLine(5, "0.1");
    c.setLine(7, "100.0");
    ASSERT_EQ(c.run(), kRunComplete);
    const ResultFile r = c.result();
    std::vector<double> times;
    for (const ResultFile::Block& b : r.blocks)
        times.push_back(b.time);
    // The last interval is cut to 60 s, and the end gets one block of its own.
    EXPECT_EQ(times, (std::vector<double>{0.0, 100.0, 200.0, 300.0, 360.0}));
}

TEST(BedLoadFiles, AMirroredGridIsRefusedNamingTheGridFile)
{
    ChannelSpec spec;
    // With j running towards negative y while i runs along positive x, the grid is left-handed.
    spec.dy = -4.0;
    BedCase c(spec);
    std::string console;
    EXPECT_EQ(c.run(&console), kInputFailed);
    EXPECT_NE(console.find("calcdata.txt: the grid turns the other way"), std::string::npos)
        << console;
}

TEST(BedLoadFiles, AResultInAMissingFolderIsAnOutputFailure)
{
    BedCase c;
    std::string set = c.read("bedsolve.set");
    // Only the result path is changed, to a folder that is not created. The search relies on
    // bedsolve.set holding the path just as path() gives it; if it were not found, replace would
    // throw.
    set.replace(set.find(c.path("Case.out")), c.path("Case.out").size(), c.path("none/Case.out"));
    c.write("bedsolve.set", set);
    std::string console;
    EXPECT_EQ(c.run(&console), kOutputFailed);
    EXPECT_NE(console.find("none/Case.out"), std::string::npos) << console;
}

TEST(BedLoadFiles, ARunawayFloodAbortsWithItsLogLineAndKeepsTheBlocksSoFar)
{
    BedCase c;
    // The inflow goes from 40 to 4,000,000 m3/s between rows 600 s apart while the downstream
    // level stays put.
    c.setHydrograph({{c.normalLevel(40.0), 40.0}, {c.normalLevel(40.0), 4.0e6}}, 600);
    c.setLine(7, "60.0");
    std::string console;
    EXPECT_EQ(c.run(&console), kRunAborted) << console;
    const std::vector<std::string> log = c.lines("Solver.log");
    // Stops the test here when the log is empty, since back() below needs a line.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("the computation is unusable at step"), std::string::npos);
    const ResultFile r = c.result();
    EXPECT_GE(r.blocks.size(), 1u);
    // The last block has to be whole: 2 head lines and 40 * 11 = 440 node lines, 442 in all.
    EXPECT_EQ(r.blocks.back().lines.size(), 2u + 40u * NJ);
}

TEST(BedLoadFiles, TheContinuationNameTakesConBeforeTheExtension)
{
    EXPECT_EQ(veks::engines::CompanionName("/r/Case.out", "con"), "/r/Case.con.out");
    // The dot in "/r.1" belongs to the folder, so the file counts as having no extension and the
    // name goes at the end.
    EXPECT_EQ(veks::engines::CompanionName("/r.1/Out", "con"), "/r.1/Out.con");
}

}  // namespace
