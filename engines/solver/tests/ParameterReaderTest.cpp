/*
 * Checks how a case file is turned into solver parameters, and which parameter sets a run refuses.
 * Case files are built as lists of lines from section blocks, put together by Join and read by
 * Read, which returns the parameters with the console text. Because sections act in the order they
 * stand in, several cases turn on that order. The last group skips the parsing and passes
 * parameter sets straight to CheckRunParameters.
 */
#include "CaseFolder.h"
#include "InputError.h"
#include "ItemReader.h"
#include "ParameterReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace veks::solver;
using veks::engines::InputError;
using veks::engines::ItemReader;

namespace {

struct Parsed {
    SolverParams p;
    std::string console;
};

// Starts from default parameters on each call, so nothing carries over between reads in one test.
// workDir is where the structure line file is looked up.
Parsed Read(const std::vector<std::string>& lines, const std::string& workDir = "")
{
    Parsed r;
    ItemReader reader("Case.dat", lines);
    std::ostringstream console;
    ReadParameterFile(reader, r.p, workDir, console);
    r.console = console.str();
    return r;
}

// Values count by position; the text after the exclamation mark is a remark. Index 2 is the time
// step, which some cases replace.
const std::vector<std::string> kParameter = {
    "[parameter]", "            1   !bed", "     0.123456   !dt", "          1.0   !end",
    "          0.5   !first", "        600.0   !interval", "          0.0   !bed start",
    "        900.0   !monitor"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The fourth value is the inverse of the slope, so 1000 gives 0.001.
std::vector<std::string> Flow(const char* n, const char* rmin)
{
    return {"[flow condition]", std::string("    ") + n + "   !n", "    1.0   !alpha",
            "    0.01   !hst", "    1000   !1/I", std::string("    ") + rmin + "   !Rmin"};
}

TEST(ParameterReader, EndOnlyKeepsTheDefaults)
{
    const Parsed r = Read({"[end]"});
    // Section lines are echoed with a blank behind them, which the exact comparisons in this file
    // depend on.
    EXPECT_EQ(r.console, "[end] \n");
    EXPECT_EQ(r.p.dt, 0.0);
    EXPECT_EQ(r.p.nt, 0);
    EXPECT_EQ(r.p.dt_mon_s, 900.0);
    EXPECT_EQ(r.p.idown, 1);
    EXPECT_EQ(r.p.iform, 1);
    EXPECT_EQ(r.p.isecbed, 2);
    EXPECT_EQ(r.p.icont, 0);
    EXPECT_EQ(r.p.n_chk, 0);
    EXPECT_EQ(r.p.n_line, 0);
}

TEST(ParameterReader, RoundsTheTimeStepAndDerivesStepCounts)
{
    Parsed r = Read(Join({kParameter, {"[end]"}}));
    // The step is rounded to five decimals, from 0.123456 to 0.12346.
    EXPECT_EQ(r.p.dt, 0.12346);
    EXPECT_NE(r.console.find("タイムステップ：dt= 0.12346\n"), std::string::npos);

    std::vector<std::string> lines = Join({kParameter, {"[end]"}});
    lines[2] = "    0.5   !dt";
    r = Read(lines);
    // End and first output are in hours, the output interval in seconds. With a step of 0.5 s, 1.0
    // h is 3600 / 0.5 = 7200 steps, 0.5 h is 3600 steps and 600 s is 1200 steps.
    EXPECT_EQ(r.p.nt, 7200);
    EXPECT_EQ(r.p.n_out0, 3600);
    EXPECT_EQ(r.p.n_outint, 1200);
    EXPECT_EQ(r.p.n_bed0, 0);
    EXPECT_EQ(r.console,
              "[parameter] \nタイムステップ：dt= 0.5\n計算終了時間    ： 1.0 7200\n"
              "計算開始時間    ： 0.5 3600\n計算出力間隔    ： 600.0 1200\n"
              "河床変動の開始： 0.0 0\n\n[end] \n");
}

struct FlowCase {
    const char* name;
    const char* n;
    const char* rmin;
    int irough;
    double inv_rmin;
    const char* echo;
};

class ParameterReaderFlow : public ::testing::TestWithParam<FlowCase> {};

// A negative n selects roughness per node, mode 2; zero or more selects one value for the grid,
// mode 1. The radius is kept as its inverse, 1 / 50 = 0.02, and a radius of zero or less gives 0.
TEST_P(ParameterReaderFlow, SetsRoughnessModeAndRadius)
{
    const FlowCase& c = GetParam();
    const Parsed r = Read(Join({Flow(c.n, c.rmin), {"[end]"}}));
    EXPECT_EQ(r.p.irough, c.irough);
    EXPECT_DOUBLE_EQ(r.p.inv_rmin, c.inv_rmin);
    EXPECT_EQ(r.p.slope, 0.001);
    EXPECT_EQ(r.p.nu_num, 0.0);
    EXPECT_NE(r.console.find(c.echo), std::string::npos) << r.console;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterReaderFlow,
    ::testing::Values(FlowCase{"PerNode", "-1", "50", 2, 0.02, "粗度係数、座標設定による -1.0\n"},
                      FlowCase{"UniformZero", "0", "0", 1, 0.0, "粗度係数、全座標同じ 0.0\n"},
                      FlowCase{"NegativeRadius", "0.03", "-5", 1, 0.0,
                               "水平渦動粘性係数のα： 1.0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParameterReader, SectionLinesAreMatchedExactly)
{
    std::vector<std::string> lines = Join({kParameter, {"[end]"}});
    // Blanks behind the name do no harm.
    lines[0] = "[parameter]   ";
    EXPECT_EQ(Read(lines).p.ibed, 1);

    // A blank in front hides the section: its values are not read and nothing is echoed.
    lines[0] = " [parameter]";
    Parsed r = Read(lines);
    EXPECT_EQ(r.p.ibed, 0);
    EXPECT_EQ(r.console, "[end] \n");

    // With a capital letter the line is echoed like a section, but its values are not taken, so dt
    // stays 0.
    lines[0] = "[Parameter]";
    r = Read(lines);
    EXPECT_EQ(r.p.dt, 0.0);
    EXPECT_EQ(r.console, "[Parameter] \n[end] \n");
}

TEST(ParameterReader, LaterSectionsOverrideAndOrderMatters)
{
    const std::vector<std::string> bed = {
        "[bed variation condition]", "    1   !formula", "    0", "    0.001", "    2.65",
        "    1.0", "    0.4", "    0.7", "    0.35", "    0.4", "    7.0   !N*", "    2.0"};
    // The bed section comes before the parameter section has set ibed to 1. Its values are stored
    // all the same, but its console lines are left out.
    Parsed r = Read(Join({bed, kParameter, {"[end]"}}));
    EXPECT_EQ(r.console.find("掃流砂式"), std::string::npos);
    EXPECT_EQ(r.p.nstar, 7.0);

    r = Read(Join({kParameter, bed, {"[end]"}}));
    EXPECT_NE(r.console.find("掃流砂式：meyer-peter muller\nＮ* 7.0\n最大洗掘深さ設定 2.0\n"),
              std::string::npos);

    // The second flow section wins and moves the mode from per node back to uniform.
    r = Read(Join({Flow("-1", "0"), Flow("0.025", "0"), {"[end]"}}));
    EXPECT_EQ(r.p.irough, 1);
    EXPECT_EQ(r.p.n_case, 0.025);
}

TEST(ParameterReader, ReadsCheckPointsSpecialSetAndUnusedSections)
{
    // Check points may be separated by commas or blanks and are stored from index 1. The values of
    // the dump and orifice sections have to be consumed as well, or the sections behind them would
    // be misread.
    const Parsed r = Read({"[check write point]", "    2   !count", "    3,  4   !first point",
                           "   10 2", "[special set]", "    1", "    9", "    1", "    0",
                           "[dump]", "    5.0", "[orifice]", "    1.0", "    2.0", "    3",
                           "    4.0", "[end]"});
    EXPECT_EQ(r.p.n_chk, 2);
    EXPECT_EQ(r.p.chk_i[1], 3);
    EXPECT_EQ(r.p.chk_j[1], 4);
    EXPECT_EQ(r.p.chk_i[2], 10);
    EXPECT_EQ(r.p.chk_j[2], 2);
    EXPECT_EQ(r.p.icont, 1);
    EXPECT_EQ(r.p.idown, 9);
    // Third of the four values in the orifice section.
    EXPECT_EQ(r.p.orifice_c, 3);
    EXPECT_NE(r.console.find("流れ計算で２次流計算を行う設定になっています。\n"
                             "掃流砂に２次流を考慮しない設定になっています。\n"
                             "下流端水位がフリーになっています\n"),
              std::string::npos);
}

TEST(ParameterReader, UnreadableCheckCountKeepsTheEarlierCount)
{
    // The count in the second section cannot be read, so the 1 from the first still holds. One
    // point line is therefore read, and it replaces 5 6 with 7 8.
    const Parsed r = Read({"[check write point]", "    1", "    5 6", "[check write point]",
                           "    x   !no count", "    7 8", "[end]"});
    EXPECT_EQ(r.p.n_chk, 1);
    EXPECT_EQ(r.p.chk_i[1], 7);
    EXPECT_EQ(r.p.chk_j[1], 8);
}

TEST(ParameterReader, ReadsTheStructureLineFile)
{
    CaseFolder c;
    // The first line is the count. Each further line gives i, j and type, with commas or blanks
    // between them, and text after the third value is ignored.
    c.writeLines("lines.txt", {"    2", "    3,    2,    1, extra", "    4    2    3"});
    const Parsed r =
        Read({"[structure set for line]", "\"lines.txt\"", "[end]"}, c.dir().string());
    EXPECT_EQ(r.p.n_line, 2);
    EXPECT_EQ(r.p.line_i[1], 3);
    EXPECT_EQ(r.p.line_type[1], 1);
    EXPECT_EQ(r.p.line_i[2], 4);
    EXPECT_EQ(r.p.line_type[2], 3);

    // A count of zero is valid and leaves no structure lines.
    c.writeLines("lines.txt", {"    0"});
    EXPECT_EQ(Read({"[structure set for line]", "\"lines.txt\"", "[end]"}, c.dir().string())
                  .p.n_line,
              0);
    // Three lines are announced and one is there, so the read must fail and not leave entries
    // unset.
    c.writeLines("lines.txt", {"    3", "    3,    2,    1"});
    EXPECT_THROW(Read({"[structure set for line]", "\"lines.txt\"", "[end]"}, c.dir().string()),
                 InputError);
}

TEST(ParameterReader, MissingValueLineIsAnInputError)
{
    // Two of the five flow values are given, so the section runs into [end] and then the end of
    // the lines.
    EXPECT_THROW(Read({"[flow condition]", "    0.03", "    1.0", "[end]"}), InputError);
    EXPECT_THROW(Read({"[dump]"}), InputError);
}

struct CheckCase {
    const char* name;
    // Applied to a set that passes, so a refusal can be traced to this one change.
    std::function<void(SolverParams&)> change;
    bool accepted;
};

// Switches the bed on with grain values that pass the check. Table entries call it first and then
// spoil one value; in the other order it would repair the damage.
void WithBed(SolverParams& p)
{
    p.ibed = 1;
    p.d = 0.001;
    p.s = 2.65;
    p.lambda = 0.4;
    p.kappa = 0.4;
}

class RunParameterCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RunParameterCheck, RejectsValuesThatDivideByZero)
{
    SolverParams p;
    p.dt = 1.0;
    p.slope = 0.001;
    p.hst = 0.01;
    p.n_outint = 1;
    // Equal to dt, so the monitor interval is exactly one step, the shortest accepted; 0.99 is
    // refused.
    p.dt_mon_s = 1.0;
    GetParam().change(p);
    std::ostringstream console;
    if (GetParam().accepted)
        EXPECT_NO_THROW(CheckRunParameters(p, "Case.dat", console));
    else
        EXPECT_THROW(CheckRunParameters(p, "Case.dat", console), InputError);
}

// Grain density 1.0 makes s - 1 zero and porosity 1.0 makes 1 - lambda zero. The grain size counts
// just when the bed is on, while kappa is also needed for secondary flow alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunParameterCheck,
    ::testing::Values(
        CheckCase{"Valid", [](SolverParams&) {}, true},
        CheckCase{"NegativeStep", [](SolverParams& p) { p.dt = -1.0; }, false},
        CheckCase{"InfiniteSlope", [](SolverParams& p) { p.slope = 1.0 / 0.0; }, false},
        CheckCase{"NoThreshold", [](SolverParams& p) { p.hst = 0.0; }, false},
        CheckCase{"NoOutputSteps", [](SolverParams& p) { p.n_outint = 0; }, false},
        CheckCase{"MonitorUnderAStep", [](SolverParams& p) { p.dt_mon_s = 0.99; }, false},
        CheckCase{"ContinueFlagTwo", [](SolverParams& p) { p.icont = 2; }, false},
        CheckCase{"GrainValuesUnusedWithoutBed", [](SolverParams& p) { p.d = 0.0; }, true},
        CheckCase{"UsableGrainValues", [](SolverParams& p) { WithBed(p); }, true},
        CheckCase{"NoGrainSize", [](SolverParams& p) { WithBed(p); p.d = 0.0; }, false},
        CheckCase{"GrainAsLightAsWater", [](SolverParams& p) { WithBed(p); p.s = 1.0; }, false},
        CheckCase{"PorosityOne", [](SolverParams& p) { WithBed(p); p.lambda = 1.0; }, false},
        CheckCase{"NoKarmanConstant", [](SolverParams& p) { WithBed(p); p.kappa = 0.0; }, false},
        CheckCase{"SecondaryFlowWithoutKarmanConstant",
                  [](SolverParams& p) { p.isecflow = 1; p.kappa = 0.0; }, false},
        CheckCase{"SecondaryFlowWithKarmanConstant",
                  [](SolverParams& p) { p.isecflow = 1; p.kappa = 0.4; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
