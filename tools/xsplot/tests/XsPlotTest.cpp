/*
 * Runs the whole plotting tool on a generated result file, then checks the plot it writes, both as
 * text lines and by playing its pages. SetUp writes the result and settings files and loads the
 * fake dialog's lines; a test may change these before run(), and plot() reads the output
 * afterwards. Expected lines are fixed-width, so output shifted by one column fails.
 */
#include "XsPlot.h"

#include "FakeDialog.h"
#include "PlayPlot.h"
#include "ResultFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

using namespace veks::plot;
using namespace veks::plot::testing;

const std::vector<std::string> kHead = {"geomshape.txt", "9  2", "20  40", "0.25"};

class XsPlotRun : public ::testing::Test, protected ToolRun {
protected:
    XsPlotRun() : ToolRun("xsplot.ini") {}
    void SetUp() override
    {
        // With j from 1 to 11, 5 - |j - 6| runs from 0 at either bank to 5 at j = 6, so section 1
        // spans -1.48 to -2.68.
        result.ny = 11;
        // A V-shaped bed, 1.2 m deep in the middle.
        result.bed = [](int i, int j) { return -1.47 - 0.01 * i - 0.24 * (5 - std::abs(j - 6)); };
        result.write(caseDir + "/Case.out");
        WriteFile(tool.file("xsplot.ini"), Lines(kHead));
        settings({"1", "6", "12", "16", "21", "26", "31", "99"}, {"1,0.0", "12,12.5"});
    }

    // Replaces all the dialog's lines: head, two times, number of sections, the sections on one
    // line, then the table rows. Taking the count from the vector keeps it in step with the list.
    void settings(const std::vector<std::string>& numbers,
                  const std::vector<std::string>& table)
    {
        std::string line8;
        for (const std::string& n : numbers)
            line8 += n + "  ";
        dialog.lines = kHead;
        for (const std::string& line :
             {std::string("0.00(s)"), std::string("1200.00(s)"),
              std::to_string(numbers.size()), line8})
            dialog.lines.push_back(line);
        dialog.lines.insert(dialog.lines.end(), table.begin(), table.end());
    }

    std::vector<std::string> plot() const { return ReadLines(caseDir + "/xsplot.plt"); }
    int run() { return XsPlotMain(tool.path(), console, errors, dialog); }

    CaseOut result;
};

TEST_F(XsPlotRun, EightPanelsInTwoColumns)
{
    ASSERT_EQ(run(), 0) << errors.str();
    const std::vector<std::string> lines = plot();
    // The panel moves of the first page, in order.
    const std::vector<std::string> moves = {
        "PL   20.00  150.00   3", "PL   20.00  105.00   3", "PL   20.00   60.00   3",
        "PL   20.00   15.00   3", "PL  150.00  150.00   3", "PL  150.00  105.00   3",
        "PL  150.00   60.00   3", "PL  150.00   15.00   3",
    };
    auto at = lines.begin();
    for (const std::string& move : moves) {
        // Searching on from the last match makes the order count: a panel drawn too early is not
        // found.
        at = std::find(at, lines.end(), move);
        ASSERT_NE(at, lines.end()) << move;
    }
    // Three hits mean one per page. Titles sit 30 units above their panel's origin, and only
    // sections 1 and 12, which are in the table, show a distance.
    EXPECT_EQ(CountLines(lines, "SY   20.00  180.00    4.00    0.00 \"  0.0km(I=   1)\""), 3);
    EXPECT_EQ(CountLines(lines, "SY   20.00   90.00    4.00    0.00 \" 12.5km(I=  12)\""), 3);
    EXPECT_EQ(CountLines(lines, "SY   20.00  135.00    4.00    0.00 \"(I=   6)\""), 3);
    // Section 99 of a 40-section grid draws and names section 40.
    EXPECT_EQ(CountLines(lines, "SY  150.00   45.00    4.00    0.00 \"(I=  40)\""), 3);
    EXPECT_EQ(CountLines(lines, "SY   15.00  190.00    4.00    0.00 \"600.00\""), 1);
    const PlayResult played = PlayEveryPage(caseDir + "/xsplot.plt");
    EXPECT_EQ(played.pages, 3);
    EXPECT_TRUE(played.badLines.empty()) << played.badLines.front();
    // Section 40 sets zmin: -1.47 - 0.40 - 1.20 = -3.07. zmax lies 0.20 above section 1's bank at
    // -1.48.
    EXPECT_NE(console.str().find("zmax:        -1.2800\nzmin:        -3.0700\n"), std::string::npos) << console.str();
}

TEST_F(XsPlotRun, DistanceTicksEveryThreeMetresAndElevationTicksBelowEightyPercent)
{
    // One section gives one panel per page, so a label's position alone tells which axis it
    // belongs to.
    settings({"3"}, {});
    ASSERT_EQ(run(), 0) << errors.str();
    const std::vector<std::string> lines = plot();
    std::vector<std::string> distances, elevations;
    for (const std::string& line : lines) {
        if (line.rfind("SY", 0) != 0)
            continue;
        // Two letters and four 8-wide numbers fill 34 columns, then come a space and a quote, so
        // the text starts at 36; the length drops the closing quote.
        const std::string text = line.substr(36, line.size() - 37);
        if (line.substr(10, 8) == "  142.00")
            distances.push_back(text);
        if (line.substr(2, 8) == "    8.00")
            elevations.push_back(text);
    }
    std::vector<std::string> expected;
    for (int d = 0; d <= 30; d += 3)
        expected.push_back(std::to_string(d) + ".0");
    // Later pages repeat the labels, so only the first 11 are compared; min keeps a short list
    // from being padded with empty strings.
    distances.resize(std::min(distances.size(), expected.size()));
    EXPECT_EQ(distances, expected);
    // Section 3: bed -2.70 .. -1.50, limits -2.73 .. -1.25; ticks every 0.2 m up to -1.55,
    // then the next page begins.
    const std::vector<std::string> ticks = {"-2.7", "-2.5", "-2.3", "-2.1", "-1.9", "-1.7",
                                            "-2.7"};
    elevations.resize(std::min(elevations.size(), ticks.size()));
    EXPECT_EQ(elevations, ticks);
    EXPECT_EQ(CountLines(lines, "SY   20.00  180.00    4.00    0.00 \"(I=   3)\""), 3);
    EXPECT_TRUE(PlayEveryPage(caseDir + "/xsplot.plt").badLines.empty());
}

class XsPlotDeepWater : public XsPlotRun, public ::testing::WithParamInterface<double> {};

// Deep water over a flat bed: every water line stays inside its panel, every page plays
// clean, and the ticks still start at the bed's lower limit.
TEST_P(XsPlotDeepWater, WaterStaysInItsPanel)
{
    const double depth = GetParam();
    result.bed = [](int, int) { return -1.47; };
    result.depth = [depth](int, int, double) { return depth; };
    result.write(caseDir + "/Case.out");
    ASSERT_EQ(run(), 0) << errors.str();
    const std::vector<std::string> lines = plot();
    EXPECT_EQ(CountLines(lines, "SY    8.00  150.00    4.00    0.00 \"-1.5\""), 3);
    // Guards the next check, which would find nothing outside if no line matched.
    EXPECT_EQ(CountLines(lines, "NP  11"), 3 * 8);
    EXPECT_EQ(StretchesOutsidePanels(lines, "NP  11", PanelStack{8, 4, 150.0f, 45.0f, 35.0f}),
              std::vector<std::string>{});
    const PlayResult played = PlayEveryPage(caseDir + "/xsplot.plt");
    EXPECT_EQ(played.pages, 3);
    EXPECT_TRUE(played.badLines.empty()) << played.badLines.front();
}

INSTANTIATE_TEST_SUITE_P(XsPlot, XsPlotDeepWater, ::testing::Values(1.0, 3.0));

TEST_F(XsPlotRun, UntouchedSettingsEndSilently)
{
    // A dialog that brings no lines counts as a normal end, hence exit code 0.
    dialog.lines.clear();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dialog.names, std::vector<std::string>{"xsset"});
    EXPECT_FALSE(std::filesystem::exists(caseDir + "/xsplot.plt"));
}

}  // namespace
