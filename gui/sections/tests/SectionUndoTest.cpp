/*
 * Checks the undo list of the section chart without a window. An edit is bracketed by two calls:
 * BeforeEdit before the points change and SaveDataToUndo after it. Undo and Redo then write
 * recorded points back into the chart and report the selection, while the enabled flags follow the
 * position in the list.
 */
#include "TSectionChart.h"
#include "TSectionUndo.h"

#include <gtest/gtest.h>

namespace {

// A chart of two sections of two points; point values tell the edits apart.
class SectionUndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TChartSection s;
        s.Points = {{0, 1}, {10, 2}};
        s.Flags = {1, 2};
        chart.Sections = {s, s};
        chart.CurIndex = 0;
    }

    // An edit of the elevation of point 0 of the current section.
    void Edit(double elevation)
    {
        // The order matters: the first call can record the old elevation only while the chart
        // still holds it.
        undo.BeforeEdit(chart, {0});
        chart.Current().Points[0].Y = elevation;
        undo.SaveDataToUndo(chart, {0});
    }

    double Elevation() const { return double(chart.Current().Points[0].Y); }

    TSectionChart chart;
    TSectionUndo undo;
    std::vector<int> selection;
};

// The list holds the state before the edit and the one after it, with the position on the second.
// Undo to the first entry asks for a new base snapshot but keeps redo possible.
TEST_F(SectionUndoTest, TheFirstEditLeavesABaseAndAResult)
{
    Edit(5);
    EXPECT_EQ(undo.List.Items.size(), 2u);
    EXPECT_EQ(undo.List.Position, 1);
    EXPECT_TRUE(undo.UndoEnabled);
    EXPECT_FALSE(undo.RedoEnabled);
    ASSERT_TRUE(undo.Undo(chart, selection));
    EXPECT_EQ(Elevation(), 1);
    EXPECT_FALSE(undo.UndoEnabled);
    EXPECT_TRUE(undo.RedoEnabled);
    EXPECT_TRUE(undo.BaseSnapshotPending);
    EXPECT_FALSE(undo.Undo(chart, selection));
    ASSERT_TRUE(undo.Redo(chart, selection));
    EXPECT_EQ(Elevation(), 5);
    EXPECT_EQ(selection, std::vector<int>{0});
    EXPECT_FALSE(undo.RedoEnabled);
}

// The flags were 1 and 2 when the entries were recorded. Undo returns the points alone, so a flag
// moved since then is not put back.
TEST_F(SectionUndoTest, FlagsStayAsTheyAreNow)
{
    Edit(5);
    chart.Current().Flags = {0, 1};
    undo.Undo(chart, selection);
    EXPECT_EQ(chart.Current().Flags, (std::vector<int32_t>{0, 1}));
}

TEST_F(SectionUndoTest, AnEditOnAnotherSectionRecordsZerosAsThePreviousSelection)
{
    undo.BeforeEdit(chart, {1});
    undo.SaveDataToUndo(chart, {1});
    ASSERT_EQ(undo.List.Items[1].IntValues2, std::vector<int32_t>{1});
    // Saving after a change of section rewrites the selection in the entry before it: point 1
    // becomes 0, with the same length. The new entry holds point 1.
    chart.CurIndex = 1;
    undo.SaveDataToUndo(chart, {1});
    EXPECT_EQ(undo.List.Items[1].IntValues2, std::vector<int32_t>{0});
    EXPECT_EQ(undo.List.Items[2].IntValues2, std::vector<int32_t>{1});
}

// After two undos the entries for 5 and 6 lie ahead. The edit to 7 drops them and takes a new
// base, leaving two entries, and one undo leads back to 1.
TEST_F(SectionUndoTest, UndoingToTheStartThenEditingStartsANewList)
{
    Edit(5);
    Edit(6);
    undo.Undo(chart, selection);
    undo.Undo(chart, selection);
    EXPECT_EQ(Elevation(), 1);
    Edit(7);
    EXPECT_EQ(undo.List.Items.size(), 2u);
    EXPECT_FALSE(undo.RedoEnabled);
    undo.Undo(chart, selection);
    EXPECT_EQ(Elevation(), 1);
}

}  // namespace
