/*
 * Feeds the grid reader small grids made in memory and checks what it leaves in the solver state,
 * the parameters and the console. GridLines turns a function of (i, j) into the lines of a grid
 * file, and ReadGrid reads the size, allocates the state and then reads the nodes from the same
 * reader. Rect gives plain node values, of which the cases change one or two fields. Values are
 * looked up through cell(i, j) with indices from 1, so a change in the numbering affects nearly
 * every case here.
 */
#include "CaseFolder.h"
#include "GridReader.h"
#include "InputError.h"
#include "ItemReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

using namespace veks::solver;
using veks::engines::InputError;
using veks::engines::ItemReader;

namespace {

// Values of one node line after its i and j. The field n goes to the roughness column, and veg is
// written just for grids with a vegetation column.
struct Node {
    double x, y, z, n;
    int flag;
    double veg;
};

// A grid file of mx x ny nodes, i outer and j inner, in the layout of calcdata.txt.
std::vector<std::string> GridLines(int mx, int ny, const std::function<Node(int, int)>& node,
                                   bool vegetation, bool lastComma = true)
{
    // At the column widths used here the longest line is 92 characters: 12 for the two indices, 64
    // for four values and 16 for the flag.
    char buf[256];
    std::vector<std::string> lines;
    std::snprintf(buf, sizeof buf, "%5d,%5d", mx, ny);
    lines.emplace_back(buf);
    std::string header = "    i,    j,              x,              y,              z,"
                         "      roughness,        bedflag,";
    if (vegetation)
        header += "     vegetation,";
    // Just the header loses its last comma; the node lines keep theirs.
    if (!lastComma)
        header.pop_back();
    lines.push_back(header);
    // Node (i, j) ends up in lines[2 + (i - 1) * ny + (j - 1)], after the size line and the
    // header. Cases that edit a single node line rely on this.
    for (int i = 1; i <= mx; ++i) {
        for (int j = 1; j <= ny; ++j) {
            const Node n = node(i, j);
            std::snprintf(buf, sizeof buf, "%5d,%5d,%15.4f,%15.4f,%15.4f,%15.4f,%15d,", i, j, n.x,
                          n.y, n.z, n.n, n.flag);
            std::string line = buf;
            if (vegetation) {
                std::snprintf(buf, sizeof buf, "%15.4f,", n.veg);
                line += buf;
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// Everything one read leaves behind, returned by value so that a case can look at it after the
// reader is gone.
struct Grid {
    SolverState s;
    SolverParams p;
    std::string console;
};

// With irough 2 the roughness of the node lines is used, with 1 the value n_case replaces it. A
// non-empty workDir also switches on the mesh structure file, which must then stand there as
// mesh.txt.
Grid ReadGrid(const std::vector<std::string>& lines, int irough = 2, double n_case = -1.0,
              const std::string& workDir = "")
{
    Grid g;
    ItemReader file("calcdata.txt", lines);
    // The size has to come first: allocate needs mx and ny, and ReadGridFile carries on in the
    // same reader behind the size line.
    const auto [mx, ny] = ReadGridSize(file);
    g.s.allocate(mx, ny);
    g.p.irough = irough;
    g.p.n_case = n_case;
    // This step is the 1.000000 in the fourth column of the time step table.
    g.p.dt = 1.0;
    if (!workDir.empty()) {
        g.p.imeshstr = 1;
        g.p.meshstr_file = "mesh.txt";
    }
    std::ostringstream console;
    ReadGridFile(file, g.s, g.p, workDir, "Case.dat", console);
    g.console = console.str();
    return g;
}

Node Rect(int i, int j)
{
    // Cells are 10 long in i and 5 wide in j, and the bed falls by 0.01 per node in i. The
    // shortest side is therefore 5.
    return {(i - 1) * 10.0, (j - 1) * 5.0, 1.0 - 0.01 * i, 0.03, 1, -1.0};
}

TEST(GridReader, CountsFieldsFromTheHeader)
{
    // Seven header fields less i, j, x, y and z leave 2 attributes. The count must be the same
    // without the closing comma; with vegetation it is 8 - 5 = 3.
    EXPECT_EQ(ReadGrid(GridLines(3, 2, Rect, false)).p.n_attr, 2);
    EXPECT_EQ(ReadGrid(GridLines(3, 2, Rect, false, false)).p.n_attr, 2);
    const Grid g = ReadGrid(GridLines(3, 2, [](int i, int j) {
        Node n = Rect(i, j);
        n.veg = 2.0;
        return n;
    }, true));
    EXPECT_EQ(g.p.n_attr, 3);
    EXPECT_EQ(g.s.veg[g.s.cell(1, 1)], 2.0);
    EXPECT_NE(g.console.find("データ項目数    8\n属性項目数    3\n"), std::string::npos);
}

TEST(GridReader, BedFlagIsSetOrNot)
{
    // Flags of any size count as set; four of the largest must not overflow the corner sum.
    const Grid g = ReadGrid(GridLines(3, 3, [](int i, int j) {
        Node n = Rect(i, j);
        // Node (3,3) alone is unset. Cell (1, 1) has four corners of 2147483647, whose plain int
        // sum would overflow.
        n.flag = (i == 3 && j == 3) ? 0 : 2147483647;
        return n;
    }, false));
    const SolverState& s = g.s;
    EXPECT_EQ(s.cellflag[s.cell(1, 1)], 1);
    EXPECT_EQ(s.cellflag[s.cell(2, 2)], 1);
    EXPECT_EQ(s.bedflag[s.cell(3, 1)], 1);   // a node flag as kept in the last column
}

TEST(GridReader, BuildsCellValuesFromTheCorners)
{
    // Cell (1, 1) has the corners (1,1), (2,1), (1,2), (2,2).
    const Grid g = ReadGrid(GridLines(3, 3, [](int i, int j) {
        Node n = Rect(i, j);
        // Cell (1, 1) gets two corners of 0.03 and two of 0.05, so the mean is 0.04.
        n.n = (j == 1) ? 0.03 : 0.05;
        n.flag = (i == 2 && j == 2) ? 0 : 1;
        const double veg[3][3] = {{-1, 2, 0}, {4, 0, 0}, {0, 0, 0}};
        n.veg = veg[i - 1][j - 1];
        return n;
    }, true));
    const SolverState& s = g.s;
    EXPECT_DOUBLE_EQ(s.n[s.cell(1, 1)], 0.04);
    EXPECT_EQ(s.bedflag[s.cell(1, 1)], 1);       // three corners set
    EXPECT_EQ(s.bedflag[s.cell(2, 2)], 1);       // (2,2) unset, the other three set
    // Column 3 equals mx and has no nodes beyond it, so it has no four corners to combine:
    // cellflag is 0 there.
    EXPECT_EQ(s.cellflag[s.cell(3, 2)], 0);
    EXPECT_EQ(s.bedflag[s.cell(3, 2)], 1);       // last column keeps the node flag
    // Just the positive corners enter the mean: (2 + 4) / 2 = 3. Cell (2, 2) has four zeros, hence
    // no positive corner, and gets -1.
    EXPECT_DOUBLE_EQ(s.veg[s.cell(1, 1)], 3.0);  // corners -1, 2, 4, 0
    EXPECT_DOUBLE_EQ(s.veg[s.cell(2, 2)], -1.0);
    // The nodes of i = 1 lie at 0.99 and those of i = 2 at 0.98, so the cell lies at 0.985.
    EXPECT_DOUBLE_EQ(s.zb[s.cell(1, 1)], 1.0 - 0.015);
    // The bed continues past the real cells: column 3 repeats column 2, row 0 repeats row 1 and
    // row 3 repeats row 2.
    EXPECT_EQ(s.zb[s.cell(3, 1)], s.zb[s.cell(2, 1)]);
    EXPECT_EQ(s.zb[s.cell(1, 0)], s.zb[s.cell(1, 1)]);
    EXPECT_EQ(s.zb[s.cell(1, 3)], s.zb[s.cell(1, 2)]);
    EXPECT_EQ(s.zb0[s.cell(2, 1)], s.zb[s.cell(2, 1)]);
    EXPECT_EQ(s.zb0_copy[s.cell(2, 1)], s.zb[s.cell(2, 1)]);
    EXPECT_EQ(g.p.dx_min, 5.0);
}

TEST(GridReader, FlagCellNeedsThreeCorners)
{
    const Grid g = ReadGrid(GridLines(2, 2, [](int i, int j) {
        Node n = Rect(i, j);
        // Two of the four corners are set, one fewer than the cell needs.
        n.flag = j == 1 ? 1 : 0;
        return n;
    }, false));
    EXPECT_EQ(g.s.bedflag[g.s.cell(1, 1)], 0);
}

TEST(GridReader, UniformRoughnessReplacesTheCellValues)
{
    const Grid g = ReadGrid(GridLines(3, 2, Rect, false), 1, 0.025);
    // The uniform value also has to reach the last column and row, which lie outside the real
    // cells.
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(g.s.n[g.s.cell(i, j)], 0.025);
    }
    EXPECT_NE(g.console.find("一律設定粗度係数：         0.0250\n"), std::string::npos);
    // Without a vegetation column the cells hold -1, the same value as a cell without a positive
    // corner.
    EXPECT_EQ(g.s.veg[g.s.cell(1, 1)], -1.0);

    std::vector<std::string> lines = GridLines(3, 2, Rect, false);
    // Index 3 behind the two leading lines is node (2, 2). The replacement has the same length, so
    // the columns stay in place. A roughness of zero in the file is refused even though 0.025
    // would have replaced it.
    lines[2 + 3].replace(lines[2 + 3].find("0.0300"), 6, "0.0000");
    EXPECT_THROW(ReadGrid(lines, 1, 0.025), InputError);
}

TEST(GridReader, TimeStepTableRows)
{
    const Grid g = ReadGrid(GridLines(3, 3, Rect, false));
    EXPECT_NE(g.console.find("\nタイムステップチェック\n"), std::string::npos);
    // The third column is the side over sqrt(2 g h): for h = 0.1 it is 5 / sqrt(2 * 9.8 * 0.1) = 5
    // / 1.4 = 3.571429. The last column is that limit less dt, so it turns negative where the step
    // is too long, as at h = 2.8.
    EXPECT_NE(g.console.find("          0.100000       5.000000       3.571429       "
                             "1.000000       2.571429\n"),
              std::string::npos);
    EXPECT_NE(g.console.find("          2.800000       5.000000       0.674937       "
                             "1.000000      -0.325063\n"),
              std::string::npos);
    EXPECT_NE(g.console.find("          5.000000       5.000000       0.505076       "
                             "1.000000      -0.494924\n"),
              std::string::npos);
}

TEST(GridReader, ZeroSidesAreSkipped)
{
    const Grid g = ReadGrid(GridLines(2, 2, [](int, int) {
        // Every node lies at the origin, so no side has a length and dx_min stays at 99999.
        return Node{0.0, 0.0, 0.0, 0.03, 1, -1.0};
    }, false));
    EXPECT_EQ(g.p.dx_min, 99999.0);
}

TEST(GridReader, ReadsTheMeshStructureFromTheTopRow)
{
    CaseFolder c;
    // A 4 x 4 grid takes three values per row, from row 3 down to row 1. Row 3 drops its surplus
    // 9, row 2 is split as "0 0" and "0", and row 1 is "0 1 0".
    c.writeLines("mesh.txt", {"1 0 0 9", "0 0", "0", "0 1 0"});
    const Grid g = ReadGrid(GridLines(4, 4, Rect, false), 2, -1.0, c.dir().string());
    EXPECT_NE(g.console.find("3\n2\n1\n"), std::string::npos);
    const SolverState& s = g.s;
    EXPECT_EQ(s.mask[s.cell(1, 3)], 1.0);
    EXPECT_EQ(s.mask[s.cell(3, 3)], 0.0);  // the fourth value of the line is beyond mx - 1
    EXPECT_EQ(s.mask[s.cell(3, 2)], 0.0);  // row 2 continues on the next line
    EXPECT_EQ(s.mask[s.cell(2, 1)], 1.0);

    // Two rows where three are needed must fail and not leave row 1 unset.
    c.writeLines("mesh.txt", {"1 0 0", "0 0 0"});
    EXPECT_THROW(ReadGrid(GridLines(4, 4, Rect, false), 2, -1.0, c.dir().string()), InputError);
}

TEST(GridReader, SizeBelowTwoNodesIsRejected)
{
    ItemReader file("calcdata.txt", {"    1,    5"});
    EXPECT_THROW(ReadGridSize(file), InputError);
    // 50000 x 50000 is 2.5e9 nodes, more than a 32-bit int can count. ReadGridSize has to refuse
    // it itself, since its result goes straight to allocate.
    ItemReader huge("calcdata.txt", {"50000,50000", "i, j, x, y, z, n, f,"});
    EXPECT_THROW(ReadGridSize(huge), InputError);
}

}  // namespace
