/*
 * Compares the fast number readers with Qt's general conversion. Texts the fast reader accepts
 * must give the identical double, and texts outside its plain form must give no value, so that a
 * caller can turn to the general reader. Fixed edge cases come first, then 100000 generated texts.
 */
#include "PlainNumber.h"

#include <QString>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

namespace {

// The general reader the fast one stands in for.
double generalReal(const std::string& text, bool& ok)
{
    return QString::fromStdString(text).toDouble(&ok);
}

void expectSameAsGeneral(const std::string& text)
{
    const std::optional<double> fast = ReadPlainReal(text);
    ASSERT_TRUE(fast.has_value()) << text;
    bool ok = false;
    const double general = generalReal(text, ok);
    ASSERT_TRUE(ok) << text;
    // Bits are compared because 0.0 == -0.0 holds, so an ordinary comparison would miss a lost
    // minus sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(general)) << text;
}

TEST(PlainReal, ReadsBitForBitAsTheGeneralReader)
{
    // Among these, 9007199254740993 is 2^53 + 1, which a double cannot hold, so it tests rounding;
    // the e-308 and e308 entries are the smallest normal and the largest finite double.
    for (const char* text : {"0", "-0", "-0.0", "1", "1.5", "-.5", ".5", "5.", "007.250",
                             "1.0E+02", "1.0e-02", "2E3", "-3.4028235e38", "0.1234567",
                             "9007199254740993", "2.2250738585072014e-308",
                             "1.7976931348623157e308", "123456.78901234567890123"})
        expectSameAsGeneral(text);

    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 17), exponent(-40, 40),
        form(0, 3);
    for (int n = 0; n < 100000; ++n) {
        std::string text;
        if (form(random) == 0)
            text.push_back('-');
        // Whole parts have 1 to 17 digits and fractions 0 to 16, so a text can carry up to 33
        // digits, more than a double can keep.
        const int whole = length(random), fraction = length(random) - 1;
        for (int k = 0; k < whole; ++k)
            text += char('0' + digit(random));
        if (fraction > 0 || form(random) == 1) {
            text += '.';
            for (int k = 0; k < fraction; ++k)
                text += char('0' + digit(random));
        }
        if (form(random) >= 2) {
            text.push_back(form(random) < 2 ? 'e' : 'E');
            text += std::to_string(exponent(random));
        }
        expectSameAsGeneral(text);
    }
}

TEST(PlainReal, LeavesEveryOtherTextToTheGeneralReader)
{
    // The last three leave the normal range: 1e999 overflows, and 1e-320 is below the smallest
    // normal double.
    for (const char* text : {"", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "e5", "1.2.3", "--1",
                             "inf", "nan", "0x10", "1,5", "1e999", "-1e999", "1e-320"})
        EXPECT_FALSE(ReadPlainReal(text).has_value()) << text;
}

TEST(PlainInteger, ReadsDigitsAndLeavesTheRest)
{
    EXPECT_EQ(ReadPlainInteger("42"), 42);
    EXPECT_EQ(ReadPlainInteger("-7"), -7);
    EXPECT_EQ(ReadPlainInteger("2147483647"), 2147483647);
    // 2147483648 is one past the largest 32-bit int and is refused rather than wrapped.
    for (const char* text : {"", "-", "+5", " 5", "5 ", "1.0", "2147483648", "1e3"})
        EXPECT_FALSE(ReadPlainInteger(text).has_value()) << text;
}

}  // namespace
