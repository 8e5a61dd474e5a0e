/*
 * Each test makes a short run and checks the text it leaves. Three of them capture the console,
 * cut out the first status block with FirstBlock and compare lines by their position in it, so an
 * added or dropped line shifts the indexes. The last one reads the trace file and reduces it to
 * its sequence of markers.
 */
#include "MixCase.h"

#include "DisplayText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// The console status block in both languages and the trace of the last pass.
namespace {

// Empty lines are kept, since FirstBlock finds the end of a block by them.
std::vector<std::string> ConsoleLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The first status block of a run: the lines between its title and the two empty lines.
std::vector<std::string> FirstBlock(const std::string& console)
{
    const std::vector<std::string> lines = ConsoleLines(console);
    std::vector<std::string> block;
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("Ver.1") == std::string::npos)
        ++k;
    // The first increment skips the title line. A pair of empty lines ends the block only once
    // something has been collected, so empty lines right after the title do not end it. If the
    // title is not found, the block comes back empty and the size checks of the tests fail.
    for (++k; k + 1 < lines.size() && !(lines[k].empty() && lines[k + 1].empty() && !block.empty());
         ++k)
        block.push_back(lines[k]);
    return block;
}

// Calculation type "2" moves the bed and "1" computes the flow alone. The bed starts at once, and
// the run lasts 600 s at a step of 1 s.
void SetShortBedRun(const MixCase& c, const std::string& ical)
{
    c.setLine(2, ical);
    c.setLine(5, "0.0");
    c.setLine(6, "600.0");
    c.setLine(7, "1.0");
    c.setLine(12, "0.002");
}

TEST(MixsolveStatus, EnglishBlockShowsEveryValueOfABedRun)
{
    MixCase c;
    SetShortBedRun(c, "2");
    std::string console;
    ASSERT_EQ(c.run(&console), 0);
    const std::vector<std::string> block = FirstBlock(console);
    const std::vector<std::string> labels = {
        " Present calculation time                   =",
        " Start time of bed deformation              =",
        " End time                                   =",
        " Water discharge at upstream end            =",
        " Time step of flow                          =",
        " Water level at downstream end              =",
        " Initial bed slope                          =",
        " Coefficient for secondary flow             =",
        " Thickness of exchange layer                =",
        " (Supplied)/(Equilibrium sediment discharge)=",
        " (dt of bed deformation)/(dt of flow)       ="};
    // One empty line, 11 values, another empty line and six switches make 19. Stopping here keeps
    // the indexes below within the block.
    ASSERT_GE(block.size(), labels.size() + 8) << console;
    EXPECT_EQ(block[0], "");
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const std::string& line = block[1 + k];
        EXPECT_EQ(line.substr(0, 45), labels[k]);
        // Labels fill 45 columns and numbers the next 17, with seven decimals, so the point is the
        // eighth character from the end: "      600.0000000".
        const std::string value = line.substr(45, 17);
        EXPECT_EQ(value.size(), 17u);
        EXPECT_EQ(value[value.size() - 8], '.') << line;
    }
    EXPECT_EQ(block[1].substr(45), "      600.0000000 s    ");
    EXPECT_EQ(block[3].substr(45), "      600.0000000 s    ");
    EXPECT_EQ(block[9].substr(45), "        0.0500000 m    ");
    const std::vector<std::string> switches(block.begin() + 12, block.begin() + 19);
    EXPECT_EQ(switches, (std::vector<std::string>{
                            "", " Type of calculation: Bed deformation",
                            " Type of sediment transport: Bed load only",
                            " Bed material: Uniform", " Vegetation density data: Not in use",
                            " Vegetation height data: Not in use",
                            " Rigid bed height data: Not in use"}));
}

TEST(MixsolveStatus, FlowRunLeavesOutTheBedLines)
{
    MixCase c;
    SetShortBedRun(c, "1");
    std::string console;
    ASSERT_EQ(c.run(&console), 0);
    const std::vector<std::string> block = FirstBlock(console);
    // An empty line, the seven values left without the four bed lines, another empty line and
    // three switches.
    ASSERT_EQ(block.size(), 12u) << console;
    for (const std::string& line : block) {
        for (const char* absent : {"Start time of bed", "exchange layer", "(Supplied)",
                                   "(dt of bed", "transport", "Bed material", "Rigid bed"})
            EXPECT_EQ(line.find(absent), std::string::npos) << line;
    }
    EXPECT_EQ(block[9], " Type of calculation: Flow calculation only");
}

TEST(MixsolveStatus, JapaneseValuesLineUpByDisplayWidth)
{
    ChannelSpec spec;
    spec.language = "jp";
    MixCase c(spec);
    SetShortBedRun(c, "2");
    std::string console;
    ASSERT_EQ(c.run(&console), 0);
    const std::vector<std::string> block = FirstBlock(console);
    ASSERT_GE(block.size(), 7u) << console;
    // Japanese characters take more bytes than columns, so widths are measured as displayed. A
    // label of 17 columns and a number of 15 make 32, a unit field of 6 makes 38, and two such
    // cells make 76.
    for (std::size_t k = 1; k <= 6; ++k) {
        const std::string& line = block[k];
        const int width = veks::engines::DisplayWidth(line);
        EXPECT_TRUE(width == 32 || width == 38 || width == 76) << width << ": " << line;
    }
    EXPECT_NE(console.find("計算の種類：河床変動計算"), std::string::npos);
    EXPECT_EQ(block[4].substr(0, 38), "              dt=        1.00000 s    ") << block[4];
}

TEST(MixsolveStatus, TraceHoldsTheMarkersOfTheLastPass)
{
    MixCase c;
    SetShortBedRun(c, "2");
    c.setLine(6, "2.0");
    ASSERT_EQ(c.run(), 0);
    std::vector<std::string> lines = c.lines("Overflow.dat");
    std::vector<std::string> markers;
    for (const std::string& line : lines) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        // Keeps the first word of a line, ended by a space or a comma. If neither follows, the
        // count is huge and substr runs to the end of the line.
        markers.push_back(line.substr(first, line.find_first_of(" ,", first) - first));
    }
    // The stage and momentum sequences each occur twice in a pass, so they are built once and
    // inserted twice. Order counts, and one extra marker fails the comparison.
    std::vector<std::string> stage = {"231", "232", "233", "235", "236", "237"};
    std::vector<std::string> momentum = {"241", "2411", "2412", "2414", "242", "246"};
    std::vector<std::string> expected = {"2", "23"};
    expected.insert(expected.end(), stage.begin(), stage.end());
    expected.push_back("24");
    expected.insert(expected.end(), momentum.begin(), momentum.end());
    expected.push_back("25");
    expected.insert(expected.end(), stage.begin(), stage.end());
    expected.push_back("26");
    expected.insert(expected.end(), momentum.begin(), momentum.end());
    for (const char* m : {"271", "272", "273", "3", "4", "31", "32", "33", "34", "5", "T="})
        expected.push_back(m);
    EXPECT_EQ(markers, expected);
}

}  // namespace
