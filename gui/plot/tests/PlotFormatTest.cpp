#include "PlotFormat.h"

#include <gtest/gtest.h>

using namespace PlotFormat;

TEST(PlotFormatFields, ColumnsCountFromTheTrimmedLine)
{
    const QString line = TrimLine("\t  PL   10.00   20.00   2  \r\n");
    EXPECT_EQ(line, "PL   10.00   20.00   2");
    EXPECT_EQ(Field(line, 3, 8), "10.00");
    EXPECT_EQ(Field(line, 11, 8), "20.00");
    EXPECT_EQ(Field(line, 19, 4), "2");
    // Only the characters inside the line count.
    EXPECT_EQ(Field("PL   10.00   20.00 2", 19, 4), "2");
    EXPECT_EQ(Field("PL", 3, 8), "");
}

TEST(PlotFormatFields, Conversions)
{
    struct RealCase {
        const char* text;
        bool ok;
        double value;
    };
    for (const RealCase& c : {RealCase{"", true, 0.0}, RealCase{"-12.50", true, -12.5},
                              RealCase{"+3", true, 3.0}, RealCase{"1e2", true, 100.0},
                              RealCase{".5", true, 0.5}, RealCase{"1x", false, 0.0},
                              RealCase{"1,5", false, 0.0}, RealCase{"-", false, 0.0},
                              RealCase{"1e", false, 0.0}}) {
        double v = -1;
        EXPECT_EQ(ToReal(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    int i = -1;
    EXPECT_TRUE(ToInt("", i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(ToInt("-77", i));
    EXPECT_EQ(i, -77);
    EXPECT_FALSE(ToInt("2.0", i));
    EXPECT_FALSE(ToInt("LA", i));
}

TEST(PlotFormatFields, TextOperands)
{
    EXPECT_EQ(TextOperand("SN \"ＭＳ ゴシック\"", 3), "ＭＳ ゴシック");
    EXPECT_EQ(TextOperand("SN Tahoma ", 3), "Tahoma");
    EXPECT_EQ(TextOperand("SN \"a\"\"b\"", 3), "a\"b");
    // An undoubled quote inside ends the text.
    EXPECT_EQ(TextOperand("SN \"a\"b\"", 3), "a");
}

TEST(PlotFormatTable, CodesAreCaseSensitive)
{
    EXPECT_EQ(LookupCommand("CL"), kCL);
    EXPECT_EQ(LookupCommand("SD"), kSD);
    EXPECT_EQ(LookupCommand("IM"), 26);
    EXPECT_EQ(LookupCommand("pl"), -1);
    EXPECT_EQ(MinLength(kGS), 67);
    EXPECT_EQ(MinLength(kPL), 19);
}

TEST(PlotFormatRounding, HalvesAwayAndToEven)
{
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(1e12), 0);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}
