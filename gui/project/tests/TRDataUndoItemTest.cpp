/*
 * Exercises an undo record that holds one saved step at a time: a section, a set of nodes, an edge
 * attribute, or just a kind with an index. One record is taken through all these forms to show
 * that each store drops the previous content.
 */
#include "TRDataUndoItem.h"

#include "TRMeshData.h"

#include <gtest/gtest.h>

namespace {

TEST(TRDataUndoItem, EachStepReplacesThePreviousOne)
{
    TRMeshData sections;
    sections.AddSection(1.0);
    TRMeshDataItem* s = sections.AddSection(2.0);
    s->ResetPoints(2);
    s->Points[1].Elevation = 4.5;

    TRDataUndoItem undo;
    EXPECT_EQ(undo.Kind(), 0);
    undo.StoreMeshItem(3, *s);
    EXPECT_EQ(undo.Kind(), 3);
    // The position in the list is noted when storing, because the copy belongs to no list and
    // reports -1 itself.
    EXPECT_EQ(undo.ItemIndex(), 1);
    ASSERT_NE(undo.MeshItem(), nullptr);
    s->Points[1].Elevation = 9.0;  // the record holds a copy, not the section
    EXPECT_EQ(undo.MeshItem()->Points[1].Elevation, 4.5);
    EXPECT_EQ(undo.MeshItem()->Index(), -1);

    // This item was never added to a list, so there is no position to record.
    TRMeshDataItem working;
    undo.StoreMeshItem(3, working);
    EXPECT_EQ(undo.ItemIndex(), -1);

    TRCalcDataItem nodes;
    nodes.SetUnitCount(2);
    nodes.Units[1].I = 3;
    nodes.Units[1].J = 2;
    nodes.Units[1].Attr[0] = 0.05;
    undo.StoreCalcItem(4, nodes);
    EXPECT_EQ(undo.Kind(), 4);
    EXPECT_EQ(undo.MeshItem(), nullptr);
    EXPECT_EQ(undo.ItemIndex(), 0);
    ASSERT_EQ(undo.CalcItem()->UnitCount(), 2);
    EXPECT_EQ(undo.CalcItem()->Units[1].Index, 1);
    EXPECT_EQ(undo.CalcItem()->Units[1].J, 2);
    EXPECT_EQ(undo.CalcItem()->Units[1].Attr[0], 0.05);

    TRLineAttrItem edges;
    edges.Caption = "Weir";
    edges.IsReal = 1;
    edges.SetUnitCount(1);
    // Edge 0 from (1, 2) to (1, 3) with value 0.25; the lookup below names the ends in reverse.
    edges.Units[0] = {0, 1, 2, 1, 3, 0.25};
    undo.StoreLineAttrItem(5, edges, 2);
    EXPECT_EQ(undo.Kind(), 5);
    EXPECT_EQ(undo.CalcItem(), nullptr);
    EXPECT_EQ(undo.ItemIndex(), 2);
    EXPECT_EQ(undo.LineAttrItem()->Caption, "Weir");
    EXPECT_EQ(undo.LineAttrItem()->FindEdge({1, 3}, {1, 2}), 0);
    EXPECT_EQ(undo.LineAttrItem()->Units[0].Value, 0.25);

    // Setting a bare kind also drops the stored item.
    undo.SetKind(1, 7);
    EXPECT_EQ(undo.Kind(), 1);
    EXPECT_EQ(undo.ItemIndex(), 7);
    EXPECT_EQ(undo.LineAttrItem(), nullptr);

    undo.Clear();
    EXPECT_EQ(undo.Kind(), 0);
    EXPECT_EQ(undo.ItemIndex(), 0);
}

TEST(TRDataUndoItem, StoringItsOwnCopyKeepsIt)
{
    TRDataUndoItem undo;
    TRMeshDataItem s;
    s.Distance = 3.5;
    undo.StoreMeshItem(3, s);
    // The argument lives inside the record being overwritten, so releasing the old copy before
    // taking the new one would read a destroyed item.
    undo.StoreMeshItem(3, *undo.MeshItem());
    ASSERT_NE(undo.MeshItem(), nullptr);
    EXPECT_EQ(undo.MeshItem()->Distance, 3.5);
}

}  // namespace
