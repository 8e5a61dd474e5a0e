/*
 * Checks the text of the result file character by character, and the rule that picks the output
 * steps. The header and snapshot tests fill a tiny grid, write it to a file in a temporary case
 * folder, close it and compare the lines read back. Column widths, commas and exponent form are
 * therefore part of what is pinned down. The schedule test needs no file and only asks about each
 * step number in turn.
 */
#include "CaseFolder.h"
#include "LineFile.h"
#include "ResultFile.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace veks::solver;

namespace {

// Three by two nodes enclose just two cells. The coordinates differ by node and y is negative, so
// a swapped column or a lost sign shows up in the text.
SolverState SmallGrid()
{
    SolverState s;
    s.allocate(3, 2);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j) {
            const std::size_t k = s.node(i, j);
            s.x[k] = 10.0 * i;
            s.y[k] = -5.0 * j;
            s.z[k] = 123.4567;
            s.n[k] = 0.03;
            s.bedflag[k] = 1;
            s.veg[k] = -1.0;
        }
    }
    return s;
}

std::vector<std::string> Head(const SolverState& s, const SolverParams& p)
{
    CaseFolder c;
    veks::engines::LineFile file(c.path("Case.out"));
    WriteResultHeader(file, s, p);
    // Closed before reading, so that the lines read back are the complete output.
    file.close();
    return c.lines("Case.out");
}

TEST(ResultHeader, MatchesTheExampleLayout)
{
    SolverParams p;
    p.dt = 1.0;
    p.nt = 120;
    p.dt_out_s = 3600.0;
    p.hst = 0.01;
    p.n_attr = 2;
    const std::vector<std::string> head = Head(SmallGrid(), p);
    // Four lines of run data, one of column titles and one for each of the six nodes.
    ASSERT_EQ(head.size(), 11u);
    EXPECT_EQ(head[0], "         1.0000");
    EXPECT_EQ(head[1], "           0.00,         120.00,        3600.00,");
    EXPECT_EQ(head[2], "         0.0100");
    EXPECT_EQ(head[3], "    3,    2,");
    EXPECT_EQ(head[4], "    i,    j,     x_coord(m),     y_coord(m),    rb_hight(m),"
                       "      roughness, rbv_calc_point,");
    // Two index columns of 6 characters and five value columns of 16, commas included: 12 + 80 =
    // 92.
    EXPECT_EQ(head[4].size(), 92u);
    EXPECT_EQ(head[5], "    1,    1,  0.1000000E+02, -0.5000000E+01,  0.1234567E+03,"
                       "  0.3000000E-01,              1");
    EXPECT_EQ(head[10].substr(0, 12), "    3,    2,");
}

TEST(ResultHeader, VegetationColumnOnlyWithThreeAttributes)
{
    SolverParams p;
    p.dt = 0.7;
    p.nt = 5143;
    p.dt_out_s = 10.0;
    p.n_attr = 3;
    const std::vector<std::string> head = Head(SmallGrid(), p);
    EXPECT_EQ(head[0], "         0.7000");
    // The end time is dt times nt: 0.7 * 5143 = 3600.1.
    EXPECT_EQ(head[1], "           0.00,        3600.10,          10.00,");
    EXPECT_EQ(head[4].size(), 108u);
    EXPECT_EQ(head[4].substr(92), " vegetation_set,");
    // Node rows end without a comma, so the 92-character layout fills only 91 here and the
    // separator before the extra value sits at index 91.
    EXPECT_EQ(head[5].substr(91), ", -0.1000000E+01");
}

TEST(ResultSnapshot, NodeMeansAndBedChange)
{
    SolverState s = SmallGrid();
    // Cells (1,1) and (2,1); column 3 and row 2 are the ghost copies.
    const double h[2] = {1.0, 3.0};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 0; j <= 2; ++j) {
            const int ic = i == 3 ? 2 : i;
            s.h[s.cell(i, j)] = h[ic - 1];
            s.zb[s.cell(i, j)] = 10.0 + ic;
            s.zb0[s.cell(i, j)] = 10.0;
        }
    }
    s.u[s.node(2, 1)] = 0.5;
    s.time = 3600.0;
    s.it = 7;
    CaseFolder c;
    veks::engines::LineFile file(c.path("Case.out"));
    std::ostringstream console;
    WriteResultSnapshot(file, s, console);
    file.close();
    const std::vector<std::string> lines = c.lines("Case.out");
    ASSERT_EQ(lines.size(), 2u + 6u);
    EXPECT_EQ(lines[0], "        3600.00");
    EXPECT_EQ(lines[2], "    1,    1,  0.0000000E+00,  0.0000000E+00,  0.1000000E+01,"
                        "  0.1100000E+02,  0.1000000E+01,");
    EXPECT_EQ(lines[4], "    2,    1,  0.5000000E+00,  0.0000000E+00,  0.2000000E+01,"
                        "  0.1150000E+02,  0.1500000E+01,");
    EXPECT_EQ(Fields(lines[7])[4], "0.3000000E+01");
    // The console shows the step number and the time in hours, 3600 s giving 1.00.
    EXPECT_EQ(console.str(), "\ncall outpt1         7      1.00\n\n");
}

struct ScheduleCase {
    int n_out0, n_outint, nt;
    std::vector<int> steps;
};

class OutputStepRule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(OutputStepRule, MultiplesFromTheStartAndTheLastStep)
{
    const ScheduleCase& c = GetParam();
    SolverParams p;
    p.n_out0 = c.n_out0;
    p.n_outint = c.n_outint;
    p.nt = c.nt;
    std::vector<int> steps;
    for (int it = 1; it <= c.nt; ++it) {
        if (IsOutputStep(it, p))
            steps.push_back(it);
    }
    EXPECT_EQ(steps, c.steps);
}

// Multiples count from step 0, not from n_out0: a start of 5 with interval 3 gives 6, 9, 12 rather
// than 5, 8, 11. A start beyond the end leaves just the last step, and a last step that is also a
// multiple appears once.
INSTANTIATE_TEST_SUITE_P(Cases, OutputStepRule,
                         ::testing::Values(ScheduleCase{0, 4, 10, {4, 8, 10}},
                                           ScheduleCase{5, 3, 12, {6, 9, 12}},
                                           ScheduleCase{20, 3, 12, {12}},
                                           ScheduleCase{0, 1, 3, {1, 2, 3}}));

}  // namespace
