#include "TextFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SplitCase {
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
    EXPECT_EQ(bytes, QByteArray("\xE4\xB8\x80\r\ntwo\r\n"));

    ASSERT_TRUE(writeBytes(path, "\xEF\xBB\xBFx\ny"));
    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    EXPECT_EQ(lines, QStringList({"x", "y"}));
}

TEST(TextFile, FailedWritesAreReported)
{
    QTemporaryDir dir;
    EXPECT_FALSE(writeTextLinesCrLf(dir.filePath("missing/t.txt"), {"x"}));
    QStringList lines;
    EXPECT_FALSE(readTextLines(dir.filePath("missing.txt"), lines));
}

}  // namespace
