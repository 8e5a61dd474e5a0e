/*
 * Checks two table windows against a small project of four sections with three node attributes:
 * one table shows a block of rows per survey section, the other a row per grid node. The fixture
 * loads the sections, then the attribute definitions, then regenerates the grid, and the tests
 * compare cells with those known values. Clicks are sent as real mouse events to a shown window;
 * both tables answer by selecting a whole block of rows, but the section table also changes the
 * project's current section and the node table does not.
 */
#include "EditorFixture.h"

#include "StringGrid.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TextFile.h"
#include "TfrmDmPointView.h"
#include "TfrmSerfaceView.h"

#include <QTest>

namespace {

// An engine attribute file of three node attributes, the third real-valued (vegetation).
void WriteThreeAttributes(const QString& path)
{
    writeTextLinesCrLf(path, {"[System]", "Count=3", "[Attr1]", "Caption=粗度係数", "AttrType=0",
                              "DataType=1", "[Attr2]", "Caption=河床変動の有無", "AttrType=0",
                              "DataType=0", "[Attr3]", "Caption=植生", "AttrType=0",
                              "DataType=1"});
}

// A click on a cell of the grid, scrolled into view first.
void ClickCell(StringGrid* grid, int col, int row)
{
    // visualRect works in viewport coordinates, so a row scrolled out of sight would put the click
    // outside the viewport that receives it.
    grid->scrollTo(grid->model()->index(row, col));
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

class DataTables : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        WriteThreeAttributes(dataDir.filePath("AttrSet.txt"));
        LoadFourSections();
        ASSERT_TRUE(project->CalcData->LoadAttrDefs(dataDir.filePath("AttrSet.txt")));
        ASSERT_TRUE(project->RegenerateGrid(0));
        ASSERT_EQ(project->CalcData->NodeAttrDefCount(), 3);
        // Distinct values let the section table test tell the attribute rows apart. They are set
        // last, so that neither loading the definitions nor regenerating the grid can replace
        // them.
        for (int s = 0; s < project->MeshData->Count(); ++s)
            project->MeshData->GetItem(s)->Points[1].Attr = {7, 8, 9};
    }
};

TEST_F(DataTables, TheSectionTableHasABlockOfRowsPerSection)
{
    TfrmSerfaceView view;
    view.Project = project.get();
    view.ShowData();
    const StringGrid& g = *view.StringGrid1;
    // A block has five fixed rows and one per attribute: 3 + 5 = 8. Four blocks and the header
    // make 33 rows, and the third block starts at row 8 * 2 + 1 = 17.
    const int a = 3, s = 4, rows = a + 5;
    EXPECT_EQ(g.RowCount(), rows * s + 1);
    EXPECT_EQ(g.ColCount(), 7);
    EXPECT_EQ(g.Cells(1, 0), "001");
    EXPECT_EQ(g.Cells(6, 0), "006");
    EXPECT_EQ(g.Cells(0, 0), "");
    const int r0 = rows * 2 + 1;   // the third section
    // The fixture puts section index 2 at 0.1 * 2 km with its ends at (0, 200) and (50, 200),
    // which the first row of the block shows.
    EXPECT_EQ(g.Cells(0, r0), "0.2 km");
    EXPECT_EQ(g.Cells(2, r0), "0");
    EXPECT_EQ(g.Cells(3, r0), "200");
    EXPECT_EQ(g.Cells(4, r0), "50");
    EXPECT_EQ(g.Cells(6, r0), "6");
    // Column 2 is point index 1: lateral 10, elevation 6, roughness 0.03. The flag is read from
    // column 1 instead, since only the end points carry one.
    EXPECT_EQ(g.Cells(2, r0 + 1), "10");
    EXPECT_EQ(g.Cells(2, r0 + 2), "6");
    EXPECT_EQ(g.Cells(2, r0 + 3), "0.03");
    EXPECT_EQ(g.Cells(1, r0 + 4), "1");
    for (int n = 0; n < a; ++n)
        EXPECT_EQ(g.Cells(2, r0 + 5 + n), QString::number(7 + n)) << n;
    EXPECT_EQ(g.Cells(0, r0 + 1), "");
}

TEST_F(DataTables, AClickOnABlockMakesItsSectionCurrentAndTellsTheListenerOnce)
{
    TfrmSerfaceView view;
    view.Project = project.get();
    int told = 0;
    view.OnPrjParChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &view);
        ++told;
    };
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ShowData();
    const int rows = view.BlockRows();
    // With 8 rows per block, block 3 spans rows 17 to 24. Clicking row 24 tests the boundary,
    // where counting the header wrongly would pick section 4.
    ClickCell(view.StringGrid1, 2, 2 * rows + rows);   // the last row of block 3
    EXPECT_EQ(project->SurEdit->CurSection, 3);
    EXPECT_EQ(told, 1);
    const auto ranges = view.StringGrid1->selectedRanges();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].topRow(), 2 * rows + 1);
    EXPECT_EQ(ranges[0].bottomRow(), 3 * rows);
    EXPECT_EQ(view.StringGrid1->currentRow(), -1);   // the grid's own selection never moves
    GrabWidget(&view, "TfrmSerfaceView-fixture.png");
}

TEST_F(DataTables, TheNodeTableHasARowPerNodeAndAColumnPerAttribute)
{
    // The grid file as the program writes it, with the vegetation column.
    ASSERT_TRUE(project->CalcData->SaveToFile(Work("calcdata.txt")));
    ASSERT_TRUE(project->CalcData->LoadFromFile(Work("calcdata.txt")));
    TfrmDmPointView view;
    view.Project = project.get();
    view.ShowData();
    const TRCalcData& grid = *project->CalcData;
    const StringGrid& g = *view.StringGrid1;
    ASSERT_EQ(grid.Captions.size(), 9);   // with the empty cell after the last comma
    EXPECT_EQ(g.RowCount(), grid.NI * grid.NJ + 1);
    EXPECT_EQ(g.ColCount(), 9);
    EXPECT_EQ(g.Cells(1, 0), "i");
    EXPECT_EQ(g.Cells(8, 0), "植生");
    const TRCalcDataUnit& last = grid.Nodes.back();
    // Row 0 is the header, so node k of the list sits on row k + 1 and the last one on row NI *
    // NJ.
    const int r = grid.NI * grid.NJ;
    EXPECT_EQ(g.Cells(1, r), QString::number(last.I));
    EXPECT_EQ(g.Cells(2, r), QString::number(last.J));
    EXPECT_EQ(g.Cells(5, r), QString::number(last.Z, 'g', 15));
    for (int c = 6; c <= 8; ++c)
        EXPECT_NE(g.Cells(c, r), "") << c;

    // A file with fewer attribute columns than the grid has attributes fills only those.
    project->CalcData->Captions = project->CalcData->Captions.mid(0, 7);
    // The seven captions left include two attributes and no empty one; with the leading column 0
    // that makes 8 columns.
    view.ShowData();
    EXPECT_EQ(g.ColCount(), 8);
    EXPECT_NE(g.Cells(7, r), "");
}

TEST_F(DataTables, ANodeClickSelectsTheRowOfItsSection)
{
    TfrmDmPointView view;
    view.Project = project.get();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ShowData();
    const int nj = project->CalcData->NJ;
    const int before = project->SurEdit->CurSection;
    // Rows 1 to nj hold grid row 0, so nj + 2 is the second node of grid row 1.
    ClickCell(view.StringGrid1, 3, nj + 2);   // a node of grid row 1
    const auto ranges = view.StringGrid1->selectedRanges();
    ASSERT_EQ(ranges.size(), 1);
    // Grid rows run from the last section back to the first, so grid row 1 belongs to section
    // index 4 - 1 - 1 = 2. The selection must start at the first node of that row, not at the
    // clicked one.
    const int b = project->GridRowOfSection(project->MeshData->Count() - 1 - 1);
    EXPECT_EQ(ranges[0].topRow(), b * nj + 1);
    EXPECT_EQ(project->SurEdit->CurSection, before);
    GrabWidget(&view, "TfrmDmPointView-fixture.png");
}

}  // namespace
