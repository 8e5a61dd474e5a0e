/*
 * Covers the numbering of grid edges, the lookup of an edge by its two ends, and the text file
 * that stores one value per edge for each attribute. The helper adds a real and an integer
 * attribute and builds the same edges for both. The file tests then save, inspect exact lines and
 * load into a second object prepared in the same way, since the file is checked against the edge
 * count already in memory.
 */
#include "TRLineAttr.h"

#include "MessageService.h"
#include "RiverTestSupport.h"
#include "TextFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Edge {
    int is, js, ie, je;
    // Lets EXPECT_EQ compare whole vectors of edges.
    bool operator==(const Edge&) const = default;
};

// Copies only the end points, leaving out Index and Value, so the order of edges can be compared
// as a list.
std::vector<Edge> EdgesOf(const TRLineAttrItem& item)
{
    std::vector<Edge> edges;
    for (const TRLineAttrUnit& u : item.Units)
        edges.push_back({u.is, u.js, u.ie, u.je});
    return edges;
}

// An NI x NJ grid's edge attributes: a real one and an integer one, numbered.
void MakeEdges(TRLineAttr& attrs, int ni, int nj)
{
    attrs.AddAttr("Weir", 1);
    attrs.AddAttr("Wall", 0);
    // For 3 x 2 the count is 3 across edges plus 4 along edges, 7 in all.
    attrs.SetEdgeCount(TRLineAttr::EdgeCountFor(ni, nj));
    attrs.BuildEdges(ni, nj);
}

TEST(TRLineAttr, NumbersAcrossEdgesFirstThenAlongEdges)
{
    TRLineAttr attrs;
    MakeEdges(attrs, 3, 2);
    EXPECT_EQ(attrs.EdgeCount(), 7);
    // Across edges change the first number and along edges the second. On this 3 x 2 grid the
    // first number runs to 2 and the second to 3, the reverse of the order in which the size is
    // given.
    const std::vector<Edge> expected = {{1, 1, 2, 1}, {1, 2, 2, 2}, {1, 3, 2, 3}, {1, 1, 1, 2},
                                        {1, 2, 1, 3}, {2, 1, 2, 2}, {2, 2, 2, 3}};
    EXPECT_EQ(EdgesOf(*attrs.GetItem(0)), expected);
    EXPECT_EQ(EdgesOf(*attrs.GetItem(1)), expected);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(attrs.GetItem(0)->Units[k].Index, k);
}

TEST(TRLineAttr, FindEdgeFromEitherEnd)
{
    TRLineAttr attrs;
    MakeEdges(attrs, 3, 2);
    const TRLineAttrItem& item = *attrs.GetItem(0);
    bool found = false;
    EXPECT_EQ(item.FindEdge({1, 3}, {1, 2}, &found), 4);
    EXPECT_TRUE(found);
    EXPECT_EQ(item.FindEdge({1, 2}, {1, 3}), 4);
    // Every edge must be found from both directions, whatever its place in the numbering.
    for (const TRLineAttrUnit& u : item.Units) {
        EXPECT_EQ(item.FindEdge({u.is, u.js}, {u.ie, u.je}), u.Index);
        EXPECT_EQ(item.FindEdge({u.ie, u.je}, {u.is, u.js}), u.Index);
    }
    // These two points are diagonal, so there is no such edge. The result is 0, which is also a
    // valid index; only the found flag tells this apart from the lookup of edge 0 below.
    EXPECT_EQ(item.FindEdge({1, 1}, {2, 2}, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(item.FindEdge({2, 1}, {1, 1}, &found), 0);
    EXPECT_TRUE(found);
}

TEST(LineParameterFile, RoundTripsRealValuesExactlyAndKeepsTheLayout)
{
    TestLanguage language;
    QTemporaryDir dir;
    const QString path = dir.filePath("LineParameter.dat");
    TRLineAttr attrs;
    MakeEdges(attrs, 3, 2);
    // Chosen for the number format: 0.03 needs the usual two decimals, 0.035 needs three, and
    // 12.3456789 is wider than the five-character column and must not be cut.
    attrs.GetItem(0)->Units[0].Value = 0.03;
    attrs.GetItem(0)->Units[1].Value = 0.035;
    attrs.GetItem(0)->Units[6].Value = 12.3456789;
    attrs.GetItem(1)->Units[2].Value = 4.0;
    ASSERT_TRUE(attrs.SaveToFile(path));

    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    // One count line, then for each of the two attributes a caption, a heading and seven edges: 19
    // lines.
    ASSERT_EQ(lines.size(), 1 + 2 * (7 + 2));
    EXPECT_EQ(lines[0], "    7");
    EXPECT_EQ(lines[1], "Weir");
    EXPECT_EQ(lines[2], "   is,   js,   ie,   je,Value");
    EXPECT_EQ(lines[3], "    1,    1,    2,    1, 0.03");
    EXPECT_EQ(lines[4], "    1,    2,    2,    2,0.035");
    EXPECT_EQ(lines[5], "    1,    3,    2,    3, 0.00");
    EXPECT_EQ(lines[9], "    2,    2,    2,    3,12.3456789");
    EXPECT_EQ(lines[10], "Wall");
    EXPECT_EQ(lines[14], "    1,    3,    2,    3,    4");
    EXPECT_TRUE(ReadAll(path).endsWith("    2,    2,    2,    3,    0\r\n"));

    TRLineAttr back;
    // The reader fills existing attributes, so captions and edges must be set up before the load.
    MakeEdges(back, 3, 2);
    ScriptedMessageService messages;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_TRUE(messages.asked.empty());
    // Compared exactly, without a tolerance: the text has to carry enough digits to restore each
    // double.
    for (int a = 0; a < 2; ++a)
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(back.GetItem(a)->Units[k].Value, attrs.GetItem(a)->Units[k].Value);
    EXPECT_EQ(back.FileName, path);
}

TEST(LineParameterFile, UnknownCaptionWarnsAndOtherBlocksAreRead)
{
    TestLanguage language;
    QTemporaryDir dir;
    const QString path = dir.filePath("LineParameter.dat");
    ASSERT_TRUE(writeTextLinesCrLf(path, {"    1", "Gate", "   is,   js,   ie,   je,Value",
                                          "    1,    1,    2,    1, 5.00", "Wall",
                                          "   is,   js,   ie,   je,Value",
                                          "    1,    1,    2,    1,    7"}));
    TRLineAttr attrs;
    // A 1 x 2 grid has one edge, matching the count in the file.
    MakeEdges(attrs, 1, 2);
    ScriptedMessageService messages;
    ASSERT_TRUE(attrs.LoadFromFile(path));
    ASSERT_EQ(messages.asked.size(), 1u);
    const QString expected = TestLanguage::Text("Rdata", "str19") + ":Gate " +
                             TestLanguage::Text("Rdata", "str20") + path +
                             TestLanguage::Text("Rdata", "str21") + "\n" +
                             TestLanguage::Text("Rdata", "str22") + "\n" +
                             TestLanguage::Text("Rdata", "str23");
    EXPECT_EQ(messages.asked[0].text, expected);
    EXPECT_EQ(messages.asked[0].caption, TestLanguage::Text("Rdata", "str4"));
    // The 5.00 under Gate must not slip into Weir; the unknown block is skipped in full, so Wall
    // is still found after it.
    EXPECT_EQ(attrs.GetItem(0)->Units[0].Value, 0.0);
    EXPECT_EQ(attrs.GetItem(1)->Units[0].Value, 7.0);
}

TEST(LineParameterFile, OtherEdgeCountOrBadCellStopsTheRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LineParameter.dat");
    TRLineAttr attrs;
    MakeEdges(attrs, 1, 3);  // two edges

    ASSERT_TRUE(writeTextLinesCrLf(path, {"    3", "Weir", "h", "    1,    1,    2,    1, 5.00"}));
    // Three edges in the file against two in memory: refused before a value is stored.
    EXPECT_FALSE(attrs.LoadFromFile(path));
    EXPECT_EQ(attrs.GetItem(0)->Units[0].Value, 0.0);

    ASSERT_TRUE(writeTextLinesCrLf(path, {"    2", "Weir", "h", "    1,    1,    2,    1, 5.00",
                                          "    2,    1,    3,    1, x.00"}));
    // A bad cell ends the read but is not a failure: the 5.00 before it stays, and the second edge
    // keeps its zero. The heading "h" shows that the text of that line is not checked.
    EXPECT_TRUE(attrs.LoadFromFile(path));
    EXPECT_EQ(attrs.GetItem(0)->Units[0].Value, 5.0);
    EXPECT_EQ(attrs.GetItem(0)->Units[1].Value, 0.0);
}

TEST(LineParameterFile, WithoutEdgeAttributesNothingIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LineParameter.dat");
    // Old content makes it visible that the file is not even truncated.
    ASSERT_TRUE(writeBytes(path, "old"));
    TRLineAttr attrs;
    EXPECT_TRUE(attrs.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
}

TEST(LineParameterFile, UnwritableFileIsReported)
{
    QTemporaryDir dir;
    TRLineAttr attrs;
    MakeEdges(attrs, 2, 2);
    // The parent directory is absent, so opening fails.
    EXPECT_FALSE(attrs.SaveToFile(dir.filePath("missing/LineParameter.dat")));
}

}  // namespace
