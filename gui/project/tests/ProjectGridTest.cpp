/*
 * Runs RegenerateGrid on a small river project and checks the nodes in CalcData together with the
 * files written to the work folder. Mode 0 builds the grid anew from the sections and the division
 * settings, dropping edits made on the grid; mode 1 keeps the grid and applies section objects to
 * the matching row. Grid order is the reverse of section order: row 0 is the last section and
 * column 0 is end 2, so expected values are often read backward.
 */
#include "GridTestProject.h"

#include "GridWorkData.h"
#include "Rprj.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TextFile.h"

#include <QFile>

#include <cmath>

namespace {

QStringList lines(const QString& path)
{
    QStringList out;
    readTextLines(path, out);
    return out;
}

std::vector<int32_t> flagsOf(const TRMeshDataItem& s)
{
    std::vector<int32_t> f;
    for (const auto& p : s.Points)
        f.push_back(p.Flag);
    return f;
}

// Sections along a bend around (0, 0): section s at s * 20 degrees, end 1 at radius 100 and
// end 2 at radius 130, laterals 0 .. 30 flagged at both ends.
void makeBend(TRMeshData& sections, int count)
{
    sections.Clear();
    for (int s = 0; s < count; ++s) {
        TRMeshDataItem& item = *sections.InsertItem(s);
        // With four sections the angles are 0, 20, 40 and 60 degrees. The rows between them are
        // therefore not parallel, unlike those of a straight reach.
        const double a = s * 20.0 * M_PI / 180.0;
        item.Distance = s * 0.05;
        item.Spacing = 50;
        item.X1 = 100 * std::cos(a), item.Y1 = 100 * std::sin(a);
        item.X2 = 130 * std::cos(a), item.Y2 = 130 * std::sin(a);
        item.ResetPoints(4);
        for (int k = 0; k < 4; ++k) {
            item.Points[k].Lateral = 10.0 * k;
            item.Points[k].Elevation = 3.0 - k * 0.5;
            item.Points[k].Roughness = 0.025;
            // Only the two end points carry a flag, so the bend has a single block from lateral 0
            // to 30.
            item.Points[k].Flag = k == 0 ? 1 : (k == 3 ? 2 : 0);
        }
        item.MinLateral = 0, item.MaxLateral = 30;
    }
}

void expectSectionsOnGrid(TRProject& project)
{
    const TRCalcData& g = *project.CalcData;
    for (int s = 0; s < project.MeshData->Count(); ++s) {
        const TRMeshDataItem& sec = *project.MeshData->GetItem(s);
        // The row lookup is checked in both directions: section to row here, and the same row back
        // to the section below.
        const int r = project.GridRowOfSection(s);
        // A row is NJ consecutive nodes, so row r starts at r * NJ. Its first node must meet end 2
        // and its last one end 1.
        const TRCalcDataUnit& first = g.Nodes[std::size_t(r) * g.NJ];
        const TRCalcDataUnit& last = g.Nodes[std::size_t(r) * g.NJ + g.NJ - 1];
        EXPECT_NEAR(first.X, double(sec.X2), 1e-4) << s;
        EXPECT_NEAR(first.Y, double(sec.Y2), 1e-4) << s;
        EXPECT_NEAR(last.X, double(sec.X1), 1e-4) << s;
        EXPECT_NEAR(last.Y, double(sec.Y1), 1e-4) << s;
        EXPECT_EQ(project.SectionOfGridRow(r), s);
        // The section's interior nodes stay on its line.
        const double dx = double(sec.X2 - sec.X1), dy = double(sec.Y2 - sec.Y1);
        for (int c = 1; c + 1 < g.NJ; ++c) {
            const TRCalcDataUnit& u = g.Nodes[std::size_t(r) * g.NJ + c];
            // The cross product divided by the section length is the node's distance from the
            // line. For a section from (100, 0) to (130, 0), a node at (110, 0.002) gives -0.002 *
            // 30 / 30 = -0.002, which is beyond the tolerance.
            const double off = ((u.X - double(sec.X1)) * dy - (u.Y - double(sec.Y1)) * dx) /
                               std::hypot(dx, dy);
            EXPECT_NEAR(off, 0.0, 1e-3) << s << "," << c;
        }
    }
}

} // namespace

TEST_F(GridProjectTest, OneBlockGivesGeneratorLayoutAndDividedFlags)
{
    ASSERT_TRUE(project->RegenerateGrid(0));
    const QStringList grid = lines(work("calcdata.txt"));
    // Two heading lines, then one line for each of the 3 * 5 nodes.
    ASSERT_EQ(grid.size(), 2 + 15);
    EXPECT_FALSE(grid[1].endsWith(","));
    EXPECT_EQ(grid[0], "    3,    5");
    EXPECT_EQ(grid[1].toStdString(), "   i,    j,             xg,             yg,             zg,"
                                     "       Roughness     Erodible");
    // Labels run forward, geometry and values backward: line 0 holds node 14 (last section,
    // end 2) and the last line node 0 (first section, end 1).
    // The work copy of the sections carries no attribute rows, so the second value is 0.
    EXPECT_EQ(grid[2].toStdString(), "    1,    1,        40.0000,       200.0000,         3.2000,"
                                     "         0.0300,              0,");
    EXPECT_EQ(grid[16].toStdString(), "    3,    5,         0.0000,         0.0000,         5.0000,"
                                      "         0.0300,              0,");

    EXPECT_EQ(project->CalcData->NI, 3);
    EXPECT_EQ(project->CalcData->NJ, 5);
    const TRCalcDataUnit& n = project->CalcData->Nodes[0];
    EXPECT_DOUBLE_EQ(n.X, 40.0);
    EXPECT_DOUBLE_EQ(n.Y, 200.0);
    EXPECT_DOUBLE_EQ(n.Attr[0], 0.03);
    EXPECT_DOUBLE_EQ(n.Attr[1], 0.0);

    TRMeshData rows;
    rows.NoErrorLog = true;
    ASSERT_TRUE(rows.LoadFromFile(work("calcdata.csv"), 0));
    ASSERT_EQ(rows.Count(), 3);
    // The row file keeps section order of points: flag 1 at the first, 3 at the last, and 0 for
    // the points that the division adds or keeps inside the block.
    EXPECT_EQ(flagsOf(*rows.GetItem(1)), (std::vector<int32_t>{1, 0, 0, 0, 3}));
    EXPECT_EQ(rows.GetItem(1)->AttrRowCount, 0);
}

TEST_F(GridProjectTest, RegenerationKeepsTheSectionsUnsavedMark)
{
    // Both starting values are needed: one shows that the mark is not cleared, the other that it
    // is not set.
    for (bool modified : {true, false}) {
        project->MeshData->Modified = modified;
        ASSERT_TRUE(project->RegenerateGrid(0));
        EXPECT_EQ(project->MeshData->Modified, modified);
    }
}

TEST_F(GridProjectTest, TwoBlocksShareTheirFlagPoint)
{
    // Two blocks of two cells give 2 + 2 + 1 = 5 points. The point where the blocks meet is index
    // 2, at lateral 20, and is stored once with flag 2.
    setDivision({3}, {1}, {2, 2});
    ASSERT_TRUE(project->RegenerateGrid(0));
    TRMeshData rows;
    rows.NoErrorLog = true;
    ASSERT_TRUE(rows.LoadFromFile(work("calcdata.csv"), 0));
    ASSERT_EQ(rows.GetItem(0)->PointCount(), 5);
    EXPECT_EQ(flagsOf(*rows.GetItem(0)), (std::vector<int32_t>{1, 0, 2, 0, 3}));
    EXPECT_DOUBLE_EQ(rows.GetItem(0)->Points[2].Lateral, 20.0);
    EXPECT_EQ(project->CalcData->NJ, 5);
}

TEST_F(GridProjectTest, RefusedDivisionKeepsTheGridAndSaysWhy)
{
    ASSERT_TRUE(project->RegenerateGrid(0));
    setDivision({3}, {1}, {1, 1, 1});  // three blocks, but only three flagged points
    EXPECT_FALSE(project->RegenerateGrid(0));
    ASSERT_FALSE(messages->asked.empty());
    EXPECT_EQ(messages->asked.back().caption, GenerateErrorCaption());
    // The refused division would have given 1 + 1 + 1 + 1 = 4 columns, so 5 shows that the earlier
    // grid is still there.
    EXPECT_EQ(project->CalcData->NJ, 5);
}

struct RefineCase {
    const char* name;
    // Each entry is the one-based number of the section where a range ends; a range starts where
    // the one before it ended.
    std::vector<int32_t> splitIDs;
    // Cells for each stretch between neighbouring sections in the range at the same index, not for
    // the range as a whole.
    std::vector<int32_t> splits;
    // Expected NI: the cells of all stretches plus one.
    int rows;
};

class GridRefinement : public GridProjectTest,
                       public ::testing::WithParamInterface<RefineCase> {};

TEST_P(GridRefinement, SectionsLieOnGridRows)
{
    makeBend(*project->MeshData, 4);
    setDivision(GetParam().splitIDs, GetParam().splits, {3});
    ASSERT_TRUE(project->RegenerateGrid(0));
    ASSERT_EQ(project->CalcData->NI, GetParam().rows);
    expectSectionsOnGrid(*project);
    // Every row became a section of the work copy, in order along the river.
    TRMeshData work;
    // This local hides the fixture's work() helper, which is why the paths below are built from
    // ProgramDir.
    work.NoErrorLog = true;
    ASSERT_TRUE(work.LoadFromFile(project->ProgramDir + "Surface.csv", 0));
    ASSERT_EQ(work.Count(), GetParam().rows);
    for (int k = 1; k < work.Count(); ++k)
        EXPECT_GT(work.GetItem(k)->Distance, work.GetItem(k - 1)->Distance) << k;
    // The ordinary layout after a refinement.
    EXPECT_TRUE(lines(project->ProgramDir + "calcdata.txt").value(1).endsWith(","));
}

// Four sections have three stretches. {2, 4} with {2, 3} means 2 cells in the first stretch and 3
// in each of the other two: 2 + 3 + 3 + 1 = 9 rows. {3, 4} with {2, 4} gives 2 + 2 + 4 + 1 = 9 as
// well, but with the section rows in other places.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridRefinement,
    ::testing::Values(RefineCase{"Uniform", {2, 4}, {3, 3}, 10},
                      RefineCase{"PerRange", {2, 4}, {2, 3}, 9},
                      RefineCase{"PerRangeFromTheOtherEnd", {3, 4}, {2, 4}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridProjectTest, CoincidentEndPointsGiveFiniteGrid)
{
    makeBend(*project->MeshData, 4);
    TRMeshDataItem& second = *project->MeshData->GetItem(1);
    // End 1 of the first two sections is now one point, so the stretch between them has zero
    // length on that side. Dividing by that length would put NaN or infinity into the nodes.
    second.X1 = project->MeshData->GetItem(0)->X1;
    second.Y1 = project->MeshData->GetItem(0)->Y1;
    // One range over all three stretches, then two ranges with different splits, so that uniform
    // and per-range refinement both meet the zero length.
    for (auto [ids, splits] : {std::pair{std::vector<int32_t>{4}, std::vector<int32_t>{3}},
                               {std::vector<int32_t>{2, 4}, std::vector<int32_t>{2, 3}}}) {
        setDivision(ids, splits, {3});
        ASSERT_TRUE(project->RegenerateGrid(0));
        for (const TRCalcDataUnit& u : project->CalcData->Nodes) {
            ASSERT_TRUE(std::isfinite(u.X));
            ASSERT_TRUE(std::isfinite(u.Y));
        }
        // Sections sharing an end both coincide with each other's rows; each still has a row
        // that matches both of its ends.
        const TRCalcData& g = *project->CalcData;
        for (int s = 0; s < project->MeshData->Count(); ++s) {
            const TRMeshDataItem& sec = *project->MeshData->GetItem(s);
            bool found = false;
            for (int r = 0; r < g.NI && !found; ++r) {
                const TRCalcDataUnit& a = g.Nodes[std::size_t(r) * g.NJ];
                const TRCalcDataUnit& b = g.Nodes[std::size_t(r) * g.NJ + g.NJ - 1];
                // Both ends have to match in the same row. With end 1 alone, a section could be
                // credited with its neighbour's row.
                found = std::hypot(a.X - double(sec.X2), a.Y - double(sec.Y2)) < 1e-4 &&
                        std::hypot(b.X - double(sec.X1), b.Y - double(sec.Y1)) < 1e-4;
            }
            EXPECT_TRUE(found) << s;
        }
    }
}

TEST_F(GridProjectTest, ModeZeroResetsEdgesAndReplacesNodeAttributes)
{
    project->CalcData->AttrDefs.push_back({"Edge", 1, 1});
    project->CalcData->BuildSlots();
    ASSERT_TRUE(project->RegenerateGrid(0));
    ASSERT_EQ(project->CalcData->LineAttr.Count(), 1);
    // The reference is taken before the second regeneration and read after it, so the edge item
    // itself must stay in place while its units are reset.
    TRLineAttrItem& edges = *project->CalcData->LineAttr.GetItem(0);
    // Three rows of 4 edges and five columns of 2 edges: 12 + 10 = 22.
    ASSERT_EQ(edges.UnitCount(), 3 * 4 + 5 * 2);
    edges.GetUnit(3)->Value = 7;
    // Neither value is one that a regeneration produces (0.03 and 0), so an attribute left
    // untouched would show.
    for (TRCalcDataUnit& u : project->CalcData->Nodes)
        u.Attr[0] = 0.5, u.Attr[1] = 5;

    ASSERT_TRUE(project->RegenerateGrid(0));
    EXPECT_EQ(edges.UnitCount(), 22);
    EXPECT_EQ(edges.GetUnit(3)->Value, 0.0);
    EXPECT_EQ(edges.GetUnit(21)->is, 5);
    for (const TRCalcDataUnit& u : project->CalcData->Nodes) {
        EXPECT_DOUBLE_EQ(u.Attr[0], 0.03);
        EXPECT_DOUBLE_EQ(u.Attr[1], 0.0);
    }
}

TEST_F(GridProjectTest, ModeOneAppliesObjectsOnlyToTheirSectionsRow)
{
    project->CalcData->AttrDefs.push_back({"Edge", 1, 1});
    project->CalcData->BuildSlots();
    ASSERT_TRUE(project->RegenerateGrid(0));
    TRCalcData& g = *project->CalcData;
    // Edits on the grid: attributes everywhere, an elevation on the last section's row.
    for (TRCalcDataUnit& u : g.Nodes)
        u.Attr[0] = 0.045;
    g.LineAttr.GetItem(0)->GetUnit(2)->Value = 4;
    g.Nodes[1].Z = 77;
    // Copied after the grid edits and before the object is set, so every difference found later
    // comes from the mode 1 run.
    const std::vector<TRCalcDataUnit> before = g.Nodes;
    // An object at lateral 10 of the middle section (elevations 5.1 4.1 1.1 2.1 3.1).
    project->MeshData->GetItem(1)->Points[1].ObjectElevation = 9.0;

    ASSERT_TRUE(project->RegenerateGrid(1));
    const int row = project->GridRowOfSection(1);
    EXPECT_EQ(row, 1);
    // Listed from end 1 to end 2 like the section's points, with the object's 9.0 in place of 4.1.
    const double objectProfile[5] = {5.1, 9.0, 1.1, 2.1, 3.1};
    for (int r = 0; r < g.NI; ++r)
        for (int c = 0; c < g.NJ; ++c) {
            const std::size_t k = std::size_t(c + r * g.NJ);
            // Columns run from end 2, so the profile is read backward: column 3 takes index 5 - 1
            // - 3 = 1, the object's 9.0. In other rows the elevation must be the one before the
            // run, including the edited 77.
            const double expected = r == row ? objectProfile[g.NJ - 1 - c] : before[k].Z;
            EXPECT_NEAR(g.Nodes[k].Z, expected, 1e-9) << r << "," << c;
            EXPECT_DOUBLE_EQ(g.Nodes[k].Attr[0], 0.045);
        }
    EXPECT_EQ(g.LineAttr.GetItem(0)->GetUnit(2)->Value, 4.0);

    const QStringList grid = lines(work("calcdata.txt"));
    ASSERT_EQ(grid.size(), 17);
    // The ordinary layout ends its caption line with a comma; the generator's does not.
    EXPECT_TRUE(grid[1].endsWith(","));
    EXPECT_TRUE(grid[3].contains("77.0000"));
    EXPECT_TRUE(QFile::exists(work("meshGenerate.ini")));
    EXPECT_TRUE(lines(work("Surface.csv")).value(7).contains("9.0000"));
}

TEST_F(GridProjectTest, ModeOneOnARefinedGridChangesOnlyTheSectionsRow)
{
    // Two rows a stretch: the middle section lies on row 2 of five, not on the row one
    // range per stretch would give.
    setDivision({3}, {2}, {4});
    ASSERT_TRUE(project->RegenerateGrid(0));
    TRCalcData& g = *project->CalcData;
    // Two stretches of 2 cells give 2 * 2 + 1 = 5 rows, with the sections on rows 4, 2 and 0.
    ASSERT_EQ(g.NI, 5);
    const int row = project->GridRowOfSection(1);
    ASSERT_EQ(row, 2);
    const std::vector<TRCalcDataUnit> before = g.Nodes;
    project->MeshData->GetItem(1)->Points[1].ObjectElevation = 9.0;

    ASSERT_TRUE(project->RegenerateGrid(1));
    const double objectProfile[5] = {5.1, 9.0, 1.1, 2.1, 3.1};
    for (int r = 0; r < g.NI; ++r)
        for (int c = 0; c < g.NJ; ++c) {
            const std::size_t k = std::size_t(c + r * g.NJ);
            const double expected = r == row ? objectProfile[g.NJ - 1 - c] : before[k].Z;
            EXPECT_NEAR(g.Nodes[k].Z, expected, 1e-9) << r << "," << c;
        }
}

TEST_F(GridProjectTest, ModeOneFindsTheRowOfASectionSharingAnEnd)
{
    // The middle section starts where the first one does: end 1 alone coincides with the
    // first section's row too, so only both ends tell the middle section's own row.
    TRMeshDataItem& middle = *project->MeshData->GetItem(1);
    middle.X1 = project->MeshData->GetItem(0)->X1;
    middle.Y1 = project->MeshData->GetItem(0)->Y1;
    ASSERT_TRUE(project->RegenerateGrid(0));
    TRCalcData& g = *project->CalcData;
    const std::vector<TRCalcDataUnit> before = g.Nodes;
    // The object is set only after the grid was built, so it can reach the nodes through the mode
    // 1 run alone.
    middle.Points[1].ObjectElevation = 9.0;

    ASSERT_TRUE(project->RegenerateGrid(1));
    const double objectProfile[5] = {5.1, 9.0, 1.1, 2.1, 3.1};
    for (int r = 0; r < g.NI; ++r)
        for (int c = 0; c < g.NJ; ++c) {
            const std::size_t k = std::size_t(c + r * g.NJ);
            // With one cell per stretch the middle section is row 1. Taking the first section's
            // row by mistake would change row 2 instead.
            const double expected = r == 1 ? objectProfile[g.NJ - 1 - c] : before[k].Z;
            EXPECT_NEAR(g.Nodes[k].Z, expected, 1e-9) << r << "," << c;
        }
}

TEST_F(GridProjectTest, ModeOneWithoutObjectsOnlyRewritesTheGrid)
{
    ASSERT_TRUE(project->RegenerateGrid(0));
    project->CalcData->Nodes[7].Z = 55;
    // Removed so that its absence afterwards shows that no generator settings were written when
    // there is no object to apply.
    QFile::remove(work("meshGenerate.ini"));
    ASSERT_TRUE(project->RegenerateGrid(1));
    EXPECT_FALSE(QFile::exists(work("meshGenerate.ini")));
    EXPECT_TRUE(lines(work("calcdata.txt")).value(9).contains("55.0000"));
    // The reference is saved from the sections in memory, so the comparison requires the work copy
    // to hold just what a plain save gives.
    project->MeshData->SaveToCsv(work("expected.csv"), 1);
    EXPECT_EQ(lines(work("Surface.csv")), lines(work("expected.csv")));
}

TEST_F(GridProjectTest, MeshGenerateIniListsRangesAndBlocks)
{
    TMeshGenerateInfo info;
    info.SetSplitNum(2);
    info.SplitP1 = {0, 0.25};
    info.SplitP2 = {0.25, 12.5};
    info.Split = {2, 3};
    // Three blocks are bounded by four flagged points, hence the "1,2,3,4" line; each block then
    // gets its own Division line.
    info.Block = {4, 5, 6};
    ASSERT_TRUE(project->WriteMeshGenerateIni(info));
    const QString p = project->ProgramDir;
    const QStringList expected{"\"" + p + "Surface.csv\"", "Division=\t2",
                               "\"" + p + "calcdata.csv\"", "\"" + p + "calcdata.txt\"",
                               "Division=\t2", "0\t0.25\t2", "0.25\t12.5\t3", "Division=\t3",
                               "1,2,3,4", "Division=\t4\t0", "Division=\t5\t0",
                               "Division=\t6\t0"};
    EXPECT_EQ(lines(work("meshGenerate.ini")), expected);

    info.TwoPointSection = 1;
    info.Block = {4, 5};
    ASSERT_TRUE(project->WriteMeshGenerateIni(info));
    const QStringList two = lines(work("meshGenerate.ini"));
    // The range count becomes 0, yet the range lines still follow it, so the later lines keep
    // their positions.
    EXPECT_EQ(two[4], "Division=\t0");
    EXPECT_EQ(two[5], "0\t0.25\t2");
    EXPECT_EQ(two[6], "Division=\t2");
    // Two blocks need three boundary points, and here the last is numbered 4, not 3.
    EXPECT_EQ(two[7], "1,2,4");
}
