#include "RiverFileText.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
    const char* name;
    const char* line;
    QStringList cells;
};

class SplitCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(SplitCells, SplitsLikeTheSectionFileReader)
{
    EXPECT_EQ(SplitCsvCells(QString::fromUtf8(GetParam().line)), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCells,
    ::testing::Values(
        CellCase{"Plain", "a,b", {"a", "b"}},
        CellCase{"FinalCommaAddsEmptyCell", "     1.0000,     2.0000,", {"1.0000", "2.0000", ""}},
        CellCase{"LeadingCommaAddsEmptyCell", ",  1.5,", {"", "1.5", ""}},
        CellCase{"EmptyBetweenCommas", "a,,b", {"a", "", "b"}},
        CellCase{"BlanksEndACell", "a b ,c", {"a", "b", "c"}},
        CellCase{"QuotesKeepBlanks", "\"a b\",\"say \"\"x\"\"\"", {"a b", "say \"x\""}},
        CellCase{"BlankAfterFinalComma", "a, ", {"a"}},
        CellCase{"TabsAreBlanks", "\t1\t,2", {"1", "2"}},
        CellCase{"EmptyLine", "", {}},
        CellCase{"OnlyBlanks", "   ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FixedCase {
    const char* name;
    long double value;
    int width;
    int decimals;
    const char* text;
};

class FixedFormat : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedFormat, RoundsTiesAwayFromZero)
{
    const FixedCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FixedFormat,
    ::testing::Values(FixedCase{"Plain", 12.5L, 15, 4, "        12.5000"},
                      FixedCase{"IntegerOfReal", 2.6L, 15, 0, "              3"},
                      FixedCase{"TieUp", 2.5L, 5, 0, "    3"},
                      FixedCase{"TieDownNegative", -2.5L, 5, 0, "   -3"},
                      FixedCase{"TieAtFourDecimals", 100.03125L, 15, 4, "       100.0313"},
                      FixedCase{"NotATieStaysNearest", 0.035, 5, 2, " 0.04"},
                      FixedCase{"Wider", 123456789012.0L, 5, 2, "123456789012.00"},
                      FixedCase{"ExtendedTie", 0.125L, 1, 2, "0.13"},
                      FixedCase{"NegativeZero", -0.0L, 7, 4, " 0.0000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatGeneral, GivesShortestTextUpToFifteenDigits)
{
    EXPECT_EQ(FormatGeneral(12.5), "12.5");
    EXPECT_EQ(FormatGeneral(3.0), "3");
    EXPECT_EQ(FormatGeneral(-0.25), "-0.25");
    EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatGeneral(0.00001), "0.00001");
    EXPECT_EQ(FormatGeneral(0.000001), "1E-6");
    EXPECT_EQ(FormatGeneral(1.5e20), "1.5E20");
    EXPECT_EQ(FormatGeneral(123456789012345.0), "123456789012345");
    EXPECT_EQ(FormatGeneral(0.0), "0");
}

TEST(ParseCells, AcceptsOnlyWholeNumbers)
{
    double r = 0.0;
    EXPECT_TRUE(ParseReal(" +1.5e2 ", r));
    EXPECT_DOUBLE_EQ(r, 150.0);
    EXPECT_TRUE(ParseReal("-.5", r));
    EXPECT_DOUBLE_EQ(r, -0.5);
    for (const char* bad : {"", "1.5x", "abc", "inf", "nan", "1,5", "+-1", "1 2"})
        EXPECT_FALSE(ParseReal(bad, r)) << bad;
    long double x = 0.0L;
    EXPECT_TRUE(ParseExtended("123.4567", x));  // plan coordinates keep extended precision
    EXPECT_EQ(x, 123.4567L);

    int i = 0;
    EXPECT_EQ(ParseIntegerCell("42", i), IntCell::Ok);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(ParseIntegerCell("-3", i), IntCell::Ok);
    EXPECT_EQ(ParseIntegerCell("2.5", i), IntCell::NotInteger);
    EXPECT_EQ(ParseIntegerCell("99999999999", i), IntCell::NotInteger);
    EXPECT_EQ(ParseIntegerCell("x", i), IntCell::NotNumber);
}

TEST(ChangeFileExt, ReplacesOrAppends)
{
    EXPECT_EQ(ChangeFileExt("/a/Surface.csv", "DataErr.log"), "/a/SurfaceDataErr.log");
    EXPECT_EQ(ChangeFileExt("/a.b/Case.dat", ".temp"), "/a.b/Case.temp");
    EXPECT_EQ(ChangeFileExt("/a.b/river", ".log"), "/a.b/river.log");
}

}  // namespace
