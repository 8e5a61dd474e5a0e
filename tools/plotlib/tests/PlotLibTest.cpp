/*
 * Pins the text that PlotLib writes, record by record, since the fixed column widths are part of
 * the plot file format. The fixture opens a new file for each test, the test draws into it, and
 * records() ends the plot and returns what lies between the opening and closing records. Number
 * texts and the extent report need no open plot and are checked through return values and the
 * console stream.
 */
#include "PlotLib.h"

#include "ResultFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace veks::plot;
using namespace veks::plot::testing;

// A plot file written by a fresh library; records() reads it back after the plot end.
class PlotRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lib.OpenPlot(folder.file("t.plt"), 9, 2)); }

    // Call it once, as the last step: code 999 ends the plot, so nothing drawn later would be
    // among the lines returned.
    std::vector<std::string> records()
    {
        lib.Plot(0, 0, 999);
        std::vector<std::string> lines = ReadLines(folder.file("t.plt"));
        lines.erase(lines.begin(), lines.begin() + 3);  // opening records
        lines.pop_back();                               // plot end
        return lines;
    }

    // The order matters: lib is destroyed before the stream it was given and before the folder
    // that holds its file.
    TempFolder folder;
    std::ostringstream console;
    PlotLib lib{console};
};

TEST_F(PlotRecords, OpeningRecordsAndLineEnds)
{
    lib.Plot(0, 0, 999);
    const std::string bytes = ReadFile(folder.file("t.plt"));
    EXPECT_EQ(bytes, "NP   1\r\nSN ＭＳ ゴシック\r\nFM  9  2  1\r\nPL    0.00    0.00 999\r\n");
}

// Code -3 moves and makes the point the new origin, so (0, 0) then lands on 20, 156. Code 888
// writes no record and puts the origin back to zero. Code 777 writes 5, 5 without adding the
// origin, which stays at 20, 20, and code 1 writes nothing. The last x, 123456 + 20, needs nine
// characters in a field of eight and becomes stars.
TEST_F(PlotRecords, NegativeCodesRebaseTheOrigin)
{
    lib.Plot(20, 156, -3);
    lib.Plot(0, 0, 3);
    lib.Plot(0, 0, 888);
    lib.Plot(5, 5, 2);
    lib.Plot(20, 20, -3);
    lib.Plot(5, 5, 777);
    lib.Plot(1, 1, 1);
    lib.Plot(123456, 0, 2);
    const std::vector<std::string> expected = {
        "PL   20.00  156.00   3", "PL   20.00  156.00   3", "PL    5.00    5.00   2",
        "PL   20.00   20.00   3", "PL    5.00    5.00 777", "PL********   20.00   2",
    };
    EXPECT_EQ(records(), expected);
}

// Pen 1 is already set by the opening records, so NewPen(1) writes nothing. SelectFont does not
// compare and writes its record at each call.
TEST_F(PlotRecords, NewPenWritesOnlyChanges)
{
    lib.NewPen(1);
    lib.NewPen(35);
    lib.NewPen(35);
    lib.SelectFont(2);
    lib.SelectFont(2);
    const std::vector<std::string> expected = {"NP  35", "SN ＭＳ ゴシック",
                                               "SN ＭＳ ゴシック"};
    EXPECT_EQ(records(), expected);
}

struct NumberCase {
    float value;
    int decimals;
    const char* text;
};

class NumberTexts : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTexts, MagnitudeWithItsSign)
{
    EXPECT_EQ(PlotLib::NumberText(GetParam().value, GetParam().decimals), GetParam().text);
}

// Decimals of -1 drop the point and 0 keeps it. Digits are cut, not rounded (2.999 gives 2.99),
// except just below the next step, where 0.99999 gives 1.00. A value that is cut to zero loses its
// sign, and 1e9 with two decimals would need 13 characters, so it comes back as ten stars.
INSTANTIATE_TEST_SUITE_P(PlotLib, NumberTexts, ::testing::Values(
    NumberCase{0.5f, 1, "0.5"}, NumberCase{12.0f, -1, "12"}, NumberCase{12.0f, 0, "12."},
    NumberCase{2.999f, 2, "2.99"}, NumberCase{0.99999f, 2, "1.00"},
    NumberCase{-0.25f, 2, "-0.25"}, NumberCase{-1.5f, 1, "-1.5"},
    NumberCase{-0.0001f, 1, "0.0"}, NumberCase{-12.0f, -1, "-12"},
    NumberCase{1234567.0f, 1, "1234567.0"}, NumberCase{1e9f, 2, "**********"}));

// A coordinate of 999 means "go on from the last text": six characters of height 4 advance by half
// the height each, so 15 + 6 * 2 = 27. The last argument limits the characters written, hence
// "ab".
TEST_F(PlotRecords, TextsContinueAtTheEndOfTheLastOne)
{
    lib.Number(15, 192, 4, 600.0f, 0, 2);
    lib.Symbol(999, 999, 4, "(s)", 0, 3);
    lib.Symbol(0, 0, 3, "abcdef", 90, 2);
    const std::vector<std::string> expected = {
        "SY   15.00  192.00    4.00    0.00 \"600.00\"",
        "SY   27.00  192.00    4.00    0.00 \"(s)\"",
        "SY    0.00    0.00    3.00   90.00 \"ab\"",
    };
    EXPECT_EQ(records(), expected);
}

TEST_F(PlotRecords, FilledCircleMarker)
{
    lib.Symbol(10, 10, 2, "", 0, -4);
    const std::vector<std::string> r = records();
    ASSERT_EQ(r.size(), 22u);
    EXPECT_EQ(r[0], "HT  1 -1");
    EXPECT_EQ(r[1], "PO  20   1");
    EXPECT_EQ(r[21], "PO   11.00   10.00");  // theta 360 degrees
}

TEST_F(PlotRecords, OutlinePolygonMovesToTheLastPoint)
{
    lib.Polygon({0, 1, 1}, {0, 0, 1}, 3, 0);
    const std::vector<std::string> expected = {
        "PL    1.00    1.00   3", "PL    0.00    0.00   2", "PL    1.00    0.00   2",
        "PL    1.00    1.00   2",
    };
    EXPECT_EQ(records(), expected);
}

// The period is 1.0 with the pen down for 0.5. The first call stops at 2.25, halfway through a
// dash, and the next one finishes it at 2.50 instead of starting afresh. The period ends exactly
// at 3.00, so a dash of no length follows.
TEST_F(PlotRecords, DashesCarryAcrossCalls)
{
    lib.DashedPlot(0, 0, 3, 1.0f, 0.5f);
    lib.DashedPlot(2.25f, 0, 2, 1.0f, 0.5f);
    lib.DashedPlot(3.0f, 0, 2, 1.0f, 0.5f);
    const std::vector<std::string> expected = {
        "PL    0.00    0.00   3", "PL    0.50    0.00   2", "PL    1.00    0.00   3",
        "PL    1.50    0.00   2", "PL    2.00    0.00   3", "PL    2.25    0.00   2",
        "PL    2.50    0.00   2", "PL    3.00    0.00   3", "PL    3.00    0.00   2",
    };
    EXPECT_EQ(records(), expected);
}

// Each number takes three columns, so 0, 51, 204 run together as "  0 51204". The table gives 38
// records, whose index is not the pen number, and a component of 300 is held at 255.
TEST_F(PlotRecords, PenColourTable)
{
    lib.DefinePenColors();
    lib.PenColor(5, 0, 0, 300);
    const std::vector<std::string> r = records();
    ASSERT_EQ(r.size(), 39u);
    EXPECT_EQ(r[0], "CL  1  0  0  0");
    EXPECT_EQ(r[8], "CL 13  0 51204");
    EXPECT_EQ(r[37], "CL 37  0  0255");
    EXPECT_EQ(r[38], "CL  5  0  0255");
}

TEST(PlotExtent, ReportsSpacingExtentsAndPageFit)
{
    std::ostringstream console;
    PlotLib lib(console);
    // 3 x 2 nodes, 10 m along and 4 m across.
    lib.ReportPlotExtent({0, 10, 20, 0, 10, 20}, {0, 0, 0, 4, 4, 4}, 3, 2);
    // The extents are not passed here: the fit uses those kept by ReportPlotExtent, which must
    // come first.
    lib.FitPlotScale(20, 40);
    EXPECT_EQ(console.str(),
              "ds max(m)        10.0000\nds min(m)         4.0000\nplxmax(m)        20.0000\n"
              "plymax(m)         4.0000\nplxmin(m)         0.0000\nplymin(m)         0.0000\n"
              "dsc:        12.1500\n");
}

}  // namespace
