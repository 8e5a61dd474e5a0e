/*
 * Checks how PlotResult reads a result file in sequence: readHead() takes the grid and the
 * starting bed, then each nextBlock() loads one time step until it returns false. The files are
 * made by CaseOut, mostly with a grid small enough to count lines by hand. Incomplete data at the
 * end just ends the blocks, while a damaged head or an extreme value throws InputError with file
 * and line.
 */
#include "PlotResult.h"

#include "InputError.h"
#include "ResultFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace veks::plot;
using namespace veks::plot::testing;
using veks::engines::InputError;

TEST(PlotResultFile, ReadsHeadAndBlocksTwice)
{
    TempFolder folder;
    CaseOut c;
    c.nx = 4;
    c.ny = 3;
    c.bed = [](int i, int j) { return i + 0.1 * j; };
    c.write(folder.file("Case.out"));
    PlotResult r(folder.file("Case.out"));
    r.readHead();
    EXPECT_EQ(r.nx, 4);
    EXPECT_EQ(r.ny, 3);
    EXPECT_FLOAT_EQ(r.hst, 0.01f);
    EXPECT_FLOAT_EQ(r.x[r.at(3, 2)], 20.0f);
    EXPECT_FLOAT_EQ(r.y[r.at(3, 2)], 3.0f);
    EXPECT_FLOAT_EQ(r.z0[r.at(3, 2)], 3.2f);
    // skipHead() goes back to the first block without reading the head again, so the second pass
    // must give the same times and the same last bed.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> times;
        while (r.nextBlock())
            times.push_back(r.time);
        EXPECT_EQ(times, (std::vector<float>{0, 600, 1200}));
        EXPECT_FLOAT_EQ(r.zb[r.at(4, 3)], 4.3f);
        r.skipHead();
    }
}

TEST(PlotResultFile, CutLastBlockEndsTheBlocks)
{
    TempFolder folder;
    CaseOut c;
    c.nx = 3;
    c.ny = 2;
    std::vector<std::string> lines = c.lines();
    // A block of 3 x 2 nodes has eight lines. Without the last three, the third block keeps its
    // time, its heading and three nodes, and the cut at 20 characters breaks the third node as
    // well.
    lines.resize(lines.size() - 3);
    lines.back() = lines.back().substr(0, 20);
    WriteFile(folder.file("Case.out"), Lines(lines));
    PlotResult r(folder.file("Case.out"));
    r.readHead();
    int blocks = 0;
    while (r.nextBlock())
        ++blocks;
    EXPECT_EQ(blocks, 2);
}

TEST(PlotResultFile, DamagedHeadNamesFileAndLine)
{
    TempFolder folder;
    CaseOut c;
    c.nx = 3;
    c.ny = 2;
    std::vector<std::string> lines = c.head();
    lines[7] = "    2,    1,      x,    0.0,    0.0,";
    WriteFile(folder.file("Case.out"), Lines(lines));
    PlotResult r(folder.file("Case.out"));
    try {
        r.readHead();
        FAIL();
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("Case.out, line 8"), std::string::npos)
            << e.what();
    }
    // A head that claims more nodes than the file has lines is refused at once.
    lines[3] = "99999,99999,";
    WriteFile(folder.file("Case.out"), Lines(lines));
    PlotResult big(folder.file("Case.out"));
    EXPECT_THROW(big.readHead(), InputError);
}

// Values no drawing can scale: refused with the file and line, in the head or in a block.
struct OutOfRange {
    const char* name;
    std::function<void(CaseOut&)> spoil;
    const char* line;
};

const OutOfRange kOutOfRange[] = {
    {"BedOf1e300", [](CaseOut& c) { c.bed = [](int i, int) { return i == 2 ? 1e300 : 0.0; }; },
     "Case.out, line 8"},
    {"DepthOf1e100",
     [](CaseOut& c) {
         c.depth = [](int i, int, double t) { return t > 0 && i == 3 ? 1e100 : 0.2; };
     },
     "Case.out, line 26"},
    {"BedChangeOf1e16",
     [](CaseOut& c) { c.change = [](int, int, double t) { return t > 0 ? 1e16 : 0.0; }; },
     "Case.out, line 22"},
    {"TimeOf1e300", [](CaseOut& c) { c.times = {0.0, 1e300}; }, "Case.out, line 20"},
};

class PlotResultValues : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(PlotResultValues, OutOfRangeIsRefusedNamingFileAndLine)
{
    TempFolder folder;
    CaseOut c;
    c.nx = 3;
    c.ny = 2;
    GetParam().spoil(c);
    c.write(folder.file("Case.out"));
    PlotResult r(folder.file("Case.out"));
    try {
        r.readHead();
        // The body is empty because reading alone must raise the error; cases that spoil only a
        // later block get through readHead() first.
        while (r.nextBlock()) {
        }
        FAIL() << "read to the end";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().line), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Values, PlotResultValues, ::testing::ValuesIn(kOutOfRange),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
