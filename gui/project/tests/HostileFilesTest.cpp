// Damaged and hostile project files: each reader refuses the claim with a message naming the
// file and leaves the file as it was.
#include "MessageService.h"
#include "PackFile.h"
#include "RiverTestSupport.h"
#include "SectionArrayReader.h"
#include "THQParam.h"
#include "TRLineAttr.h"
#include "TRMeshData.h"
#include "TRParamData.h"
#include "TRSurEdit.h"
#include "TMeshGenerateInfo.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray Repeat(const QByteArray& line, int times)
{
    QByteArray bytes;
    for (int k = 0; k < times; ++k)
        bytes += line;
    return bytes;
}

QByteArray SectionHeadersClaimingPoints()
{
    // About 4 kilobytes that together announce 17 million points, with no point row behind any
    // header.
    return Repeat("1.0,10,0,0,40,0,100000\r\n", 170);
}

// A stream of a few kilobytes that unpacks to more than any template.
QByteArray PackedSectionFlood()
{
    // Two million bytes of the same short line, which compress to very little.
    return DeflateBytes(Repeat("[a]\r\n", 400000));
}

// One hundred blocks, each with a caption of its own and a single row, so a reader that warned per
// caption would ask the user a hundred times.
QByteArray UnknownEdgeBlocks()
{
    QByteArray bytes("    1\r\n");
    for (int k = 1; k <= 100; ++k)
        bytes += "Unknown" + QByteArray::number(k) + "\r\n   is,   js,   ie,   je,Value\r\n"
                 "    1,    1,    2,    1,    0\r\n";
    return bytes;
}

struct HostileFile {
    const char* name;
    const char* fileName;
    // A function instead of ready bytes, so the large contents are built only when their case
    // runs.
    std::function<QByteArray()> content;
    // Reads the file and returns the message the user gets.
    std::function<QString(const QString& path, ScriptedMessageService& messages)> read;
    QStringList expected;   // texts the message holds besides the file's path
};

QString LastMessage(const ScriptedMessageService& messages)
{
    // Without a question the result is empty, and the check for the path in the message then fails
    // instead of reading the back of an empty list.
    return messages.asked.empty() ? QString() : messages.asked.back().text;
}

// Readers report in two ways, through the message service or through an error string. Each read
// function hides that difference by returning the text, and also checks what the reader returned
// and, where it matters, what it left in memory.
const HostileFile kFiles[] = {
    {"SectionHeadersClaimMorePointsThanTheirRowsHold", "Surface.csv",
     SectionHeadersClaimingPoints,
     [](const QString& path, ScriptedMessageService& messages) {
         TRMeshData sections;
         sections.NoErrorLog = true;
         EXPECT_FALSE(sections.LoadFromCsv(path));
         // Refusal leaves no sections behind, not even those read before the limit was met.
         EXPECT_EQ(sections.Count(), 0);
         return LastMessage(messages);
     },
     {"The point count of the section is too large."}},
    {"PackedParametersUnpackPastTheLimit", "Case.dat", PackedSectionFlood,
     [](const QString& path, ScriptedMessageService&) {
         TRParamData data;
         QString error;
         // The second argument selects the packed form here; the plain cases below pass 0.
         EXPECT_FALSE(data.LoadFromFile(path, 1, &error));
         return error;
     },
     {}},
    {"HydrographCountPastTheRowsPresent", "HQ.dat",
     [] { return QByteArray("1000000,1,\n"); },
     [](const QString& path, ScriptedMessageService&) {
         THQParam hq;
         QString error;
         EXPECT_FALSE(hq.LoadFromFile(path, &error));
         // The announced million rows must not leave a table of empty entries.
         EXPECT_EQ(hq.Count(), 0);
         return error;
     },
     {"line 1", "1000000 rows announced"}},
    {"PlainParametersOpenASectionPerLine", "Case.dat", [] { return Repeat("[\r\n", 1001); },
     [](const QString& path, ScriptedMessageService&) {
         TRParamData data;
         QString error;
         EXPECT_FALSE(data.LoadFromFile(path, 0, &error));
         return error;
     },
     {"line 1001", "more than 1000 sections"}},
    {"PlainParametersHoldMoreEntriesThanAnyTemplate", "Case.dat",
     [] { return "[a]\r\n" + Repeat("0!\r\n", 100001); },
     [](const QString& path, ScriptedMessageService&) {
         TRParamData data;
         QString error;
         EXPECT_FALSE(data.LoadFromFile(path, 0, &error));
         return error;
     },
     {"line 100002", "more than 100000 entries"}},
    {"ManyUnknownEdgeCaptionsGiveOneWarning", "LineParameter.dat", UnknownEdgeBlocks,
     [](const QString& path, ScriptedMessageService& messages) {
         TRLineAttr attrs;
         attrs.AddAttr("Weir", 1);
         attrs.SetEdgeCount(1);
         // Unlike the other cases this file loads: unknown captions are passed over, and a single
         // message lists the first names and the total of 100.
         EXPECT_TRUE(attrs.LoadFromFile(path));
         EXPECT_EQ(messages.asked.size(), 1u);
         return LastMessage(messages);
     },
     {"Unknown1, Unknown2", "(100)"}},
};

class HostileProjectFile : public testing::TestWithParam<HostileFile> {
protected:
    TestLanguage language;
    // New for each case, so a count of the questions asked covers that case alone.
    ScriptedMessageService messages;
};

TEST_P(HostileProjectFile, IsRefusedWithAMessageNamingTheFileAndStaysUnchanged)
{
    const HostileFile& f = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(f.fileName);
    const QByteArray bytes = f.content();
    // The bytes are kept in memory as well, for the comparison after the read.
    ASSERT_TRUE(writeBytes(path, bytes));
    const QString message = f.read(path, messages);
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    for (const QString& text : f.expected)
        EXPECT_TRUE(message.contains(text)) << message.toStdString();
    // Reading must not repair, shorten or rewrite the file, even when it is refused.
    EXPECT_EQ(ReadAll(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, HostileProjectFile, testing::ValuesIn(kFiles),
    [](const testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.name); });

// Section arrays the plan view reads at every repaint: what the file holds, and no more.
struct HostileArrays {
    const char* name;
    // These bytes are built when the table is initialised, before any test runs; the larger entry
    // takes about one megabyte.
    QByteArray bytes;
    std::function<void(const TSectionArrays&)> check;
};

const HostileArrays kArrays[] = {
    // The unquoted texts of a line stay in place while the line's later cells are split.
    {"TwoQuotedCellsOnANineteenByteLine", "\"1\",\"2\",0,0,0,0,1\r\n",
     [](const TSectionArrays& a) {
         // The first two cells are quoted and must still arrive as the numbers 1 and 2 after the
         // rest of the line has been split.
         ASSERT_EQ(a.SectionCount(), 1);
         EXPECT_EQ(a.Distance[0], 1.0);
         EXPECT_EQ(a.Spacing[0], 2.0);
         EXPECT_EQ(a.Count[0], 1);
     }},
    // Headers claim 300 points each but hold no row: one slot per section.
    {"MegabyteOfHeadersWithoutRows", Repeat("1,10,0,0,40,0,300\r\n", 52000),
     [](const TSectionArrays& a) {
         // Reserving what the headers claim would take 15.6 million slots per array. Count keeps
         // the claimed 300 while the arrays hold one slot, so code that walks the points must go
         // by the array size and not by Count.
         ASSERT_EQ(a.SectionCount(), 52000);
         for (int s = 0; s < a.SectionCount(); ++s) {
             ASSERT_EQ(a.Lateral[s].size(), 1u);
             ASSERT_EQ(a.Flags[s].size(), 1u);
             ASSERT_EQ(a.Count[s], 300);
         }
     }},
};

class HostileSectionArrays : public testing::TestWithParam<HostileArrays> {};

TEST_P(HostileSectionArrays, HoldWhatTheFileHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Surface.csv");
    ASSERT_TRUE(writeBytes(path, GetParam().bytes));
    TSectionArrays arrays;
    int line = 0;
    // A fatal check, because the arrays mean nothing to the case's own check unless the read
    // succeeded.
    ASSERT_EQ(ReadSectionArrayFile(path, arrays, line), SectionArrayRead::Read);
    GetParam().check(arrays);
}

INSTANTIATE_TEST_SUITE_P(Readers, HostileSectionArrays, testing::ValuesIn(kArrays),
                         [](const testing::TestParamInfo<HostileArrays>& info) {
                             // GoogleTest requires these names to be unique and made of letters,
                             // digits and underscores.
                             return std::string(info.param.name);
                         });

// A project's files linked to a device or made pipes are no files: they read as missing, at
// once, where reading would give without end or never.
TEST(HostileDevices, ProjectFilesThatAreNoFilesReadAsMissing)
{
    // Opening a pipe nobody writes to would block, and the zero device never ends; both rounds put
    // the same path before the same three readers.
    for (const bool pipe : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Surface.txt");
        if (pipe)
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", path));
        TRSurEdit settings;
        settings.LoadFromFile(path);
        // With nothing loaded the settings hold a single range, just as for a missing file.
        EXPECT_EQ(settings.GenerateInfo->SplitNum(), 1) << pipe;
        TSectionArrays arrays;
        int line = 0;
        EXPECT_EQ(ReadSectionArrayFile(path, arrays, line), SectionArrayRead::Unreadable) << pipe;
        EXPECT_FALSE(IsPackedFile(path)) << pipe;
    }
}

TEST(HostileSurfaceTxt, LargeSplitCountLoadsAndSavesEveryRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Surface.txt");
    // Only the count is given, so the values of all 3000 ranges have to come from defaults.
    ASSERT_TRUE(writeBytes(path, "[meshGenerate]\r\nSplitNum=3000\r\n"));
    TRSurEdit settings;
    settings.LoadFromFile(path);
    ASSERT_EQ(settings.GenerateInfo->SplitNum(), 3000);
    // Changing the last range shows that saving and loading reach the end of the table; the first
    // range, still 1 after the round trip, shows that the defaults survive as well.
    settings.GenerateInfo->Split.back() = 7;
    ASSERT_TRUE(settings.SaveToFile(path));

    TRSurEdit back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.GenerateInfo->SplitNum(), 3000);
    EXPECT_EQ(back.GenerateInfo->Split.back(), 7);
    EXPECT_EQ(back.GenerateInfo->Split.front(), 1);
}

}  // namespace
