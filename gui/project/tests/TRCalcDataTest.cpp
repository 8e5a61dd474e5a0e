/*
 * Tests reading and writing of grid files, together with the attribute definitions that decide
 * what each column means. A definition file is loaded first; it yields the node attribute slots
 * and the edge attributes, and the grid reader then matches column captions against those slots.
 * Most tests write a small file into the fixture's temporary directory, load or save it, and
 * compare node fields, exact text lines and the messages recorded by the scripted service. The
 * bad-input cases also check that a refused file leaves the previous nodes alone, unless the fault
 * is found only after the resize.
 */
#include "TRCalcData.h"

#include "MessageService.h"
#include "PackFile.h"
#include "RiverTestSupport.h"
#include "TextFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// AttrType=1 makes Weir an edge attribute while the other two belong to nodes; DataType=1 makes
// Vegetation real while the rest are integers.
const QStringList kEngineAttrs = {"[System]", "Count=3",
                                  "[Attr1]",  "Caption=Vegetation", "AttrType=0", "DataType=1",
                                  "[Attr2]",  "Caption=Weir",       "AttrType=1", "DataType=0",
                                  "[Attr3]",  "Caption=Zone",       "AttrType=0", "DataType=0"};

// Callers pass the trailing comma along, so it counts towards the 16 characters. The max keeps the
// pad count from going negative for a longer caption, which then comes back unpadded.
QString RightAlignForTest(const QString& text)
{
    return QString(std::max<qsizetype>(16 - text.size(), 0), ' ') + text;
}

// Expected captions are looked up by key, so the tests do not depend on their wording.
QString Rprj(const char* key)
{
    return TestLanguage::Text("Rprj", key);
}

// GoogleTest builds a new fixture for every test, so messages.asked starts empty and files from
// one test are not seen by another.
class CalcData : public ::testing::Test {
protected:
    // Uses one fixed name for each form, so a later call overwrites the earlier definitions. A
    // failed write is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString WriteDefs(const QStringList& lines, bool packed = false)
    {
        const QString path = dir.filePath(packed ? "packed.ini" : "AttrSet.ini");
        CrLfWriter text;
        for (const QString& l : lines)
            text.line(l);
        EXPECT_TRUE(writeBytes(path, packed ? DeflateBytes(text.bytes()) : text.bytes()));
        return path;
    }

    // A 3 x 2 grid with the engine's definitions and distinct values in every field.
    void MakeGrid(TRCalcData& grid)
    {
        // A failed ASSERT leaves only this helper; the calling test would carry on.
        ASSERT_TRUE(grid.LoadAttrDefs(WriteDefs(kEngineAttrs)));
        // Must come before the loop, which derives every value from the Index of the nodes created
        // here.
        grid.ResizeNodes(3, 2);
        // Four: the two fixed attributes plus Vegetation and Zone. Weir is not counted because it
        // belongs to edges.
        grid.AttrCount = grid.NodeAttrDefCount();
        grid.Captions = {"i", "j", "xg", "yg", "zg"};
        for (TRCalcDataUnit& u : grid.Nodes) {
            // J runs fastest: with two columns, index 3 gives I = 3 / 2 + 1 = 2 and J = 3 % 2 + 1
            // = 2.
            u.I = u.Index / 2 + 1;
            u.J = u.Index % 2 + 1;
            u.X = 100.0 + u.Index * 1.25;
            u.Y = -20.5 + u.Index;
            u.Z = 3.0 + 0.0625 * u.Index;
            // In slot order: roughness, erodible flag, Vegetation, Zone.
            u.Attr = {0.03 + 0.001 * u.Index, 1.0, 0.5 * u.Index, 2.0};
        }
    }

    TestLanguage language;
    ScriptedMessageService messages;
    QTemporaryDir dir;
};

TEST_F(CalcData, DefinitionsSlotsAndEdgeAttributesFollowTheEngineFile)
{
    // A deflated definition file must give the same result as the plain one.
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        const QString path = WriteDefs(kEngineAttrs, packed);
        // Kept to show that loading does not rewrite the file, for instance by unpacking it in
        // place.
        const QByteArray before = ReadAll(path);
        TRCalcData grid;
        // The size is set before the load because the edges of Weir are built from it: 3 across
        // and 4 along make the 7 expected below.
        grid.NI = 3;
        grid.NJ = 2;
        ASSERT_TRUE(grid.LoadAttrDefs(path));
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(ReadAll(path), before);

        // Two fixed definitions come first, then the three from the file in their order.
        ASSERT_EQ(grid.AttrDefs.size(), 5u);
        const QStringList captions = {Rprj("str23"), Rprj("str24"), "Vegetation", "Weir", "Zone"};
        const int edge[] = {0, 0, 0, 1, 0};
        const int real[] = {1, 0, 1, 0, 0};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(grid.AttrDefs[k].Caption, captions[k]);
            EXPECT_EQ(grid.AttrDefs[k].IsEdge, edge[k]) << k;
            EXPECT_EQ(grid.AttrDefs[k].IsReal, real[k]) << k;
        }
        // Maps slot to definition. Weir is definition 3 and gets no slot, so slot 3 points to
        // definition 4; -1 marks an unused slot.
        const std::array<int32_t, 10> expectedSlots = {0, 1, 2, 4, -1, -1, -1, -1, -1, -1};
        EXPECT_EQ(grid.SlotDef, expectedSlots);
        ASSERT_EQ(grid.LineAttr.Count(), 1);
        EXPECT_EQ(grid.LineAttr.GetItem(0)->Caption, "Weir");
        EXPECT_EQ(grid.LineAttr.GetItem(0)->IsReal, 0);
        EXPECT_EQ(grid.LineAttr.EdgeCount(), 7);
        // Unit 4 is the edge from (1, 2) to (1, 3), the second of those along the grid.
        EXPECT_EQ(grid.LineAttr.GetItem(0)->Units[4].js, 2);
    }
}

TEST_F(CalcData, DefinitionFileEdgeCases)
{
    // One grid serves all the loads, so each count also shows that a successful load replaces the
    // definitions of the one before.
    TRCalcData grid;
    ASSERT_TRUE(grid.LoadAttrDefs(WriteDefs({"[System]", "Count=0"})));
    EXPECT_EQ(grid.AttrDefs.size(), 2u);
    EXPECT_EQ(grid.LineAttr.Count(), 0);

    // A caption equal to a fixed one updates that definition instead of adding one.
    ASSERT_TRUE(grid.LoadAttrDefs(WriteDefs(
        {"[System]", "Count=2", "[Attr1]", "Caption=" + Rprj("str24"), "DataType=1", "[Attr2]",
         "Caption=Gate", "AttrType=1", "DataType=1"})));
    ASSERT_EQ(grid.AttrDefs.size(), 3u);
    // This fixed attribute is an integer by default; DataType=1 in the file turns it real.
    EXPECT_EQ(grid.AttrDefs[1].IsReal, 1);
    EXPECT_EQ(grid.LineAttr.GetItem(0)->IsReal, 1);

    // An empty caption ends the list; entries it leaves unfilled take no part.
    ASSERT_TRUE(grid.LoadAttrDefs(WriteDefs({"[System]", "Count=3", "[Attr1]", "Caption=A",
                                             "[Attr3]", "Caption=C"})));
    // The two fixed ones plus A. The section for Attr2 is absent, so its caption is empty and C is
    // never reached.
    EXPECT_EQ(grid.AttrDefs.size(), 3u);
    EXPECT_TRUE(messages.asked.empty());

    // A missing file and a negative count change nothing.
    EXPECT_FALSE(grid.LoadAttrDefs(dir.filePath("none.ini")));
    EXPECT_FALSE(grid.LoadAttrDefs(WriteDefs({"[System]", "Count=-4"})));
    // Still the three definitions of the last successful load.
    EXPECT_EQ(grid.AttrDefs.size(), 3u);
    // The two failures together raise a single message.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.startsWith(Rprj("str31")));
    EXPECT_EQ(messages.asked[0].caption, "Error");
}

TEST_F(CalcData, MoreThanTenNodeAttributesAreCutWithAWarning)
{
    QStringList lines = {"[System]", "Count=12"};
    for (int k = 1; k <= 12; ++k)
        lines << QString("[Attr%1]").arg(k) << QString("Caption=N%1").arg(k);
    TRCalcData grid;
    ASSERT_TRUE(grid.LoadAttrDefs(WriteDefs(lines)));
    // Two fixed and twelve listed attributes would make 14, but there are only ten slots, so the
    // last four are dropped while the load still succeeds.
    EXPECT_EQ(grid.NodeAttrDefCount(), 10);
    EXPECT_EQ(grid.SlotDef[9], 9);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].caption, "Error");
}

TEST_F(CalcData, OrdinaryLayoutRoundTrips)
{
    TRCalcData grid;
    MakeGrid(grid);
    // Zone is an integer attribute, so 2.6 is written as 3; the expected value is adjusted to
    // match before the comparison below.
    grid.Nodes[1].Attr[3] = 2.6;
    const QString path = dir.filePath("calcdata.txt");
    ASSERT_TRUE(grid.SaveToFile(path));
    EXPECT_FALSE(grid.NotSaved);

    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    // A size line, a caption line and six node lines.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "    3,    2");
    const QString captionLine = "    i,    j," + RightAlignForTest("xg,") +
                                RightAlignForTest("yg,") + RightAlignForTest("zg,") +
                                RightAlignForTest(Rprj("str23") + ",") +
                                RightAlignForTest(Rprj("str24") + ",") +
                                "     Vegetation,           Zone,";
    EXPECT_EQ(lines[1].toStdString(), captionLine.toStdString());
    // Node 1 is on the fourth line. X is 100 + 1.25, Z is 3 + 0.0625 and roughness is 0.03 +
    // 0.001; real values get four decimals and integer attributes none.
    EXPECT_EQ(lines[3], "    1,    2,       101.2500,       -19.5000,         3.0625,"
                        "         0.0310,              1,         0.5000,              3,");
    EXPECT_TRUE(ReadAll(path).endsWith(",\r\n"));

    TRCalcData back;
    // MakeGrid left this definition file in the directory. It is loaded before the grid, since the
    // reader needs the slots to place the columns.
    ASSERT_TRUE(back.LoadAttrDefs(dir.filePath("AttrSet.ini")));
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(back.NI, 3);
    EXPECT_EQ(back.NJ, 2);
    EXPECT_EQ(back.NodeCount, 6);
    EXPECT_EQ(back.AttrCount, 4);
    // Five geometry captions, four attributes and the empty piece behind the trailing comma.
    EXPECT_EQ(back.Captions.size(), 10);
    EXPECT_EQ(back.LineAttr.EdgeCount(), 7);
    grid.Nodes[1].Attr[3] = 3.0;
    for (int k = 0; k < 6; ++k) {
        const TRCalcDataUnit& a = grid.Nodes[k];
        const TRCalcDataUnit& b = back.Nodes[k];
        EXPECT_EQ(b.Index, k);
        EXPECT_EQ(b.I, a.I);
        EXPECT_EQ(b.J, a.J);
        EXPECT_DOUBLE_EQ(b.X, a.X);
        EXPECT_DOUBLE_EQ(b.Y, a.Y);
        EXPECT_DOUBLE_EQ(b.Z, a.Z);
        // Four decimals are written, so a value may be off by half of the last digit, 0.00005.
        for (int s = 0; s < 4; ++s)
            EXPECT_NEAR(b.Attr[s], a.Attr[s], 5e-5) << k << " " << s;
    }
}

TEST_F(CalcData, ColumnsGoToTheSlotsOfTheirAttributesAndUnknownOnesToFreeSlots)
{
    TRCalcData grid;
    ASSERT_TRUE(grid.LoadAttrDefs(WriteDefs(kEngineAttrs)));
    const QString path = dir.filePath("calcdata.txt");
    ASSERT_TRUE(writeTextLinesCrLf(path, {"1,2", "i,j,xg,yg,zg,Zone,Other,Vegetation,",
                                          "1,1,0,0,5,7,99,0.5,", "1,2,1,0,6,8,98,0.25,"}));
    ASSERT_TRUE(grid.LoadFromFile(path));
    // Slots: 0 roughness, 1 erodible, 2 Vegetation, 3 Zone; "Other" takes the first free one.
    EXPECT_DOUBLE_EQ(grid.Nodes[0].Attr[3], 7.0);
    EXPECT_DOUBLE_EQ(grid.Nodes[0].Attr[2], 0.5);
    EXPECT_DOUBLE_EQ(grid.Nodes[1].Attr[2], 0.25);
    EXPECT_DOUBLE_EQ(grid.Nodes[1].Attr[0], 98.0);
    // No column was left for this slot, so it reads as zero.
    EXPECT_DOUBLE_EQ(grid.Nodes[1].Attr[1], 0.0);

    // Written back, every value stands under its own caption again.
    ASSERT_TRUE(grid.SaveToFile(path));
    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    EXPECT_TRUE(lines[1].endsWith("     Vegetation,           Zone,"));
    // Zone came before Vegetation in the input; the writer puts them back in slot order.
    EXPECT_TRUE(lines[2].endsWith("         0.5000,              7,"));
}

TEST_F(CalcData, CaptionsOfAnotherLanguageKeepTheirColumnsInOrder)
{
    TRCalcData grid;
    ASSERT_TRUE(grid.LoadAttrDefs(WriteDefs(kEngineAttrs)));
    const QString path = dir.filePath("calcdata.txt");
    // The two fixed attributes under captions the current language does not use.
    ASSERT_TRUE(writeTextLinesCrLf(path, {"1,1", "i,j,xg,yg,zg,roughness,bedflag,Zone,",
                                          "1,1,0,0,5,0.04,1,3,"}));
    ASSERT_TRUE(grid.LoadFromFile(path));
    // Neither caption is known, so the two columns take the free slots 0 and 1 from left to right,
    // which are the slots they came from. Zone is matched by name and goes to slot 3.
    EXPECT_DOUBLE_EQ(grid.Nodes[0].Attr[0], 0.04);
    EXPECT_DOUBLE_EQ(grid.Nodes[0].Attr[1], 1.0);
    EXPECT_DOUBLE_EQ(grid.Nodes[0].Attr[3], 3.0);
    ASSERT_TRUE(grid.SaveToFile(path));
    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    // The second value is written without decimals, so the slot kept its integer format even
    // though its caption was not recognised.
    EXPECT_TRUE(lines[2].contains("         0.0400,              1,")) << lines[2].toStdString();
}

TEST_F(CalcData, GeneratedLayoutTakesGeometryInReverseNodeOrder)
{
    TRCalcData grid;
    MakeGrid(grid);
    // The generated writer supplies its own caption line, so it must work with no captions in the
    // grid.
    grid.Captions.clear();
    grid.Generated = true;
    const QString path = dir.filePath("calcdata.txt");
    ASSERT_TRUE(grid.SaveGeneratedFile(path));

    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "    3,    2");
    EXPECT_EQ(lines[1], "   i,    j,             xg,             yg,             zg,       " +
                            TestLanguage::Text("Rdata", "str18") + "     " +
                            TestLanguage::Text("Rdata", "str24"));
    // Line k: labels of node k, values of node 5 - k.
    EXPECT_EQ(lines[2], "    1,    1,       106.2500,       -15.5000,         3.3125,"
                        "         0.0350,              1,");
    EXPECT_EQ(lines[7], "    3,    2,       100.0000,       -20.5000,         3.0000,"
                        "         0.0300,              1,");

    // Read back as the generator's grids are: both captions of the fixed attributes map.
    TRCalcData back;
    // The definitions are filled in by hand here, so BuildSlots has to be called before the load;
    // otherwise the captions would have no slots to match.
    back.AttrDefs = {{TestLanguage::Text("Rdata", "str18"), 0, 1},
                     {TestLanguage::Text("Rdata", "str24"), 0, 0}};
    back.BuildSlots();
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Nodes[0].I, 1);
    // Reading does not turn the order back: node 0 now holds what node 5 held.
    EXPECT_DOUBLE_EQ(back.Nodes[0].X, 106.25);
    EXPECT_DOUBLE_EQ(back.Nodes[0].Attr[0], 0.035);
    EXPECT_DOUBLE_EQ(back.Nodes[0].Attr[1], 1.0);
}

TEST_F(CalcData, WriterGuardsAndFailures)
{
    TRCalcData grid;
    grid.ResizeNodes(1, 1);
    const QString path = dir.filePath("calcdata.txt");
    EXPECT_TRUE(grid.SaveToFile(path));  // no captions and not generated: nothing to write
    EXPECT_FALSE(QFile::exists(path));
    // A skipped write returns true, yet the grid still counts as unsaved.
    EXPECT_TRUE(grid.NotSaved);
    EXPECT_FALSE(grid.SaveToFile(QString()));

    grid.Captions = {"i", "j", "xg", "yg", "zg"};
    // The directory "none" does not exist, so the file cannot be opened; the flag must stay set
    // after such a failure.
    EXPECT_FALSE(grid.SaveToFile(dir.filePath("none/calcdata.txt")));
    EXPECT_TRUE(grid.NotSaved);
    grid.Generated = true;
    EXPECT_FALSE(grid.SaveGeneratedFile(dir.filePath("none/calcdata.txt")));
    EXPECT_TRUE(grid.NotSaved);
}

struct BadGridCase {
    const char* name;
    QStringList lines;
    // Language key of the text that the first message must start with.
    const char* key;
    int nodesAfter;  // NodeCount after the read (the grid held 1 x 1 before)
};

// CalcData already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadGrid : public CalcData, public ::testing::WithParamInterface<BadGridCase> {};

TEST_P(BadGrid, IsReportedAndNothingIsWrittenPastTheNodes)
{
    const BadGridCase& c = GetParam();
    TRCalcData grid;
    ASSERT_TRUE(grid.LoadAttrDefs(WriteDefs(kEngineAttrs)));
    grid.ResizeNodes(1, 1);
    // A marker value: it must survive when the file is refused before the grid is resized.
    grid.Nodes[0].X = 42.0;
    const QString path = dir.filePath("calcdata.txt");
    ASSERT_TRUE(writeTextLinesCrLf(path, c.lines));
    EXPECT_FALSE(grid.LoadFromFile(path));
    ASSERT_FALSE(messages.asked.empty());
    EXPECT_TRUE(messages.asked[0].text.startsWith(TestLanguage::Text("Rdata", c.key)))
        << messages.asked[0].text.toStdString();
    EXPECT_EQ(grid.NodeCount, c.nodesAfter);
    // Checked beside NodeCount because the two must agree, or later loops over the count would
    // leave the vector.
    EXPECT_EQ(static_cast<int>(grid.Nodes.size()), c.nodesAfter);
    // With two nodes the resize has already happened, so the marker is no longer expected.
    if (c.nodesAfter == 1) {
        EXPECT_DOUBLE_EQ(grid.Nodes[0].X, 42.0);
    }
}

// Eleven attribute columns, one more than the slots available. Repeating a known caption shows
// that the limit counts columns, not distinct attributes.
QStringList ElevenColumns()
{
    return {"1,1", "i,j,x,y,z,Zone,Zone,Zone,Zone,Zone,Zone,Zone,Zone,Zone,Zone,Zone,",
            "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"};
}

// The line count, size and columns are checked before the resize, so those cases keep the old
// single node. The bad cell is met only while rows are being read, when the grid is already 1 x 2.
// HugeSize asks for 10,000,000,000 nodes, more than a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGrid,
    ::testing::Values(
        BadGridCase{"MoreNodeLinesThanNodes", {"1,1", "i,j,x,y,z,", "1,1,0,0,0,", "1,2,0,0,0,"},
                    "str47", 1},
        BadGridCase{"FewerNodeLinesThanNodes", {"2,2", "i,j,x,y,z,", "1,1,0,0,0,"}, "str47", 1},
        BadGridCase{"SizeWithoutColumns", {"3", "i,j,x,y,z,", "1,1,0,0,0,"}, "str46", 1},
        BadGridCase{"NegativeSize", {"-1,-1", "i,j,x,y,z,", "1,1,0,0,0,"}, "str46", 1},
        BadGridCase{"HugeSize", {"100000,100000", "i,j,x,y,z,"}, "str46", 1},
        BadGridCase{"SizeNotAnInteger", {"1.5,2", "i,j,x,y,z,"}, "str40", 1},
        BadGridCase{"TooManyColumns", ElevenColumns(), "str48", 1},
        BadGridCase{"NodeCellNotANumber",
                    {"1,2", "i,j,x,y,z,", "1,1,0,0,0,", "1,2,0,oops,0,"}, "str41", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalcData, EmptyFileWarnsWhenTheGridHasNoNodes)
{
    const QString path = dir.filePath("calcdata.txt");
    ASSERT_TRUE(writeBytes(path, ""));
    TRCalcData grid;
    EXPECT_FALSE(grid.LoadFromFile(path));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, TestLanguage::Text("Rdata", "str16") + "\n" +
                                          TestLanguage::Text("Rdata", "str17"));
    // A failed read of an empty file does not mark the new grid as changed.
    EXPECT_FALSE(grid.NotSaved);
}

}  // namespace
