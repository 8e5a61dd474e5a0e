#include "LonPlot.h"

#include "FakeDialog.h"
#include "PlayPlot.h"
#include "ResultFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

using namespace veks::plot;
using namespace veks::plot::testing;

const std::vector<std::string> kSettings = {
    "geomshape.txt", "9  2", "20  40", "0.30", "0.00(s)", "1200.00(s)", "2", "1  9  ",
};

class LonPlotRun : public ::testing::Test, protected ToolRun {
protected:
    LonPlotRun() : ToolRun("lonplot.ini") {}
    void SetUp() override
    {
        result.write(caseDir + "/Case.out");
        // Only the first four lines are there before the dialog runs; the other four come from the
        // dialog.
        WriteFile(tool.file("lonplot.ini"), Lines({"geomshape.txt", "9  2", "20  40", "0.30"}));
        dialog.lines = kSettings;
    }

    int run() { return LonPlotMain(tool.path(), console, errors, dialog); }
    std::string plotPath() const { return caseDir + "/lonplot.plt"; }
    std::vector<std::string> consoleLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(console.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The contents of Case.out. A test that changes them must write the file again, as SetUp has
    // already written it.
    CaseOut result;
};

// Profile panels 32 high, 47 apart from 156 down.
PanelStack ProfilePanels(int perPage)
{
    return PanelStack{perPage, 4, 156.0f, 47.0f, 32.0f};
}

// The lines holding a text, for failure messages.
std::string Matching(const std::vector<std::string>& lines, const std::string& text)
{
    std::string found;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos)
            found += line + "\n";
    }
    return found;
}

TEST_F(LonPlotRun, PagePerBlockPlaysClean)
{
    ASSERT_EQ(run(), 0) << errors.str();
    EXPECT_EQ(dialog.names, std::vector<std::string>{"lonset"});
    EXPECT_EQ(errors.str(), "");
    const std::vector<std::string> plot = ReadLines(plotPath());
    // The blocks at 0, 600 and 1200 s give a page each, and each page closes with a 777 line; the
    // single 999 line ends the plot.
    EXPECT_EQ(CountLines(plot, "PL    0.00    0.00 777"), 3);
    EXPECT_EQ(plot.back(), "PL    0.00    0.00 999");
    EXPECT_EQ(plot[3], "SN ＭＳ ゴシック");
    EXPECT_EQ(plot[4], "SY   15.00  192.00    4.00    0.00 \"0.00\"");
    // The flat bed at -1.47 m: the lowest tick is -1.5, the panels move 47 lower each.
    EXPECT_GE(CountLines(plot, "SY    8.00  156.00    4.00    0.00 \"-1.5\""), 3);
    EXPECT_EQ(CountLines(plot, "PL   20.00  109.00   3"), 3 * 4);  // origin, axes, lowest tick
    // One original bed for each of two profiles on three pages.
    EXPECT_EQ(CountLines(plot, "NP  35"), 6);
    const PlayResult played = PlayEveryPage(plotPath());
    EXPECT_EQ(played.pages, 3);
    EXPECT_TRUE(played.badLines.empty()) << played.badLines.front();
    const std::vector<std::string> lines = consoleLines();
    EXPECT_EQ(CountLines(lines, "time=         600.00"), 1);
    EXPECT_EQ(CountLines(lines, "横 2"), 1);
}

TEST_F(LonPlotRun, TimeWindowAndKmTicks)
{
    WriteFile(tool.file("post.ini"),
              Lines({"Sample", "Flood", Quoted(caseDir + "/Case.out"), "3, 2.5", "10,12.5"}));
    // With Post.ini gone, the run can succeed only if it finds the lower-case name.
    std::filesystem::remove(tool.file("Post.ini"));
    // Both ends of the window belong to it, so equal times still leave the block at 600 s.
    dialog.lines[4] = "600.00(s)";
    dialog.lines[5] = "600.00(s)";
    ASSERT_EQ(run(), 0) << errors.str();
    const std::vector<std::string> plot = ReadLines(plotPath());
    EXPECT_EQ(CountLines(plot, "PL    0.00    0.00 777"), 1);
    // Entry 3 stands at 3 x sx = 3 x 250 / 39, right of the panel origin at 20.
    EXPECT_GE(CountLines(plot, "SY   39.23  148.00    4.00  -15.00 \" 2.5km \""), 1)
        << Matching(plot, "km");
    EXPECT_TRUE(PlayEveryPage(plotPath()).badLines.empty());
}

// The missing file is reported on the console, yet the exit code stays 0. The dialog must not
// start at all.
TEST_F(LonPlotRun, NoSettingsFileIsAnErrorWithoutDialog)
{
    std::filesystem::remove(tool.file("lonplot.ini"));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(dialog.names.empty());
    EXPECT_EQ(consoleLines().back(), "error");
    EXPECT_FALSE(std::filesystem::exists(plotPath()));
}

TEST_F(LonPlotRun, UntouchedSettingsKeepTheEarlierPlot)
{
    WriteFile(plotPath(), "earlier plot\r\n");
    dialog.lines.clear();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(consoleLines().size(), 1u);
    EXPECT_EQ(ReadFile(plotPath()), "earlier plot\r\n");
}

TEST_F(LonPlotRun, DialogExitCodeOtherThanZeroIsAnError)
{
    dialog.exitCode = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(consoleLines().back(), "error");
    EXPECT_FALSE(std::filesystem::exists(plotPath()));
}

TEST_F(LonPlotRun, SameBytesRewrittenStillCount)
{
    dialog.lines = kSettings;
    // The file already holds what the dialog will write, so comparing contents would show no
    // change; the rewrite alone must count.
    WriteFile(tool.file("lonplot.ini"), Lines(kSettings));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(std::filesystem::exists(plotPath()));
}

struct BadInput {
    const char* name;
    int settingsLine;     // settings line to replace (from 1), 0 for none
    const char* settingsText;
    int resultLines;      // Case.out cut to this many lines, 0 for whole
    // Text the error line must contain: the file and the line at fault.
    const char* where;
};

class LonPlotBadInput : public LonPlotRun, public ::testing::WithParamInterface<BadInput> {};

TEST_P(LonPlotBadInput, OneErrorLineAndTheEarlierPlotStays)
{
    const BadInput& c = GetParam();
    // An old plot in place shows that refused input leaves the file untouched.
    WriteFile(plotPath(), "earlier plot\r\n");
    if (c.settingsLine > 0)
        dialog.lines[c.settingsLine - 1] = c.settingsText;
    if (c.resultLines > 0) {
        std::vector<std::string> lines = result.lines();
        lines.resize(c.resultLines);
        WriteFile(caseDir + "/Case.out", Lines(lines));
    }
    EXPECT_NE(run(), 0);
    const std::string e = errors.str();
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    EXPECT_NE(e.find(c.where), std::string::npos) << e;
    EXPECT_EQ(ReadFile(plotPath()), "earlier plot\r\n");
}

INSTANTIATE_TEST_SUITE_P(LonPlot, LonPlotBadInput, ::testing::Values(
    BadInput{"CaseOutCutInItsHead", 0, "", 204, "Case.out, line 204"},
    BadInput{"CountNotANumber", 7, "x", 0, "lonplot.ini, line 7"},
    BadInput{"ProfileZero", 8, "0  ", 0, "lonplot.ini, line 8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LonPlotRun, CutLastBlockEndsThePlot)
{
    std::vector<std::string> lines = result.lines();
    // A block has 200 node rows, so this cuts into the third one only. The two whole blocks are
    // still drawn and the plot is closed properly, unlike a cut in the head, which is an error.
    lines.resize(lines.size() - 50);
    WriteFile(caseDir + "/Case.out", Lines(lines));
    EXPECT_EQ(run(), 0) << errors.str();
    const std::vector<std::string> plot = ReadLines(plotPath());
    EXPECT_EQ(CountLines(plot, "PL    0.00    0.00 777"), 2);
    EXPECT_EQ(plot.back(), "PL    0.00    0.00 999");
}

TEST_F(LonPlotRun, LongPathsAreNotCut)
{
    // Each folder name is within the usual limit of 255 characters, but the whole path exceeds
    // 360. The plot is expected beside the Case.out that Post.ini names.
    const std::string deep = caseDir + "/" + std::string(120, 'a') + "/" + std::string(120, 'b')
                             + "/" + std::string(120, 'c');
    std::filesystem::create_directories(deep);
    result.write(deep + "/Case.out");
    WriteFile(tool.file("Post.ini"), Lines({"Sample", "Flood", Quoted(deep + "/Case.out")}));
    ASSERT_EQ(run(), 0) << errors.str();
    EXPECT_EQ(ReadLines(deep + "/lonplot.plt").back(), "PL    0.00    0.00 999");
}

TEST_F(LonPlotRun, LegendsStayOnThePaper)
{
    ASSERT_EQ(run(), 0);
    // The original-bed legend (25 characters of 1.5 mm) ends at the panel's right end.
    const std::vector<std::string> plot = ReadLines(plotPath());
    // The legend takes 25 x 1.5 = 37.5, so it starts at 20 + 250 - 37.5 = 232.50. Its height is
    // the bed's, 0.03 / 0.33 x 32 = 2.91, less 2, above 156.
    EXPECT_GE(CountLines(plot,
                         "SY  232.50  156.91    3.00    0.00 \"Original bed elevation(m)\""), 1)
        << Matching(plot, "elevation");
}

struct HighWater {
    const char* name;
    double depth;      // [m], everywhere
    double change;     // bed change of the later blocks [m]
    int pagesFromMinus1_5;  // pages whose lowest tick is -1.5
};

class LonPlotHighWater : public LonPlotRun, public ::testing::WithParamInterface<HighWater> {};

// Deep water over a flat bed, and an original bed far from the bed of the time: every line
// stays inside its panel and every page plays clean.
TEST_P(LonPlotHighWater, LinesStayInTheirPanels)
{
    const HighWater& c = GetParam();
    // Both functions must be set before the write below, which replaces the file from SetUp.
    result.depth = [&c](int, int, double) { return c.depth; };
    result.change = [&c](int, int, double t) { return t > 0.0 ? c.change : 0.0; };
    result.write(caseDir + "/Case.out");
    ASSERT_EQ(run(), 0) << errors.str();
    const std::vector<std::string> plot = ReadLines(plotPath());
    EXPECT_EQ(CountLines(plot, "SY    8.00  156.00    4.00    0.00 \"-1.5\""),
              c.pagesFromMinus1_5);
    // Original bed and water level of profiles 1 and 9 (drawn as 5), three pages.
    EXPECT_EQ(CountLines(plot, "NP  35"), 6);
    EXPECT_EQ(StretchesOutsidePanels(plot, "NP  35", ProfilePanels(2)),
              std::vector<std::string>{});
    const PlayResult played = PlayEveryPage(plotPath());
    EXPECT_EQ(played.pages, 3);
    EXPECT_TRUE(played.badLines.empty()) << played.badLines.front();
}

// With a deposit of 1 m the later beds lie at -0.47, which alone would give a lower limit of
// -0.50; the original bed at -1.47 pulls it back to -1.50, so all three pages count. With a scour
// of 1 m the later beds lie at -2.47 and their limit is -2.50, so only the first page counts.
INSTANTIATE_TEST_SUITE_P(LonPlot, LonPlotHighWater, ::testing::Values(
    HighWater{"OneMetreDeep", 1.0, 0.0, 3},
    HighWater{"ThreeMetresDeep", 3.0, 0.0, 3},
    HighWater{"DepositUnderDeepWater", 3.0, 1.0, 3},
    HighWater{"ScourBelowTheOriginalBed", 0.5, -1.0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LonPlotRun, BuiltProgramStartsTheDialogBesideIt)
{
    const std::string program = tool.file("lonplot");
    // The program looks for its dialog in the folder of its own executable, so the copy must stand
    // beside the script.
    std::filesystem::copy_file(std::string(VEKS_BIN_DIR) + "/Post/lonplot", program);
    const std::string script = tool.file("lonset");
    // The script writes a second file and renames it, so lonplot.ini changes in one step and gets
    // a new inode. The settings become printf's format inside single quotes, so they must hold no
    // percent sign or single quote.
    WriteFile(script, "#!/bin/sh\nprintf '" + [] {
        std::string s;
        for (const std::string& line : kSettings)
            s += line + "\\r\\n";
        return s;
    }() + "' > lonplot.ini.tmp && mv lonplot.ini.tmp lonplot.ini\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string command = "cd '" + tool.path() + "' && ./lonplot > out.txt 2> err.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(tool.file("err.txt"));
    const std::vector<std::string> plot = ReadLines(plotPath());
    ASSERT_FALSE(plot.empty());
    EXPECT_EQ(plot.back(), "PL    0.00    0.00 999");
}

}  // namespace

namespace {

// A bed of 1e300 in a block cannot be drawn: the run stops naming the result file's line.
TEST_F(LonPlotRun, BedPastAnyDrawingIsRefusedNamingTheLine)
{
    std::vector<std::string> lines = result.lines();
    const std::size_t row = 5 + result.nx * result.ny + 2;  // node (1, 1) of the first block
    // The value 1e300 fits a double but is far beyond the largest float, about 3.4e38.
    lines[row] = "    1,    1,         0.5000,         0.0000,         0.2000,          1e300,"
                 "         0.0000,";
    WriteFile(caseDir + "/Case.out", Lines(lines));
    EXPECT_EQ(run(), 1);
    EXPECT_NE(errors.str().find("Case.out, line " + std::to_string(row + 1)), std::string::npos)
        << errors.str();
}

}  // namespace
