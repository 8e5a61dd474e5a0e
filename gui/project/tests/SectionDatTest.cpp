/*
 * Loads section files in the fixed-column .dat form into TRMeshData and checks the kept points,
 * the log beside the file and the message shown. Good and bad files come from fixtures, which some
 * tests edit line by line before loading. Expected messages are put together from the same
 * language texts the lookup gives, so they do not depend on the wording.
 */
#include "TRMeshData.h"

#include "MessageService.h"
#include "RiverTestSupport.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Needs a living TestLanguage, which the SectionDat fixture holds for the length of each test.
QString T(const char* key)
{
    return TestLanguage::Text("Rdata", key);
}

class SectionDat : public ::testing::Test {
protected:
    TestLanguage language;
    ScriptedMessageService messages;
    QTemporaryDir dir;
};

TEST_F(SectionDat, KeepsPointsFromFirstFlagToFirstFlagOfFour)
{
    const QString path = CopyFixture("sections.dat", dir.path());
    TRMeshData data;
    ASSERT_TRUE(data.LoadFromFile(path, 1));
    EXPECT_TRUE(messages.asked.empty());
    // The name kept after loading a .dat file has the .csv extension.
    EXPECT_EQ(data.FileName, dir.filePath("sections.csv"));
    EXPECT_EQ(data.MinFlagCount, 4);
    ASSERT_EQ(data.Count(), 2);

    const TRMeshDataItem& a = *data.GetItem(0);
    EXPECT_DOUBLE_EQ(a.Distance, 0.5);
    EXPECT_DOUBLE_EQ(a.Spacing, 10.0);
    EXPECT_EQ(a.Y2, 20.0L);
    EXPECT_EQ(a.AttrRowCount, 0);
    ASSERT_EQ(a.PointCount(), 5);
    const double laterals[] = {2, 5, 8, 12, 15};
    const int flags[] = {1, 0, 2, 3, 4};
    for (int k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(a.Points[k].Lateral, laterals[k]);
        EXPECT_EQ(a.Points[k].Flag, flags[k]);
    }
    EXPECT_DOUBLE_EQ(a.Points[2].Roughness, 0.035);
    EXPECT_DOUBLE_EQ(a.Points[0].Elevation, 6.0);
    EXPECT_DOUBLE_EQ(a.MinLateral, 2.0);
    EXPECT_DOUBLE_EQ(a.MaxLateral, 15.0);
    EXPECT_EQ(data.GetItem(1)->PointCount(), 4);
    EXPECT_FALSE(QFile::exists(dir.filePath("sections.log")));
}

TEST_F(SectionDat, BadFlagSequenceWritesTheLogAndReadsNothing)
{
    const QString path = CopyFixture("badflags.dat", dir.path());
    TRMeshData data;
    // A section added beforehand shows that a failed load also drops the earlier content, as Count
    // is 0 afterwards.
    data.AddSection(9.0);
    EXPECT_FALSE(data.LoadFromDat(path));
    EXPECT_EQ(data.Count(), 0);

    const QString log = dir.filePath("badflags.log");
    QStringList lines;
    ASSERT_TRUE(readTextLines(log, lines));
    EXPECT_EQ(lines, QStringList({T("str4") + ":" + T("str7") + "1.5km.",
                                  T("str4") + ":" + T("str6") + "2km."}));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, T("str8") + "\n" + T("str9") + log + ".");
    EXPECT_EQ(messages.asked[0].caption, T("str4"));
    EXPECT_EQ(messages.asked[0].type, MsgType::Warning);
    EXPECT_TRUE(messages.openedDocuments.isEmpty());
}

TEST_F(SectionDat, LogThatCannotBeWrittenPutsTheErrorsInTheBox)
{
    const QString path = CopyFixture("badflags.dat", dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("badflags.log"));  // the log's place is taken
    TRMeshData data;
    EXPECT_FALSE(data.LoadFromDat(path));
    ASSERT_EQ(messages.asked.size(), 1u);
    // The box now carries the same two error lines that would have gone into the log, in place of
    // the log's path.
    EXPECT_EQ(messages.asked[0].text, T("str8") + "\n" + T("str4") + ":" + T("str7") +
                                          "1.5km.\n" + T("str4") + ":" + T("str6") + "2km.");
}

TEST_F(SectionDat, FieldThatIsNotANumberStopsWithAMessage)
{
    QStringList lines;
    ASSERT_TRUE(readTextLines(FixturePath("sections.dat"), lines));
    // Ten characters replace ten, so the later fields of the line stay in their columns and only
    // the lateral is bad.
    lines[10].replace(3, 10, "    abc.de");  // lateral of the second section's first point
    const QString path = dir.filePath("broken.dat");
    ASSERT_TRUE(writeTextLinesCrLf(path, lines));
    TRMeshData data;
    EXPECT_FALSE(data.LoadFromFile(path, 1));
    EXPECT_EQ(data.Count(), 2);  // what was read stays, the broken section with it
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.startsWith(T("str41")));
    EXPECT_EQ(messages.asked[0].type, MsgType::Error);
}

TEST_F(SectionDat, FileEndingInsideASectionIsAnError)
{
    QStringList lines;
    ASSERT_TRUE(readTextLines(FixturePath("sections.dat"), lines));
    lines[9] = "                           999";  // point count far beyond the lines left
    const QString path = dir.filePath("short.dat");
    ASSERT_TRUE(writeTextLinesCrLf(path, lines.mid(0, 12)));
    TRMeshData data;
    EXPECT_FALSE(data.LoadFromDat(path));
    // Unlike a field that is not a number, which leaves two sections in place, an incomplete
    // section leaves none, not even the first one.
    EXPECT_EQ(data.Count(), 0);
    QStringList log;
    ASSERT_TRUE(readTextLines(dir.filePath("short.log"), log));
    EXPECT_EQ(log, QStringList({T("str4") + ":" + T("str44") + "1km."}));
}

}  // namespace
