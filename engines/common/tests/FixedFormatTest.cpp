#include "FixedFormat.h"

#include <gtest/gtest.h>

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

}  // namespace
