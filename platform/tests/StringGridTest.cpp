/*
 * Drives a real, shown StringGrid through its own calls and through simulated mouse and keyboard
 * input, then checks cell texts, column widths, the selection and the key signals. The capitalised
 * calls take the column before the row, while setCurrentCell and the model's index take the row
 * first, so one cell is (3, 2) in the former and (2, 3) in the latter. Each test starts with a
 * fresh grid of four columns and three rows.
 */
#include "StringGrid.h"

#include "TestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt cannot build a widget before the application object exists, so this comes first.
        EnsureApplication();
        m_grid = std::make_unique<StringGrid>();
        grid = m_grid.get();
        grid->SetColCount(4);
        grid->SetRowCount(3);
        grid->resize(400, 120);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    }

    std::unique_ptr<StringGrid> m_grid;
    StringGrid* grid = nullptr;
};

TEST_F(StringGridTest, CellsHoldTextsAndIgnoreCellsOutsideTheGrid)
{
    grid->SetCells(2, 1, "4.5000");
    grid->SetCells(9, 9, "lost");
    EXPECT_EQ(grid->Cells(2, 1), "4.5000");
    EXPECT_EQ(grid->Cells(9, 9), "");
    EXPECT_EQ(grid->Cells(0, 0), "");
}

TEST_F(StringGridTest, ColumnWidthsOutliveResizesUntilTheDefaultIsSet)
{
    grid->SetDefaultColWidth(64);
    grid->SetColWidths(1, 124);
    // Column 7 lies outside the four columns; the call must leave the others as they are.
    grid->SetColWidths(7, 30);
    grid->SetRowCount(6);
    grid->SetFixedCols(2);
    EXPECT_EQ(grid->columnWidth(0), 64);
    EXPECT_EQ(grid->columnWidth(1), 124);
    // Going down to one column drops column 1 with its width of 124, so that width must not return
    // when the grid grows again.
    grid->SetColCount(1);
    grid->SetColCount(4);
    EXPECT_EQ(grid->columnWidth(1), 64);  // a column made anew takes the default
    grid->SetColWidths(2, 130);
    grid->SetDefaultColWidth(50);
    EXPECT_EQ(grid->columnWidth(2), 50);
}

TEST_F(StringGridTest, FixedCellsAndRefusedCellsAreNotSelected)
{
    int asked = 0;
    QObject::connect(grid, &StringGrid::selectCell, [&](int col, int row, bool* canSelect) {
        ++asked;
        *canSelect = !(col == 3 && row == 2);
    });
    EXPECT_TRUE(grid->SetCurrentCell(1, 1));
    // Column 0 is fixed here without any call to SetFixedCols.
    EXPECT_FALSE(grid->SetCurrentCell(0, 1));
    EXPECT_FALSE(grid->SetCurrentCell(3, 2));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(asked, 2);  // a fixed cell is refused without asking

    const QRect cell = grid->visualRect(grid->model()->index(2, 3));
    // The click lands on column 3, row 2, the cell the handler refuses, so the selection stays at
    // (1, 1).
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid->Col(), 1);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    // The table's own call is asked too.
    grid->setCurrentCell(2, 3);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1);
    grid->setCurrentCell(1, 3);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(StringGridTest, KeyFilterDropsKeysOnTheGridAndInTheEditor)
{
    QString typed;
    // The handler gets the key by pointer: setting it to a null QChar drops the key.
    QObject::connect(grid, &StringGrid::keyPressed, [&](QChar* key) {
        typed += *key;
        if (*key == 'x')
            *key = QChar();
    });
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    QTest::keyClick(grid, 'x');
    EXPECT_EQ(grid->InplaceEditor(), nullptr);
    QTest::keyClick(grid, '1');
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_EQ(grid->Cells(1, 1), "1");  // the editor writes through as it is typed

    QLineEdit* editor = grid->InplaceEditor();
    QTest::keyClick(editor, 'x');
    QTest::keyClick(editor, '2');
    EXPECT_EQ(grid->Cells(1, 1), "12");
    QTest::keyClick(editor, Qt::Key_Return);
    // Each key is reported once, dropped or not, and Return arrives as a carriage return.
    EXPECT_EQ(typed, "x1x2\r");
}

TEST_F(StringGridTest, KeyReleaseMayRewriteTheCellBeingEdited)
{
    // keyClick sends a press and then a release. The press puts "-" into the cell through the
    // editor; the release handler empties the cell, and the open editor must follow.
    QObject::connect(grid, &StringGrid::keyReleased, [&](int) {
        if (grid->Cells(1, 1) == "-")
            grid->SetCells(1, 1, "");
    });
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    QTest::keyClick(grid, '-');
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_EQ(grid->InplaceEditor()->text(), "");
    EXPECT_EQ(grid->Cells(1, 1), "");
}

}  // namespace
