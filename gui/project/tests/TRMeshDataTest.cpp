/*
 * Tests river sections: reading and writing them as CSV, the error log about block flags, and the
 * geometry of a single section. In the file a section is a header line, four rows with one cell
 * per point, and optional attribute rows. Loading writes a log next to the input, and ShowErrorLog
 * opens it only if it holds errors. The fixture records messages and opened documents, so tests
 * can tell a logged flag problem, where loading succeeds, from a malformed file, where it fails.
 * Later tests work on sections in memory, covering lookup, end points, lateral positions, area and
 * copying.
 */
#include "TRMeshData.h"

#include "MessageService.h"
#include "RiverTestSupport.h"
#include "TextFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString T(const char* key)
{
    return TestLanguage::Text("Rdata", key);
}

// The error line of the section-CSV reader for one section.
QString CsvError(const char* key, const char* distance)
{
    // The distance is passed as text, so it has to be spelled as the log prints it, for example
    // "2.5".
    return T("str5") + ":" + T(key) + distance + "km.";
}

class SectionCsv : public ::testing::Test {
protected:
    TestLanguage language;
    ScriptedMessageService messages;
    QTemporaryDir dir;
};

TEST_F(SectionCsv, ModeZeroRoundTripIsByteIdentical)
{
    const QString path = CopyFixture("Surface.csv", dir.path());
    TRMeshData data;
    // Set on purpose, so that the check below proves the load clears it.
    data.Modified = true;
    ASSERT_TRUE(data.LoadFromFile(path, 0));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_FALSE(data.Modified);
    EXPECT_EQ(data.FileName, path);
    ASSERT_EQ(data.Count(), 3);
    EXPECT_EQ(data.MinFlagCount, 3);

    const TRMeshDataItem& b = *data.GetItem(1);
    EXPECT_DOUBLE_EQ(b.Distance, 1.25);
    // The end points are long double, hence the L suffix; these values are exact in binary and can
    // be compared with EXPECT_EQ.
    EXPECT_EQ(b.X1, 150.5L);
    EXPECT_EQ(b.Y2, 221.0L);
    EXPECT_EQ(b.PointCount(), 4);
    EXPECT_EQ(b.AttrRowCount, 2);
    EXPECT_DOUBLE_EQ(b.MinLateral, -2.5);
    EXPECT_DOUBLE_EQ(b.MaxLateral, 20.75);
    EXPECT_EQ(b.Points[2].Flag, 2);
    EXPECT_EQ(b.Points[2].Attr[1], 7);
    EXPECT_EQ(data.GetItem(0)->AttrRowCount, 0);
    EXPECT_EQ(data.GetItem(2)->AttrRowCount, 1);
    EXPECT_EQ(data.GetItem(2)->Points[1].Attr[0], 3);

    // The log stands beside the input, rewritten empty for a clean file.
    EXPECT_EQ(data.ErrorLogFile, dir.filePath("SurfaceDataErr.log"));
    EXPECT_TRUE(QFile::exists(data.ErrorLogFile));
    EXPECT_TRUE(ReadAll(data.ErrorLogFile).isEmpty());
    data.ShowErrorLog();
    EXPECT_FALSE(data.HasErrors);
    EXPECT_TRUE(messages.openedDocuments.isEmpty());

    data.Modified = true;
    const QString out = dir.filePath("out.csv");
    ASSERT_TRUE(data.SaveToCsv(out, 0));
    EXPECT_FALSE(data.Modified);
    // The comparison is on raw bytes, so spacing, number format and line ends all have to match.
    EXPECT_EQ(ReadAll(out), ReadAll(FixturePath("Surface.csv")));
}

TEST_F(SectionCsv, OtherModesLeaveOutAttributeRowsAndObjectWriterSubstitutes)
{
    TRMeshData data;
    ASSERT_TRUE(data.LoadFromCsv(CopyFixture("Surface.csv", dir.path())));
    TRMeshDataItem& a = *data.GetItem(0);
    a.Points[1].ObjectElevation = 3.5;
    // Negative on purpose: only zero counts as "no object elevation" in mode 1.
    data.GetItem(1)->Points[0].ObjectElevation = -1.0;

    ASSERT_TRUE(data.SaveToCsv(dir.filePath("m1.csv"), 1));
    QStringList lines;
    ASSERT_TRUE(readTextLines(dir.filePath("m1.csv"), lines));
    EXPECT_EQ(lines.size(), 15);  // five lines a section

    data.Modified = true;
    // In mode 1 a zero object elevation is replaced by the point's own elevation, so the first
    // section gives 5, 3.5, 5. Modes 0 and 2 write the zeros as they are.
    ASSERT_TRUE(data.SaveObjectCsv(dir.filePath("obj1.csv"), 1));
    // Unlike SaveToCsv, this export does not count as saving the data.
    EXPECT_TRUE(data.Modified);
    ASSERT_TRUE(readTextLines(dir.filePath("obj1.csv"), lines));
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[2], ",         5.0000,         3.5000,         5.0000,");
    EXPECT_EQ(lines[7], ",        -1.0000,         2.0000,         1.5000,         6.5000,");

    ASSERT_TRUE(data.SaveObjectCsv(dir.filePath("obj0.csv"), 0));
    ASSERT_TRUE(readTextLines(dir.filePath("obj0.csv"), lines));
    // Mode 0 adds the attribute rows: 15 lines plus 0, 2 and 1 for the three sections.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[2], ",         0.0000,         3.5000,         0.0000,");
    EXPECT_EQ(lines[10], ",              1,              0,              2,              1,");

    ASSERT_TRUE(data.SaveObjectCsv(dir.filePath("obj2.csv"), 2));
    ASSERT_TRUE(readTextLines(dir.filePath("obj2.csv"), lines));
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[2], ",         0.0000,         3.5000,         0.0000,");
}

TEST_F(SectionCsv, UnwritableFileIsReportedAndKeepsModified)
{
    TRMeshData data;
    data.AddSection(1.0)->ResetPoints(2);
    data.Modified = true;
    EXPECT_FALSE(data.SaveToCsv(dir.filePath("none/Surface.csv"), 0));
    // The changes are still only in memory, so the flag must survive the failure.
    EXPECT_TRUE(data.Modified);
    EXPECT_FALSE(data.SaveObjectCsv(dir.filePath("none/Object.csv"), 0));
}

TEST_F(SectionCsv, ShortRowLeavesZerosAndTrailingCellIsIgnored)
{
    const QString path = dir.filePath("short.csv");
    ASSERT_TRUE(writeTextLinesCrLf(
        path, {"0,10,0,0,0,20,3,", ",0,10,20,", ",5,1,", ",0.03,,0.03,", ",1,2,3,", ""}));
    TRMeshData data;
    ASSERT_TRUE(data.LoadFromCsv(path));
    ASSERT_EQ(data.Count(), 1);
    const TRMeshDataItem& s = *data.GetItem(0);
    // The elevation row holds two cells for three points; the missing one becomes zero.
    EXPECT_DOUBLE_EQ(s.Points[2].Elevation, 0.0);
    EXPECT_DOUBLE_EQ(s.Points[1].Roughness, 0.0);
    // The empty cell before this one counts as a zero and keeps its place, so 0.03 still belongs
    // to the third point.
    EXPECT_DOUBLE_EQ(s.Points[2].Roughness, 0.03);
    // The blank last line must not be taken for an attribute row.
    EXPECT_EQ(s.AttrRowCount, 0);
}

struct FlagCase {
    const char* name;
    std::vector<std::vector<int>> sections;  // flags of each section, at 1, 2, 3 ... km
    std::vector<std::pair<const char*, const char*>> errors;  // key, distance
    // The smallest number of flags among the sections with a valid flag row: {1, 2, 3, 4} and {1,
    // 2, 3} give 3. It is 10000 in the cases where no section has one.
    int minFlagCount;
};

class SectionFlags : public SectionCsv, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SectionFlags, ProduceTheErrorLog)
{
    const FlagCase& c = GetParam();
    TRMeshData source;
    for (std::size_t k = 0; k < c.sections.size(); ++k) {
        // Section k lies at k + 1.5 km, so the first is reported as 1.5 and the second as 2.5.
        TRMeshDataItem* s = source.AddSection(static_cast<double>(k + 1) + 0.5);
        s->ResetPoints(static_cast<int>(c.sections[k].size()));
        for (std::size_t p = 0; p < c.sections[k].size(); ++p) {
            s->Points[p].Lateral = static_cast<double>(p);
            s->Points[p].Flag = c.sections[k][p];
        }
    }
    // The writer produces the input, so the cases state only flags and not whole files. The log
    // takes its name from this file: river.csv gives riverDataErr.log.
    const QString path = dir.filePath("river.csv");
    ASSERT_TRUE(source.SaveToCsv(path, 0));

    TRMeshData data;
    // Flag problems do not fail the load; they appear only in the log, and all sections are kept.
    ASSERT_TRUE(data.LoadFromCsv(path));
    EXPECT_EQ(data.Count(), static_cast<int>(c.sections.size()));
    EXPECT_EQ(data.MinFlagCount, c.minFlagCount);
    QStringList expected;
    for (const auto& [key, distance] : c.errors)
        expected << CsvError(key, distance);
    QStringList log;
    ASSERT_TRUE(readTextLines(dir.filePath("riverDataErr.log"), log));
    // Compares the whole log, so extra, missing or reordered lines fail too.
    EXPECT_EQ(log, expected);

    data.ShowErrorLog();
    EXPECT_EQ(data.HasErrors, !expected.isEmpty());
    EXPECT_EQ(data.ErrorsShown, !expected.isEmpty());
    EXPECT_EQ(messages.openedDocuments.size(), expected.isEmpty() ? 0 : 1);
}

// Fewer flags in a later section only lower the minimum, while more flags are an error for that
// section. RepeatedFlag shows that flags 1, 1, 2 cause "str13"; in OrderLineOncePerFile the same
// flags at 2.5 km do not, because the section at 1.5 km has already logged it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionFlags,
    ::testing::Values(
        FlagCase{"WellFormed", {{1, 0, 2, 3}, {1, 2, 0, 3}}, {}, 3},
        FlagCase{"MoreFlagsLater", {{1, 2, 3}, {1, 2, 3, 4}}, {{"str15", "2.5"}}, 3},
        FlagCase{"FewerFlagsLater", {{1, 2, 3, 4}, {1, 2, 3}}, {}, 3},
        FlagCase{"RepeatedFlag",
                 {{1, 1, 2}},
                 {{"str12", "1.5"}, {"str13", "1.5"}, {"str14", "1.5"}},
                 10000},
        FlagCase{"OrderLineOncePerFile",
                 {{1, 3, 4}, {1, 1, 2}},
                 {{"str13", "1.5"}, {"str14", "1.5"}, {"str12", "2.5"}, {"str14", "2.5"}},
                 10000},
        FlagCase{"NoFlags", {{0, 0}, {1, 2}}, {{"str6", "1.5"}}, 2},
        FlagCase{"FirstPointNotFlagged", {{0, 1, 2}}, {{"str14", "1.5"}}, 10000},
        FlagCase{"LastPointNotLastFlag", {{1, 2, 0}}, {{"str14", "1.5"}}, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionCsv, ErrorLogIsRewrittenOnEveryRead)
{
    const QString path = dir.filePath("Surface.csv");
    // The flag row is all zeros, which puts one line in the log.
    ASSERT_TRUE(writeTextLinesCrLf(path, {"1,10,0,0,0,20,2,", ",0,1,", ",5,5,", ",0,0,",
                                          ",0,0,"}));
    TRMeshData data;
    ASSERT_TRUE(data.LoadFromCsv(path));
    EXPECT_FALSE(ReadAll(data.ErrorLogFile).isEmpty());
    // Same path with valid flags, so a log that was appended to would still hold the old line.
    ASSERT_TRUE(writeTextLinesCrLf(path, {"1,10,0,0,0,20,2,", ",0,1,", ",5,5,", ",0,0,",
                                          ",1,2,"}));
    ASSERT_TRUE(data.LoadFromCsv(path));
    EXPECT_TRUE(ReadAll(data.ErrorLogFile).isEmpty());
}

TEST_F(SectionCsv, NoErrorLogWritesNoLog)
{
    TRMeshData data;
    // Has to be set before loading, as the log is written during the read.
    data.NoErrorLog = true;
    ASSERT_TRUE(data.LoadFromCsv(CopyFixture("Surface.csv", dir.path())));
    EXPECT_FALSE(QFile::exists(dir.filePath("SurfaceDataErr.log")));
}

struct BadCase {
    const char* name;
    QStringList lines;
    const char* messageKey;  // nullptr: silently emptied, then only the empty-file warning
    int sectionsLeft;
};

// Reuses the SectionCsv fixture and adds only the parameter, which avoids a second ::testing::Test
// base.
class BadSectionCsv : public SectionCsv, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSectionCsv, IsRefusedWithAMessage)
{
    const BadCase& c = GetParam();
    const QString path = dir.filePath("bad.csv");
    // A complete, valid section comes before the bad lines, so each case also shows whether it is
    // kept or thrown away.
    QStringList lines = {"0,10,0,0,0,20,2,", ",0,10,", ",5,5,", ",0.03,0.03,", ",1,2,"};
    lines << c.lines;
    ASSERT_TRUE(writeTextLinesCrLf(path, lines));
    TRMeshData data;
    EXPECT_FALSE(data.LoadFromFile(path, 0));  // also when the sections before stay
    EXPECT_EQ(data.Count(), c.sectionsLeft);
    ASSERT_FALSE(messages.asked.empty());
    if (c.messageKey) {
        EXPECT_TRUE(messages.asked[0].text.startsWith(T(c.messageKey)))
            << messages.asked[0].text.toStdString();
    }
    // With no sections left, the empty-file warning follows any specific message, so it is the
    // last of two, or the only one.
    if (c.sectionsLeft == 0) {
        EXPECT_EQ(messages.asked.back().text, T("str1") + "\n" + T("str2") + "\n" + T("str3"));
        EXPECT_EQ(messages.asked.back().caption, T("str4"));
        EXPECT_EQ(messages.asked.size(), c.messageKey ? 2u : 1u);
    }
}

// The rows come straight after the valid section and so count as its attribute rows: eleven, where
// a point has room for ten.
QStringList ElevenAttributeRows()
{
    QStringList rows;
    for (int k = 0; k < 11; ++k)
        rows << ",0,0,";
    return rows;
}

// Most faults empty the whole list. A bad count is met before its section exists, leaving the one
// before it, and a bad flag is met after the section was added, leaving both. HugePointCount must
// be refused instead of allocating two billion points.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSectionCsv,
    ::testing::Values(
        BadCase{"HeaderCellNotANumber", {"1,10,x,0,0,20,2,", ",0,1,"}, nullptr, 0},
        BadCase{"HeaderTooShort", {"1,10,0,"}, nullptr, 0},
        BadCase{"PointCellNotANumber", {"1,10,0,0,0,20,2,", ",0,abc,"}, nullptr, 0},
        BadCase{"RowLongerThanPoints", {"1,10,0,0,0,20,2,", ",0,1,2,"}, "str42", 0},
        BadCase{"TooManyAttributeRows", ElevenAttributeRows(), "str43", 0},
        BadCase{"HugePointCount", {"1,10,0,0,0,20,2000000000,"}, "str45", 0},
        BadCase{"FlagNotAnInteger", {"1,10,0,0,0,20,2,", ",0,1,", ",5,5,", ",0,0,", ",1,2.5,"},
                "str40", 2},
        BadCase{"CountNotAnInteger", {"1,10,0,0,0,20,2.5,"}, "str40", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TRMeshData, FindSectionBeforeCountsSectionsAtOrBefore)
{
    TRMeshData data;
    for (double d : {1.0, 2.0, 3.0})
        data.AddSection(d);
    // Returns the index of the last section at or before the distance: -1 ahead of the first,
    // while 1.0 itself already gives 0.
    EXPECT_EQ(data.FindSectionBefore(0.5), -1);
    EXPECT_EQ(data.FindSectionBefore(1.0), 0);
    EXPECT_EQ(data.FindSectionBefore(2.5), 1);
    EXPECT_EQ(data.FindSectionBefore(3.0), 2);
    EXPECT_EQ(data.FindSectionBefore(9.0), 2);
    EXPECT_EQ(data.GetItem(1)->Index(), 1);
    // A section outside any list has no index.
    TRMeshDataItem loose;
    EXPECT_EQ(loose.Index(), -1);
}

TEST(TRMeshDataItem, UpdateEndPointsScalesTheLineWithTheWidth)
{
    TRMeshDataItem s;
    s.ResetPoints(3);
    s.Points[0].Lateral = 0.0;
    s.Points[1].Lateral = 5.0;
    s.Points[2].Lateral = 10.0;
    s.MinLateral = 0.0;
    s.MaxLateral = 10.0;
    s.X1 = 0.0L;
    s.Y1 = 0.0L;
    s.X2 = 20.0L;
    s.Y2 = 0.0L;

    s.UpdateEndPoints();  // unchanged range: the ends stay
    EXPECT_EQ(s.X1, 0.0L);
    EXPECT_EQ(s.X2, 20.0L);

    // The range grows from 10 to 15, so the length becomes 20 * 15 / 10 = 30.
    s.Points[2].Lateral = 15.0;  // only the far end moved: the start stays fixed
    s.UpdateEndPoints();
    EXPECT_EQ(s.MaxLateral, 15.0);
    EXPECT_NEAR(static_cast<double>(s.X1), 0.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(s.X2), 30.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(s.Y2), 0.0, 1e-12);

    // The range is now 30 and the length 60, so X1 moves to 30 - 60 = -30.
    s.Points[0].Lateral = -15.0;  // only the start moved: the end stays fixed
    s.UpdateEndPoints();
    EXPECT_EQ(s.MinLateral, -15.0);
    EXPECT_NEAR(static_cast<double>(s.X2), 30.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(s.X1), -30.0, 1e-12);

    // x = 0 is 30 along a line of 60, and half of the range of 30 added to -15 gives 0.
    EXPECT_DOUBLE_EQ(s.LateralAt(0.0L, 0.0L), -15.0 + 30.0 * 30.0 / 60.0);

    // The range shrinks from 30 to 10 and the length from 60 to 20, so X1 becomes 10.
    s.Points[0].Lateral = -5.0;  // both ends moved: the end stays, the start takes it all
    s.Points[2].Lateral = 5.0;
    s.UpdateEndPoints();
    EXPECT_NEAR(static_cast<double>(s.X2), 30.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(s.X1), 30.0 - 60.0 * 10.0 / 30.0, 1e-12);
}

TEST(TRMeshDataItem, LateralAtUsesTheDominantAxis)
{
    TRMeshDataItem s;
    s.ResetPoints(2);
    s.Points[0].Lateral = 2.0;
    s.Points[1].Lateral = 12.0;
    s.X1 = 0.0L;
    s.Y1 = 0.0L;
    s.X2 = 3.0L;
    s.Y2 = 10.0L;
    // The line spans 10 in Y and 3 in X, so Y decides: 5 / 10 of the range of 10, added to 2,
    // gives 7.
    EXPECT_DOUBLE_EQ(s.LateralAt(1.5L, 5.0L), 7.0);
    s.X2 = 0.0L;
    s.Y2 = 0.0L;
    EXPECT_DOUBLE_EQ(s.LateralAt(0.0L, 0.0L), 2.0);  // degenerate line: no division by zero
}

TEST(PolygonDoubleArea, IsTwiceTheArea)
{
    EXPECT_DOUBLE_EQ(PolygonDoubleArea({{0, 0}, {4, 0}, {4, 3}, {0, 3}}), 24.0);
    // The same rectangle in the opposite direction; the result stays positive.
    EXPECT_DOUBLE_EQ(PolygonDoubleArea({{0, 3}, {4, 3}, {4, 0}, {0, 0}}), 24.0);
    EXPECT_DOUBLE_EQ(PolygonDoubleArea({{10, 10}, {12, 10}, {10, 12}}), 4.0);
}

TEST(TRMeshDataItem, AssignCopiesEveryPointField)
{
    TRMeshData data;
    TRMeshDataItem* s = data.AddSection(4.0);
    s->ResetPoints(1);
    // The third value is the object elevation, and the braces fill all ten attributes, so a copy
    // that stops early is noticed at Attr[9].
    s->Points[0] = {1.0, 2.0, 3.0, 0.04, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    s->AttrRowCount = 3;
    s->X2 = 7.25L;
    TRMeshDataItem copy;
    copy.Assign(*s);
    // The position in the list is not copied: the source is at index 0, the copy belongs to no
    // list.
    EXPECT_EQ(copy.Index(), -1);
    EXPECT_EQ(copy.Points[0].Attr[9], 10);
    EXPECT_EQ(copy.Points[0].ObjectElevation, 3.0);
    EXPECT_EQ(copy.X2, 7.25L);
    EXPECT_EQ(copy.AttrRowCount, 3);
    data.SetItem(0, TRMeshDataItem{});
    EXPECT_EQ(data.GetItem(0)->PointCount(), 0);
}

}  // namespace

namespace {

TEST(SectionCsvJapanese, ErrorLogHoldsTheJapaneseTextsInUtf8)
{
    // The argument selects the Japanese texts for this test.
    TestLanguage language(QStringLiteral("0"));
    ScriptedMessageService messages;
    QTemporaryDir dir;
    const QString path = dir.filePath("Surface.csv");
    ASSERT_TRUE(writeTextLinesCrLf(path, {"12.5,10,0,0,0,20,2,", ",0,1,", ",5,5,", ",0,0,",
                                          ",0,0,"}));
    TRMeshData data;
    ASSERT_TRUE(data.LoadFromCsv(path));
    const QString expected = T("str5") + ":" + T("str6") + "12.5km.";
    // Makes sure the lookup really gave Japanese; otherwise the byte comparison could pass with
    // plain ASCII text and prove nothing about the encoding.
    EXPECT_TRUE(expected.contains(QStringLiteral("ブロック分割点")));
    // The exact bytes also rule out a byte order mark in front of the text.
    EXPECT_EQ(ReadAll(dir.filePath("SurfaceDataErr.log")), expected.toUtf8() + "\r\n");
}

}  // namespace
