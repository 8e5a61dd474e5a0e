/*
 * Checks the helpers that split, parse and format the text of river data files, mostly with tables
 * of inputs and expected results. Fixed-decimal formatting is also compared with a printf-based
 * reference over many generated values, because its ties go away from zero where printf usually
 * takes the even digit.
 */
#include "RiverFileText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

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

// A final comma adds an empty cell, but a comma followed only by blanks does not: "a," style lines
// end in "" while "a, " gives just "a". Blanks also end a cell, so "a b ,c" has three cells and
// the blank before the comma adds none.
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

// 100.03125 is exact in binary and a true tie at four decimals, giving 100.0313. 0.035 is passed
// as a double lying slightly above the decimal value, so it is no tie and goes up to 0.04 as the
// nearest. The width is a minimum: longer numbers are not cut.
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

// printf of the value, an exact tie first moved one unit of the last place away from zero:
// value = m * 2^e with m odd is a tie at d decimals exactly when e = -(d + 1).
QString PrintfTiesAway(long double value, int width, int decimals)
{
    // -0.0 compares equal to 0.0, so this drops the minus sign that printf would print.
    if (value == 0.0L)
        value = 0.0L;
    int e = 0;
    // frexp gives a fraction in [0.5, 1), and scaling it by the number of mantissa bits makes it a
    // whole number m. unsigned long long can hold m as long as long double has at most 64 mantissa
    // bits.
    const long double f = std::frexp(std::fabs(value), &e);
    constexpr int bits = std::numeric_limits<long double>::digits;
    auto m = static_cast<unsigned long long>(std::ldexp(f, bits));
    e -= bits;
    // Halving until m is odd gives the form the tie test needs: 2.5 becomes 5 * 2^-1, a tie at 0
    // decimals, and 0.125 becomes 1 * 2^-3, a tie at 2. The test for zero keeps the loop from
    // running forever.
    while (m != 0 && (m & 1ULL) == 0) {
        m >>= 1;
        ++e;
    }
    if (m != 0 && e == -(decimals + 1))
        value = std::nextafter(value, value > 0 ? 1e30L : -1e30L);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, value);
    return QString::fromLatin1(buf);
}

TEST(FixedFormatSweep, EqualsPrintfOnRiverValues)
{
    // The fixed seed repeats the same values on each run with the same library, so a failure can
    // be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    std::uniform_int_distribution<int> ticks(-20000000, 20000000);
    for (int n = 0; n < 20000; ++n) {
        const int decimals = n % 5;
        // Plain doubles, extended values, near-ties, and eighths that tie at two decimals.
        const long double values[] = {coordinate(random),
                                      (long double)coordinate(random) / 3.0L,
                                      ticks(random) / 20000.0L,
                                      ticks(random) / 8.0L, -ticks(random) / 1e9L};
        for (long double v : values)
            ASSERT_EQ(FormatFixed(v, 15, decimals), PrintfTiesAway(v, 15, decimals))
                << double(v) << " " << decimals;
    }
}

TEST(FormatInt, RightAlignsAndKeepsLongNumbersWhole)
{
    EXPECT_EQ(FormatInt(42, 5), "   42");
    EXPECT_EQ(FormatInt(-42, 5), "  -42");
    EXPECT_EQ(FormatInt(123456, 3), "123456");
    EXPECT_EQ(FormatInt(0, 1), "0");
    // The magnitude of the smallest long long is one more than the largest, so it cannot be
    // formatted by negating it in the same type.
    EXPECT_EQ(FormatInt(std::numeric_limits<long long>::min(), 5), "-9223372036854775808");
}

// Fifteen digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 but prints as 0.3. Small
// values change to exponent form between 0.00001 and 0.000001.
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

// Blanks around a number are accepted, blanks inside it are not. A number too large for int, such
// as 99999999999, is reported as NotInteger, the same as a fraction, and not as NotNumber.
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

// Only a dot after the last slash starts an extension, so the folder a.b stays whole. The new
// ending is put on as given, without a dot of its own.
TEST(ChangeFileExt, ReplacesOrAppends)
{
    EXPECT_EQ(ChangeFileExt("/a/Surface.csv", "DataErr.log"), "/a/SurfaceDataErr.log");
    EXPECT_EQ(ChangeFileExt("/a.b/Case.dat", ".temp"), "/a.b/Case.temp");
    EXPECT_EQ(ChangeFileExt("/a.b/river", ".log"), "/a.b/river.log");
}

}  // namespace
