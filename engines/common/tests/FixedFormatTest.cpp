#include "FixedFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

using namespace veks::engines;

namespace {

struct EditCase {
    const char* name;
    const char* layout;
    std::vector<FieldValue> values;
    std::vector<std::string> expected;
};

class FixedFormatLayout : public ::testing::TestWithParam<EditCase> {};

TEST_P(FixedFormatLayout, WritesExpectedLines)
{
    const EditCase& c = GetParam();
    EXPECT_EQ(FixedFormat(c.layout).lines(c.values), c.expected);
}

const EditCase kCases[] = {
    {"ExponentPositive", "(E15.7)", {123.4567}, {"  0.1234567E+03"}},
    {"ExponentNegative", "(E15.7)", {-123.4567}, {" -0.1234567E+03"}},
    {"ExponentOne", "(E15.7)", {1.234567}, {"  0.1234567E+01"}},
    {"ExponentZero", "(E15.7)", {0.0}, {"  0.0000000E+00"}},
    {"ExponentSmall", "(E15.7)", {0.00012345678}, {"  0.1234568E-03"}},
    {"ExponentRoundsUp", "(E15.7)", {9.99999999}, {"  0.1000000E+02"}},
    {"ExponentThreeDigits", "(E15.7)", {1.234567e99}, {"  0.1234567+100"}},
    {"ExponentTooNarrow", "(E10.7)", {1.0}, {"**********"}},
    {"FixedZero", "(F15.2)", {0.0}, {"           0.00"}},
    {"FixedNegativeZeroHasNoSign", "(F8.2)", {-0.001}, {"    0.00"}},
    {"FixedRounds", "(F15.4)", {0.12345678}, {"         0.1235"}},
    {"FixedTooWide", "(F5.2)", {123.0}, {"*****"}},
    {"FixedDropsLeadingZeroToFit", "(F3.2)", {0.5}, {".50"}},
    {"IntegerTooWide", "(I3)", {1000LL}, {"***"}},
    {"IntegerNegative", "(I5)", {-42LL}, {"  -42"}},
    {"TextRightAligned", "(A5)", {std::string("i")}, {"    i"}},
    {"TextCut", "(A3)", {std::string("abcdef")}, {"abc"}},
    {"TextAsItStands", "(A,A)", {std::string("ab "), std::string("c")}, {"ab c"}},
    {"BlanksAndLiterals", "(3X,'a''b',\"c\")", {}, {"   a'bc"}},
    {"GroupLeavesTrailingComma", "(2(I5,\",\"))", {3LL, 2LL}, {"    3,    2,"}},
    {"LastValueFieldEndsLine", "(2(I5,','),I15)", {1LL, 2LL, 3LL},
     {"    1,    2,              3"}},
    {"EndsAtFirstFieldWithoutValue", "(I2,'x',I2,'y')", {1LL}, {" 1x"}},
    {"RevertsToLastGroup", "(I2,2(',',I1))", {1LL, 2LL, 3LL, 4LL, 5LL},
     {" 1,2,3", ",4,5"}},
    {"RevertsToStartWithoutGroup", "(5X,3I2)", {1LL, 2LL, 3LL, 4LL},
     {"      1 2 3", "      4"}},
    {"RepeatCounts", "(2A5,2F6.1)", {std::string("i"), std::string("j"), 1.0, 2LL},
     {"    i    j   1.0   2.0"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FixedFormatLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedFormat, TextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(FixedFormat("(I2)").text({1LL, 2LL}), " 1\r\n 2\r\n");
}

TEST(FixedFormat, RejectsMalformedLayouts)
{
    EXPECT_THROW(FixedFormat("(I5"), std::invalid_argument);
    EXPECT_THROW(FixedFormat("(Q5)"), std::invalid_argument);
    EXPECT_THROW(FixedFormat("(F5)"), std::invalid_argument);
    EXPECT_THROW(FixedFormat("('x')").lines({1LL}), std::invalid_argument);
}

TEST(FixedFormat, RejectsValueOfWrongKind)
{
    EXPECT_THROW(FixedFormat("(I5)").lines({1.5}), std::invalid_argument);
    EXPECT_THROW(FixedFormat("(F5.1)").lines({std::string("x")}), std::invalid_argument);
}

TEST(FixedFormat, AppendedFieldsMatchTheSingleDescriptors)
{
    // Values over the whole range, ties of the rounding digit, edge widths and oddities.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> exponent(-120.0, 120.0);
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 9.99999995, 0.12345675, 1.5e-300,
                                  -2.5e300, 1e100, 9.99999999e99, 1e-99, 0.99999999e-99,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min()};
    for (int k = 0; k < 200000; ++k) {
        const double v = std::pow(10.0, exponent(random));
        values.push_back(k % 2 == 0 ? v : -v);
    }
    const std::pair<int, int> fields[] = {{15, 7}, {15, 3}, {12, 5}, {10, 7}, {8, 1}, {9, 0}};
    for (const auto& [w, d] : fields) {
        for (const double v : values) {
            std::string appended = "x";
            AppendExponent(appended, v, w, d);
            ASSERT_EQ(appended, "x" + FormatExponent(v, w, d)) << v << " E" << w << "." << d;
        }
    }
    for (const long long v : {0LL, 7LL, -7LL, 99999LL, 100000LL, -9999LL, -10000LL}) {
        std::string appended;
        AppendInteger(appended, v, 5);
        EXPECT_EQ(appended, FormatInteger(v, 5)) << v;
    }
}

}  // namespace
