/*
 * Checks three small helpers: rounding to int, telling packed files from plain section files, and
 * asking for a file's size.
 */
#include "Rprj.h"

#include "TextFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RoundCase {
    long double x;
    int expected;
};

class RoundOffTable : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundOffTable, HalvesAwayFromZero)
{
    EXPECT_EQ(RoundOff(GetParam().x, 0.5L), GetParam().expected);
}

// NaN and values beyond the range of int, such as 1.0e30, must give 0.
INSTANTIATE_TEST_SUITE_P(Values, RoundOffTable,
                         testing::Values(RoundCase{2.5L, 3}, RoundCase{-2.5L, -3},
                                         RoundCase{1.0L, 1}, RoundCase{-0.4L, 0},
                                         RoundCase{0.49L, 0}, RoundCase{-1.5L, -2},
                                         RoundCase{std::nanl(""), 0},
                                         RoundCase{1.0e30L, 0}));

struct PackedCase {
    const char* name;
    QByteArray bytes;
    bool packed;
};

class PackedFileTable : public testing::TestWithParam<PackedCase> {};

TEST_P(PackedFileTable, FirstLineDecides)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    ASSERT_TRUE(writeBytes(path, GetParam().bytes));
    bool ok = false;
    EXPECT_EQ(IsPackedFile(path, &ok), GetParam().packed);
    EXPECT_TRUE(ok);
}

// A file is plain only if its first line starts with a bracket, blanks aside; anything else counts
// as packed, even readable text like Count=1. The deflated bytes contain a bracket too, but not at
// the start.
INSTANTIATE_TEST_SUITE_P(
    Files, PackedFileTable,
    testing::Values(PackedCase{"Section", "[System]\r\nCount=1\r\n", false},
                    PackedCase{"BlanksThenBracket", " \t [A]\r\n", false},
                    PackedCase{"EmptyFirstLine", "\r\n[A]\r\n", true},
                    PackedCase{"Deflated", QByteArray("\x78\x01\x8d\x8b[", 5), true},
                    PackedCase{"Text", "Count=1\r\n", true}),
    [](const testing::TestParamInfo<PackedCase>& info) { return std::string(info.param.name); });

// The false result alone would look like a plain file, so callers need ok to tell the two apart.
// It starts as true here to prove that the call writes it.
TEST(PackedFile, MissingFileIsReported)
{
    bool ok = true;
    EXPECT_FALSE(IsPackedFile("/nonexistent/file", &ok));
    EXPECT_FALSE(ok);
}

TEST(FileSize, SizeOrMinusOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeBytes(dir.filePath("a"), "12345"));
    EXPECT_EQ(FileSizeOf(dir.filePath("a")), 5);
    EXPECT_EQ(FileSizeOf(dir.filePath("b")), -1);
}

}  // namespace
