/*
 * Checks the text file helpers from splitting a string in memory up to reading and writing real
 * files in a temporary folder. Lines are written with CRLF ends but read with either end, and
 * paths that cannot be read or written must give false.
 */
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct SplitCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text;
    QStringList lines;
};

class SplitTextLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextLines, AcceptsEveryLineEnd)
{
    EXPECT_EQ(splitTextLines(QString::fromUtf8(GetParam().text)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextLines,
    ::testing::Values(SplitCase{"Lf", "a\nb\n", {"a", "b"}},
                      SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"NoFinalEnd", "a\r\nb", {"a", "b"}},
                      SplitCase{"BlankLines", "a\n\n\nb", {"a", "", "", "b"}},
                      SplitCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, WritesCrLfAndReadsBackSkippingByteOrderMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    ASSERT_TRUE(writeTextLinesCrLf(path, {"一", "two"}));
    QByteArray bytes;
    ASSERT_TRUE(readBytes(path, bytes));
    // The character 一 takes three bytes in UTF-8, and the last line gets its CRLF as well.
    EXPECT_EQ(bytes, QByteArray("\xE4\xB8\x80\r\ntwo\r\n"));

    // The escape \xBF ends before the x because x is no hex digit; a letter from a to f there
    // would be taken into the escape.
    ASSERT_TRUE(writeBytes(path, "\xEF\xBB\xBFx\ny"));
    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    EXPECT_EQ(lines, QStringList({"x", "y"}));
}

TEST(TextFile, FailedWritesAreReported)
{
    QTemporaryDir dir;
    // The folder "missing" is not there, so the file cannot be created.
    EXPECT_FALSE(writeTextLinesCrLf(dir.filePath("missing/t.txt"), {"x"}));
    QStringList lines;
    EXPECT_FALSE(readTextLines(dir.filePath("missing.txt"), lines));
}

}  // namespace

namespace {

// A device, a pipe or a folder where a file is expected is refused at once: a device gives
// without end, a pipe may never give.
TEST(TextFile, ReadsOnlyRegularFiles)
{
    QTemporaryDir dir;
    const QString device = dir.filePath("device.txt");
    const QString pipe = dir.filePath("pipe.txt");
    const QString folder = dir.filePath("folder.txt");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {device, pipe, folder}) {
        EXPECT_FALSE(isRegularFile(path)) << path.toStdString();
        QByteArray bytes;
        EXPECT_FALSE(readBytes(path, bytes)) << path.toStdString();
        QStringList lines;
        EXPECT_FALSE(readTextLines(path, lines)) << path.toStdString();
    }
    // A link to a regular file is accepted, so the device above is refused for what its link leads
    // to, not for being a link.
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(writeBytes(dir.filePath("file.txt"), "a\r\n"));
    ASSERT_TRUE(QFile::link(dir.filePath("file.txt"), link));
    QStringList lines;
    EXPECT_TRUE(readTextLines(link, lines));
    EXPECT_EQ(lines, QStringList{"a"});
}

}  // namespace
