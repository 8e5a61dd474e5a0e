/*
 * Runs the whole solver on a small straight channel and checks its exit code, its console text and
 * the files it leaves behind. Each test edits the input files of a fresh CaseFolder, starts the
 * run and parses Case.out into head lines and time blocks. The tests cover normal, continued and
 * shortened runs, then a table of faulty inputs that must stop the run before its first output.
 * The last tests start the built program through the shell, to check its exit status and how its
 * threads wait.
 */
#include "CaseFolder.h"
#include "SolverMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include <sys/wait.h>

using veks::solver::kInputFailed;
using veks::solver::kRunComplete;

namespace {

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The straight channel: 11 x 5 nodes, 10 m along and 5 m across, slope 1/1000, n = 0.03,
// Q = 10 m3/s, dt = 1 s, 0.1 h, output every 60 s, monitor every 30 s, two check points.
TEST(SolverRun, StraightChannelWritesEveryFile)
{
    CaseFolder c;
    // A log left by an earlier run must be gone after a run that completes.
    c.write("Solver.log", "an old log\r\n");
    std::string console;
    ASSERT_EQ(c.run(&console), kRunComplete) << console;
    EXPECT_FALSE(c.exists("Solver.log"));
    EXPECT_TRUE(c.exists("Case.out.txt"));
    EXPECT_TRUE(c.exists("Case.full.out"));

    const ResultFile r = ParseResult(c.lines("Case.out"));
    // Five head lines, then one line for each of the 11 x 5 = 55 nodes.
    ASSERT_EQ(r.head.size(), 5u + 55u);
    EXPECT_EQ(r.head[0], "         1.0000");
    EXPECT_EQ(r.head[1], "           0.00,         360.00,          60.00,");
    EXPECT_EQ(r.head[2], "         0.0100");
    EXPECT_EQ(r.head[3], "   11,    5,");
    EXPECT_EQ(r.head[4], "    i,    j,     x_coord(m),     y_coord(m),    rb_hight(m),"
                         "      roughness, rbv_calc_point,");
    EXPECT_EQ(r.head[5], "    1,    1,  0.0000000E+00,  0.0000000E+00,  0.1000000E+01,"
                         "  0.3000000E-01,              1");
    // Output every 60 s up to 360 s gives 360 / 60 = 6 blocks, and block zero makes 7.
    ASSERT_EQ(r.blocks.size(), 7u);
    for (std::size_t k = 0; k < r.blocks.size(); ++k) {
        const ResultFile::Block& b = r.blocks[k];
        // A time line and a line of column names come before the 55 node rows.
        ASSERT_EQ(b.lines.size(), 2u + 55u);
        EXPECT_EQ(b.time, 60.0 * static_cast<double>(k));
        EXPECT_EQ(b.lines[1], "    i,    j,         u(m/s),         v(m/s),           h(m),"
                              "          zb(m),         dzb(m),");
        EXPECT_EQ(Fields(b.lines.back())[0], "11");
    }
    EXPECT_EQ(r.blocks[1].lines[0], "          60.00");

    const std::vector<std::string> chk = c.lines("Case.chk.out");
    // 360 / 30 = 12 rows: step 0 writes none, so the first row is that of 30 s.
    ASSERT_EQ(chk.size(), 1u + 12u);  // head, then every 30 steps up to 360
    EXPECT_EQ(chk[0], ",t,u,v,h,zb,vo,u,v,h,zb,vo");
    EXPECT_EQ(Fields(chk[1])[1], "30.0000");
    EXPECT_EQ(Fields(chk.back())[1], "360.0000");
    // The console names the step and the time in hours: step 360 at dt = 1 s is 0.10 h.
    EXPECT_TRUE(Contains(console, "call outpt1       360      0.10"));
}

TEST(SolverRun, ColdStartGivesUniformFlowInBlockZero)
{
    CaseFolder c;
    ASSERT_EQ(c.run(), kRunComplete);
    const ResultFile r = ParseResult(c.lines("Case.out"));
    ASSERT_FALSE(r.blocks.empty());
    // The level of HQ.dat lies below the bed, so the cold start takes the Manning depth of the
    // wide section, h = (n Q / (B sqrt(I)))^0.6, and spreads Q evenly: u = Q / (B h). The
    // discharge search stops at a relative error of 1e-4, the depth is held in 7 digits.
    const double Q = 10.0, n = 0.03, B = 20.0, I = 0.001;
    // With these values nQ / (B sqrt(I)) = 0.3 / 0.632 = 0.474, so h is about 0.639 m and u = 10 /
    // (20 h) about 0.782 m/s.
    const double h = std::pow(n * Q / (B * std::sqrt(I)), 0.6);
    const double u = Q / (B * h);
    // Rows 0 and 1 are the time and the column names. In the node rows, fields 2 to 4 are u, v and
    // h, and field 6 is the bed change, which must still be zero.
    for (std::size_t k = 2; k < r.blocks[0].lines.size(); ++k) {
        const std::vector<std::string> f = Fields(r.blocks[0].lines[k]);
        EXPECT_NEAR(std::stod(f[2]), u, 1e-4 * u) << r.blocks[0].lines[k];
        EXPECT_EQ(std::stod(f[3]), 0.0);
        EXPECT_NEAR(std::stod(f[4]), h, 1e-6);
        EXPECT_EQ(std::stod(f[6]), 0.0);
    }
}

// One output schedule and the block times it must give. The times are text because they go into
// Case.dat as they stand, with enough digits to give the intended number of steps:
// 0.0027777777777777779 h is 10 s.
struct ScheduleCase {
    const char* name;
    const char* endH;      // end time [h]
    const char* firstH;    // first output [h]
    const char* everyS;    // output interval [s]
    // Blocks fall on multiples of the interval counted from step 0, not from the first output:
    // with a first output at step 5 and an interval of 3, they are 6, 9 and 12, not 5, 8 and 11.
    // The last step is written even off the schedule, as 10 is after 0, 4, 8, and it is the one
    // block left when the first output lies after the end. An end of 0.0001 h = 0.36 s rounds to
    // zero steps and leaves block 0 alone.
    std::vector<double> blockTimes;
};

class OutputSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(OutputSchedule, WritesBlocksAtScheduledSteps)
{
    const ScheduleCase& p = GetParam();
    CaseFolder c;
    c.setValue("end time (h)", p.endH);
    c.setValue("first output (h)", p.firstH);
    c.setValue("output interval (s)", p.everyS);
    ASSERT_EQ(c.run(), kRunComplete);
    const ResultFile r = ParseResult(c.lines("Case.out"));
    std::vector<double> times;
    for (const ResultFile::Block& b : r.blocks)
        times.push_back(b.time);
    // The whole list is compared, so that an extra or repeated block fails as well as a missing
    // one.
    EXPECT_EQ(times, p.blockTimes);
}

// dt = 1 s, so steps and seconds agree; 1 step = 1/3600 h.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputSchedule,
    ::testing::Values(
        ScheduleCase{"FromStepZero", "0.0027777777777777779", "0", "4", {0, 4, 8, 10}},
        ScheduleCase{"LateStartCountsFromZero", "0.0033333333333333335",
                     "0.0013888888888888889", "3", {6, 9, 12}},
        ScheduleCase{"StartAfterEnd", "0.0027777777777777779", "1.0", "4", {10}},
        ScheduleCase{"EndBeforeHalfAStep", "0.0001", "0", "4", {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolverRun, ContinuedRunKeepsTheFirstRun)
{
    CaseFolder c;
    ASSERT_EQ(c.run(), kRunComplete);
    const char* firstFiles[] = {"Case.out", "Case.full.out", "Case.chk.out", "Case.out.txt"};
    // The contents are taken before the second run, because afterwards they could no longer show
    // whether that run touched the files.
    std::vector<std::string> before;
    for (const char* name : firstFiles)
        before.push_back(c.read(name));

    c.setValue("continue", "1");
    std::string console;
    ASSERT_EQ(c.run(&console), kRunComplete) << console;
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(c.read(firstFiles[k]), before[k]) << firstFiles[k];
    for (const char* name : {"Case_c.out", "Case_c.full.out", "Case_c.chk.out", "Case_c.out.txt"})
        EXPECT_TRUE(c.exists(name)) << name;

    const ResultFile first = ParseResult(c.lines("Case.out"));
    const ResultFile second = ParseResult(c.lines("Case_c.out"));
    ASSERT_FALSE(second.blocks.empty());
    // A continued run counts its time from zero again, although its state is that of the end of
    // the first run.
    EXPECT_EQ(second.blocks[0].time, 0.0);
    const std::vector<std::string>& last = first.blocks.back().lines;
    const std::vector<std::string>& zero = second.blocks[0].lines;
    ASSERT_EQ(last.size(), zero.size());
    for (std::size_t k = 1; k < last.size(); ++k)
        EXPECT_EQ(zero[k], last[k]);

    // Continuing again reads Case.full.out once more and rewrites only the "_c" files.
    ASSERT_EQ(c.run(), kRunComplete);
    // Entry 1 of firstFiles is Case.full.out, the state both continued runs start from.
    EXPECT_EQ(c.read("Case.full.out"), before[1]);
}

TEST(SolverRun, ShortHydrographCutsTheRun)
{
    CaseFolder c;
    // Two rows at 60 s reach to 120 s, while Case.dat asks for 360 s.
    c.writeLines("HQ.dat", {"         2,        60,", "         H,         Q,",
                            "   0.00000,  10.00000,", "   0.00000,  10.00000,"});
    std::string console;
    ASSERT_EQ(c.run(&console), kRunComplete);
    EXPECT_TRUE(Contains(console, "ハイドロと計算終了時間            120            360\n"));
    EXPECT_TRUE(Contains(console, "計算終了時間がハイドロよりも長いのでハイドロに合わせた       120\n"));
    const ResultFile r = ParseResult(c.lines("Case.out"));
    // The head shows the shortened end time, not the one asked for, and the blocks are those of 0,
    // 60 and 120 s.
    EXPECT_EQ(r.head[1], "           0.00,         120.00,          60.00,");
    ASSERT_EQ(r.blocks.size(), 3u);
    EXPECT_EQ(r.blocks.back().time, 120.0);
}

TEST(SolverRun, TimeStepIsRoundedAndTheTableIsPrinted)
{
    CaseFolder c;
    // The step is rounded to five decimals, 0.12346 s, before anything is derived from it. The end
    // time of 0.001 h = 3.6 s then takes 3.6 / 0.12346 = 29.16, that is 29 steps.
    c.setValue("time step (s)", "0.123456");
    c.setValue("end time (h)", "0.001");
    c.setValue("output interval (s)", "1.0");
    c.setValue("monitor interval (s)", "1.0");
    std::string console;
    ASSERT_EQ(c.run(&console), kRunComplete) << console;
    EXPECT_TRUE(Contains(console, "タイムステップ：dt= 0.12346\n"));
    EXPECT_TRUE(Contains(console, "計算終了時間    ： 0.001 29\n"));
    EXPECT_TRUE(Contains(console, "             depth         dx min       dt_check             dt"
                                  "           diff\n"));
    // The last column is dt_check less dt: 3.571429 - 0.123460 = 3.447969.
    EXPECT_TRUE(Contains(console, "          0.100000       5.000000       3.571429       "
                                  "0.123460       3.447969\n"));
    // The head of Case.out has room for four decimals, so the same step reads 0.1235 there.
    EXPECT_EQ(c.lines("Case.out")[0], "         0.1235");
}

// One faulty input: how to spoil a good case folder, and what the run must then say.
struct InputErrorCase {
    const char* name;
    // Runs inside the test, on the folder of that test. The table below only builds the function,
    // so whatever it needs must be held by the function itself.
    std::function<void(const CaseFolder&)> edit;
    std::vector<std::string> messages;  // each must appear on the console and in the log
    bool continued = false;  // Case.out then belongs to the earlier run and stays
};

class SolverInputError : public ::testing::TestWithParam<InputErrorCase> {};

TEST_P(SolverInputError, StopsBeforeTheLoop)
{
    const InputErrorCase& p = GetParam();
    CaseFolder c;
    // Written before the edit, so that the check at the end can tell an emptied file from one that
    // was left alone.
    c.write("Case.out", "an old result\r\n");
    p.edit(c);
    std::string console;
    EXPECT_EQ(c.run(&console), kInputFailed) << console;
    for (const std::string& m : p.messages)
        EXPECT_TRUE(Contains(console, m)) << "missing \"" << m << "\" in\n" << console;
    // This text comes with each output of results, so its absence shows that the run stopped
    // before block zero.
    EXPECT_FALSE(Contains(console, "call outpt1"));
    // The log stays after a failed run and must hold some text, whereas a completed run removes
    // it.
    ASSERT_TRUE(c.exists("Solver.log"));
    EXPECT_FALSE(c.read("Solver.log").empty());
    // An old result never passes for this run's: a normal run empties it, a continued run
    // leaves the earlier run's file as it was.
    EXPECT_EQ(c.read("Case.out"), p.continued ? "an old result\r\n" : "");
}

// The returned function keeps the two pointers, not copies of the text. That holds for the string
// literals of the table, which live as long as the program; a temporary string would be gone
// before the test runs.
std::function<void(const CaseFolder&)> SetValue(const char* description, const char* value)
{
    return [=](const CaseFolder& c) { c.setValue(description, value); };
}

std::function<void(const CaseFolder&)> EditGridLine(std::size_t index, std::string line)
{
    return [=](const CaseFolder& c) {
        std::vector<std::string> lines = c.lines("calcdata.txt");
        lines[index] = line;
        c.writeLines("calcdata.txt", lines);
    };
}

// Replaces the first place where the text occurs, which may also serve to insert lines before it.
std::function<void(const CaseFolder&)> ReplaceInCase(std::string from, std::string to)
{
    return [=](const CaseFolder& c) {
        std::string text = c.read("Case.dat");
        const std::size_t at = text.find(from);
        // If Case.dat lacks the text, the test is marked as failed and the function returns before
        // writing. The assertion leaves only this function, so the test body still goes on to the
        // run.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        c.write("Case.dat", text);
    };
}

// Moves the y coordinate of the grid nodes: y -> sign y, and node (i, j) further by shift.
std::function<void(const CaseFolder&)> MoveGridNodes(double sign, int i, int j, double shift)
{
    // Nodes count from 1, so i = j = 0 shifts none of them: the mirrored case uses that to change
    // the sign alone. The folded case moves node (6, 3) from y = 10 to -2, beyond rows 2 and 1 at
    // y = 5 and 0.
    return [=](const CaseFolder& c) {
        std::vector<std::string> lines = c.lines("calcdata.txt");
        // Skips the size line and the column names.
        for (std::size_t k = 2; k < lines.size(); ++k) {
            std::vector<std::string> f;
            std::stringstream row(lines[k]);
            // A comma at the end of the row yields no empty last field, so adding a comma after
            // each field below restores the row as it was.
            for (std::string field; std::getline(row, field, ',');)
                f.push_back(field);
            double y = sign * std::stod(f[3]);
            if (std::stoi(f[0]) == i && std::stoi(f[1]) == j)
                y += shift;
            char text[32];
            // Keeps the column 15 wide with four decimals, as in the grid rows written out in the
            // table.
            std::snprintf(text, sizeof text, "%15.4f", y);
            f[3] = text;
            std::string joined;
            for (const std::string& field : f)
                joined += field + ",";
            lines[k] = joined;
        }
        c.writeLines("calcdata.txt", lines);
    };
}

// Each entry spoils one thing in an otherwise good case, so that the expected message can come
// from that fault alone. The two interval limits differ because output intervals are rounded to
// steps and monitor intervals are truncated: at dt = 1 s, 0.4 s rounds to no step, and 0.9 s is
// cut to none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolverInputError,
    ::testing::Values(
        InputErrorCase{"MissingHydrograph",
                       [](const CaseFolder& c) { std::filesystem::remove(c.path("HQ.dat")); },
                       {"HQ.dat"}},
        InputErrorCase{"GridNotCommaSeparated",
                       EditGridLine(1, "    i     j     x     y     z     n     f"),
                       {"座標データがCSV形式ではありません。\n終了します。\n",
                        "calcdata.txt"}},
        InputErrorCase{"GridColumnCount",
                       EditGridLine(1, "    i,    j,              x,              y,"
                                       "              z,      roughness,"),
                       {"座標データの項目数が 7 でも 8 でもありません。", "calcdata.txt"}},
        InputErrorCase{"NodeRoughnessZero",
                       EditGridLine(2 + 7, "    2,    3,        10.0000,        10.0000,"
                                           "         0.9900,         0.0000,              1,"),
                       {"座標の粗度係数がおかしい    2    3\n", "calcdata.txt"}},
        InputErrorCase{"FlagWithPoint",
                       EditGridLine(2, "    1,    1,         0.0000,         0.0000,"
                                       "         1.0000,         0.0300,            1.0,"),
                       {"calcdata.txt, line 3"}},
        InputErrorCase{"ShortGrid",
                       [](const CaseFolder& c) {
                           // The head still announces 55 nodes, so the reader runs out of lines at
                           // the last one.
                           std::vector<std::string> lines = c.lines("calcdata.txt");
                           lines.pop_back();
                           c.writeLines("calcdata.txt", lines);
                       },
                       {"calcdata.txt", "end of file"}},
        InputErrorCase{"MirroredGrid", MoveGridNodes(-1.0, 0, 0, 0.0),
                       {"calcdata.txt: the grid is mirrored: its node rows j run towards the "
                        "right bank"}},
        InputErrorCase{"FoldedGrid", MoveGridNodes(1.0, 6, 3, -12.0),
                       {"calcdata.txt: the grid folds over itself: it turns the other way at "
                        "node"}},
        InputErrorCase{"UniformRoughnessZero", SetValue("roughness", "0"),
                       {"一律設定粗度係数：         0.0000\n", "Case.dat"}},
        InputErrorCase{"TimeStepZero", SetValue("time step (s)", "0"),
                       {"タイムステップが 0 以下です", "Case.dat"}},
        InputErrorCase{"InverseSlopeZero", SetValue("1/I", "0"), {"1/I が 0 です"}},
        InputErrorCase{"ThresholdDepthZero", SetValue("threshold depth (m)", "0"),
                       {"判定水深が 0 以下です"}},
        InputErrorCase{"OutputIntervalUnderHalfAStep", SetValue("output interval (s)", "0.4"),
                       {"計算出力間隔がタイムステップの半分より短いです"}},
        InputErrorCase{"MonitorIntervalUnderAStep", SetValue("monitor interval (s)", "0.9"),
                       {"モニター出力間隔がタイムステップより短いです"}},
        InputErrorCase{"ContinueFlagOutOfRange", SetValue("continue", "2"),
                       {"継続計算の設定は 0 か 1 です"}},
        InputErrorCase{"HydrographIntervalUnderHalfAStep",
                       [](const CaseFolder& c) {
                           // One row, but an interval of 0 s, which is less than half a time step.
                           c.writeLines("HQ.dat", {"         1,         0,", "  H, Q,",
                                                   "   0.00000,  10.00000,"});
                       },
                       {"HQ.dat", "does not fit the time step"}},
        InputErrorCase{"HydrographTooLong",
                       [](const CaseFolder& c) {
                           // No rows follow, so the message about 10000 rows also shows that the
                           // count is refused before any row is read; otherwise the end of the
                           // file would be reported.
                           c.writeLines("HQ.dat", {"     10000,      3600,", "  H, Q,"});
                       },
                       {"HQ.dat", "10000 rows"}},
        InputErrorCase{"HydrographShort",
                       [](const CaseFolder& c) {
                           // Three rows are announced and one is given.
                           c.writeLines("HQ.dat", {"         3,      3600,", "  H, Q,",
                                                   "   0.00000,  10.00000,"});
                       },
                       {"HQ.dat", "end of file"}},
        InputErrorCase{"TooManyCheckPoints", SetValue("number of check points", "57"),
                       {"Case.dat", "57 check points, at most 56"}},
        InputErrorCase{"NoEndLine", ReplaceInCase("[end]", "[ende]"),
                       {"Case.dat", "the file ends before [end]"}},
        InputErrorCase{"UnreadableValue", SetValue("alpha", "one"),
                       {"Case.dat, line", "\"one\" is not a number"}},
        InputErrorCase{"MissingStructureLineFile",
                       ReplaceInCase("[end]", "[structure set for line]\r\n\"lines.txt\"\r\n[end]"),
                       {"lines.txt"}},
        InputErrorCase{"TooManyStructureLines",
                       [](const CaseFolder& c) {
                           // The file holds just the count, one more than the limit of 1000.
                           // Case.dat must also name the file, or it would not be read;
                           // ReplaceInCase returns a function, which is called at once with this
                           // folder.
                           c.writeLines("lines.txt", {"1001"});
                           ReplaceInCase("[end]",
                                         "[structure set for line]\r\n\"lines.txt\"\r\n[end]")(c);
                       },
                       {"lines.txt", "1001 structure lines, at most 1000"}},
        InputErrorCase{"MissingMeshStructureFile",
                       ReplaceInCase("[end]", "[structure set for mesh]\r\n\"mesh.txt\"\r\n[end]"),
                       {"mesh.txt"}},
        InputErrorCase{"SecondaryFlowWithoutBedSection",
                       [](const CaseFolder& c) {
                           // Takes out the section up to the next heading, which itself stays.
                           // Without the section the Karman constant has no positive value, and
                           // switching on the secondary flow makes the run ask for it.
                           std::string text = c.read("Case.dat");
                           const std::size_t from = text.find("[bed variation condition]");
                           text.erase(from, text.find("[special set]") - from);
                           c.write("Case.dat", text);
                           c.setValue("secondary flow", "1");
                       },
                       {"Case.dat", "二次流の計算に要るカルマン定数が 0 以下です"}},
        InputErrorCase{"ContinueWithoutEarlierRun", SetValue("continue", "1"),
                       {"Case.full.out"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first run leaves real results, and the second fails on the missing hydrograph. All three
// files must then be empty, so that the results of the first run are not taken for those of the
// second.
TEST(SolverRun, FailedNormalRunEmptiesOldResults)
{
    CaseFolder c;
    ASSERT_EQ(c.run(), kRunComplete);
    std::filesystem::remove(c.path("HQ.dat"));
    EXPECT_EQ(c.run(), kInputFailed);
    EXPECT_TRUE(c.read("Case.out").empty());
    EXPECT_TRUE(c.read("Case.full.out").empty());
    EXPECT_TRUE(c.read("Case.chk.out").empty());
}

// The counterpart for continued runs: the earlier files are the input of the continuation, and a
// failure must leave them as they are, so that the run can be repeated once the input is
// corrected.
TEST(SolverRun, FailedContinuedRunKeepsTheEarlierRun)
{
    CaseFolder c;
    ASSERT_EQ(c.run(), kRunComplete);
    const std::string full = c.read("Case.full.out");
    const std::string result = c.read("Case.out");
    c.setValue("continue", "1");
    c.setValue("alpha", "one");
    EXPECT_EQ(c.run(), kInputFailed);
    EXPECT_EQ(c.read("Case.full.out"), full);
    EXPECT_EQ(c.read("Case.out"), result);

    // A continue flag that cannot be read may mean either run: nothing is emptied.
    c.setValue("alpha", "1.0");
    c.setValue("continue", "yes");
    EXPECT_EQ(c.run(), kInputFailed);
    EXPECT_EQ(c.read("Case.full.out"), full);
    EXPECT_EQ(c.read("Case.out"), result);
}

TEST(SolverRun, ResultFileThatCannotBeCreatedFails)
{
    CaseFolder c;
    // The result path lies in a folder that does not exist, while the log lies in the case folder
    // and can still be written. The exit code differs from that of an input error.
    c.writeLines("VekSolver.set", {"------channel------", "\"Case.dat\"", "\"calcdata.txt\"",
                                   "\"HQ.dat\"", "\"missing folder/Case.out\"",
                                   "\"Solver.log\""});
    std::string console;
    EXPECT_EQ(c.run(&console), veks::solver::kOutputFailed);
    EXPECT_TRUE(Contains(console, "missing folder/Case.out: the file cannot be created"));
    EXPECT_TRUE(c.exists("Solver.log"));
}

TEST(SolverRun, MissingSettingsFileFails)
{
    CaseFolder c;
    // Without the settings file the run does not learn the name of its log, so only the exit code
    // and the console are checked.
    std::filesystem::remove(c.path("VekSolver.set"));
    std::string console;
    EXPECT_EQ(c.run(&console), kInputFailed);
    EXPECT_TRUE(Contains(console, "VekSolver.set"));
}

// Starts the built program as a user would, once with good input and once without the hydrograph.
TEST(SolverProgram, RunsInItsFolderAndReportsInputErrors)
{
    CaseFolder c;
    const std::string program = std::string(VEKS_BIN_DIR) + "/VekSolver";
    // The program takes its files from the working directory, hence the cd. The single quotes keep
    // paths with blanks in one piece.
    const std::string command = "cd '" + c.dir().string() + "' && '" + program + "' > out.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ParseResult(c.lines("Case.out")).blocks.size(), 7u);
    std::filesystem::remove(c.path("HQ.dat"));
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only if the
    // program ended by itself and not by a signal, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kInputFailed);
}

struct WaitPolicyCase {
    const char* name;
    // Placed among the arguments of env, so it must be a NAME=value pair or nothing.
    const char* environment;  // what the shell sets before it starts the engine
    bool passive;             // whether the computing process's threads wait without spinning
};

class SolverProgramThreads : public ::testing::TestWithParam<WaitPolicyCase> {};

// Started from a shell with no wait policy, the engine's threads still wait without spinning;
// a policy that the user names stands. The OpenMP run time reports on every start of the
// program how long its threads spin before they sleep: 0 is the passive wait.
TEST_P(SolverProgramThreads, WaitWithoutSpinningUnlessTheUserSaysOtherwise)
{
    CaseFolder c;
    const std::string program = std::string(VEKS_BIN_DIR) + "/VekSolver";
    // env -u drops a policy inherited from the shell that runs the tests, which would otherwise
    // decide the result; the assignment of the case comes after it. The verbose report includes
    // the variables of the GNU run time, GOMP_SPINCOUNT among them, and goes to the error stream,
    // which is kept apart in env.txt.
    const std::string command = "cd '" + c.dir().string() + "' && env -u OMP_WAIT_POLICY "
                                + GetParam().environment + " OMP_DISPLAY_ENV=verbose '" + program
                                + "' > out.txt 2> env.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.read("env.txt");
    EXPECT_EQ(ParseResult(c.lines("Case.out")).blocks.size(), 7u);
    std::string last;
    // Each start of the program adds a report, and the later one overwrites the earlier here, so
    // the last start decides, the one that computes.
    for (const std::string& line : c.lines("env.txt"))
        if (Contains(line, "GOMP_SPINCOUNT"))
            last = line;
    // An OpenMP run time that does not print GOMP_SPINCOUNT fails here, with its report shown,
    // instead of passing as a spinning wait.
    ASSERT_FALSE(last.empty()) << c.read("env.txt");
    EXPECT_EQ(Contains(last, "= '0'"), GetParam().passive) << c.read("env.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Policies, SolverProgramThreads,
    ::testing::Values(WaitPolicyCase{"NoneNamed", "", true},
                      WaitPolicyCase{"UserActive", "OMP_WAIT_POLICY=ACTIVE", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
