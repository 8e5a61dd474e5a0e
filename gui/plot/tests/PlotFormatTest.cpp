/*
 * Checks how the text lines of a plot file are taken apart, from single columns up to whole
 * commands. TrimLine comes first, since Field counts its columns from the first character that is
 * left; LookupCommand then turns the two-letter code into the number that ReadPlotLine needs to
 * fill a TPlotLine. The table of writer cases prints lines with fixed-width formats and reads them
 * back along that path. Polygon blocks have readers of their own, one for the header line and one
 * for the member lines.
 */
#include "PlotFormat.h"
#include "PlotLine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

using namespace PlotFormat;

// Field takes a start column counted from 1 and a width, and strips the blanks. In the line below
// the code fills columns 1 to 2, the coordinates 3 to 10 and 11 to 18, and the last number 19 to
// 22.
TEST(PlotFormatFields, ColumnsCountFromTheTrimmedLine)
{
    const QString line = TrimLine("\t  PL   10.00   20.00   2  \r\n");
    EXPECT_EQ(line, "PL   10.00   20.00   2");
    EXPECT_EQ(Field(line, 3, 8), "10.00");
    EXPECT_EQ(Field(line, 11, 8), "20.00");
    EXPECT_EQ(Field(line, 19, 4), "2");
    // Only the characters inside the line count.
    EXPECT_EQ(Field("PL   10.00   20.00 2", 19, 4), "2");
    // A field that starts past the end of the line is empty, not an error; the conversions then
    // read it as 0.
    EXPECT_EQ(Field("PL", 3, 8), "");
}

TEST(PlotFormatFields, Conversions)
{
    struct RealCase {
        const char* text;
        bool ok;
        double value;
    };
    // An empty field is a valid zero, while a sign without digits, an exponent without digits, a
    // decimal comma or trailing letters make the conversion fail.
    for (const RealCase& c : {RealCase{"", true, 0.0}, RealCase{"-12.50", true, -12.5},
                              RealCase{"+3", true, 3.0}, RealCase{"1e2", true, 100.0},
                              RealCase{".5", true, 0.5}, RealCase{"1x", false, 0.0},
                              RealCase{"1,5", false, 0.0}, RealCase{"-", false, 0.0},
                              RealCase{"1e", false, 0.0}}) {
        double v = -1;
        EXPECT_EQ(ToReal(c.text, v), c.ok) << c.text;
        // After a failure the test asks nothing about the output value.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    int i = -1;
    EXPECT_TRUE(ToInt("", i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(ToInt("-77", i));
    EXPECT_EQ(i, -77);
    // Integers take no decimal point, not even before a zero.
    EXPECT_FALSE(ToInt("2.0", i));
    EXPECT_FALSE(ToInt("LA", i));
}

// Field forms that the plain byte reader leaves to the general one read as they always have.
TEST(PlotFormatFields, EveryNumberFormReadsAsBefore)
{
    struct FieldCase {
        const char* x;  // 8 columns
        const char* code;  // 4 columns
        bool ok;
        double xValue;
        int codeValue;
    };
    // The row with 1e999 fails because the number overflows a double. The last row fails through
    // its code, not its x: the blank after the number is harmless, as the row with .5 shows, but
    // 1.0 is no integer.
    for (const FieldCase& c : {FieldCase{"   12.50", "   2", true, 12.5, 2},
                               FieldCase{"   +1.50", "  +3", true, 1.5, 3},
                               FieldCase{" 1.0E+02", "  -2", true, 100.0, -2},
                               FieldCase{"     .5 ", "0002", true, 0.5, 2},
                               FieldCase{"      5.", "   0", true, 5.0, 0},
                               FieldCase{"   -0.00", "  -0", true, -0.0, 0},
                               FieldCase{"  2.5e-3", "   1", true, 0.0025, 1},
                               FieldCase{"   1e999", "   1", false, 0.0, 0},
                               FieldCase{"  +-1.0 ", "   1", false, 0.0, 0},
                               FieldCase{"    1.0 ", " 1.0", false, 0.0, 0}}) {
        TPlotLine f;
        // The widths of x and code must be exactly 8 and 4, or the fields after them shift: Y is
        // expected in columns 11 to 18 and the code in 19 to 22.
        const QString line = QStringLiteral("PL%1   20.00%2").arg(c.x, c.code);
        EXPECT_EQ(ReadPlotLine(line, kPL, f), c.ok) << c.x << c.code;
        if (!c.ok)
            continue;
        // The bits are compared because -0.0 == 0.0 holds for doubles; this way the sign of the
        // field -0.00 has to survive.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(f.X), std::bit_cast<std::uint64_t>(c.xValue))
            << c.x;
        EXPECT_EQ(f.Y, 20.0);
        EXPECT_EQ(f.Code, c.codeValue) << c.code;
    }
}

TEST(PlotFormatFields, TextOperands)
{
    // In quoted text the quotes are removed and a doubled quote stands for one; text without
    // quotes only loses the blanks around it.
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
    // Shorter lines lack a needed part. PL has 2 + 8 + 8 = 18 columns before its code, so 19
    // reaches the first column of the code; GS has 2 + 5 * 8 + 4 + 5 * 4 = 66 columns of code,
    // blanks and numbers, so 67 is the first after them.
    EXPECT_EQ(MinLength(kGS), 67);
    EXPECT_EQ(MinLength(kPL), 19);
}

TEST(PlotFormatRounding, HalvesAwayAndToEven)
{
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    // The value is far outside the 32-bit integers, and the result is 0 instead of a clamped or
    // wrapped number.
    EXPECT_EQ(RoundHalfAway(1e12), 0);
    // A half goes to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}

namespace {

struct WriterCase {
    const char* name;
    QString line;
    // Looks only at the fields that matter for the layout, after the line was read successfully.
    std::function<void(const TPlotLine&)> check;
};

class PlotWriterLayouts : public ::testing::TestWithParam<WriterCase> {};

} // namespace

// Every layout of the main program's writer reads back with its values.
TEST_P(PlotWriterLayouts, ReadBack)
{
    const WriterCase& c = GetParam();
    const QString line = TrimLine(c.line);
    TPlotLine f;
    // The assertion ends the test on a line that is refused, so check does not see a half-filled
    // structure.
    ASSERT_TRUE(ReadPlotLine(line, LookupCommand(line.left(2)), f)) << c.line.toStdString();
    c.check(f);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PlotWriterLayouts,
    ::testing::Values(
        WriterCase{"CL", QString::asprintf("CL%3d%3d%3d%3d", 7, 300, 20, 255),
                   [](const TPlotLine& f) {
                       EXPECT_EQ(f.Pen, 7);
                       // Colour parts wrap at 256 instead of being clamped: 300 - 256 = 44.
                       EXPECT_EQ(f.Red, 44);
                       EXPECT_EQ(f.Green, 20);
                       EXPECT_EQ(f.Blue, 255);
                   }},
        WriterCase{"NP", QString::asprintf("NP%4d", 256),
                   [](const TPlotLine& f) { EXPECT_EQ(f.Pen, 256); }},
        WriterCase{"PL", QString::asprintf("PL%8.2f%8.2f%4d", -9999.99, 99999.99, 777),
                   [](const TPlotLine& f) {
                       // Both coordinates fill all 8 columns, so no blank separates them and only
                       // the column positions can tell them apart.
                       EXPECT_DOUBLE_EQ(f.X, -9999.99);
                       EXPECT_DOUBLE_EQ(f.Y, 99999.99);
                       EXPECT_EQ(f.Code, 777);
                   }},
        WriterCase{"HT", QString::asprintf("HT%3d%3d", 3, -77),
                   [](const TPlotLine& f) { EXPECT_EQ(f.Value, -77); }},
        WriterCase{"SY", QString::asprintf("SY%8.2f%8.2f%8.2f%8.2f \"%s\"", 1.0, 2.0, 3.5, 90.0,
                                           "Q = 1200 m3/s"),
                   [](const TPlotLine& f) {
                       EXPECT_DOUBLE_EQ(f.Height, 3.5);
                       EXPECT_DOUBLE_EQ(f.Angle, 90.0);
                       EXPECT_EQ(f.Text, "Q = 1200 m3/s");
                   }},
        WriterCase{"KA", QString::asprintf("KA%8.2f%8.2f%8.2f%8.2f ", 1.0, 2.0, 3.0, 0.0) +
                             "\"河床高\"",
                   [](const TPlotLine& f) { EXPECT_EQ(f.Text, "河床高"); }},
        WriterCase{"EL", QString::asprintf("EL%8.2f%8.2f%8.2f%8.2f%8.2f%4d%4d%4d", 1.0, 2.0, 3.0,
                                           4.0, 30.0, 5, 6, 7),
                   [](const TPlotLine& f) {
                       // After centre and radii come the angle and three pens, for outline, fill
                       // and background in this order.
                       EXPECT_DOUBLE_EQ(f.Angle, 30.0);
                       EXPECT_EQ(f.OutlinePen, 5);
                       EXPECT_EQ(f.FillPen, 6);
                       EXPECT_EQ(f.BackPen, 7);
                   }},
        WriterCase{"PE", QString::asprintf("PE%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%4d%4d%4d",
                                           1.0, 2.0, 3.0, 4.0, 0.0, 45.0, 300.0, 1, 2, 3),
                   [](const TPlotLine& f) {
                       EXPECT_DOUBLE_EQ(f.Start, 45.0);
                       EXPECT_DOUBLE_EQ(f.End, 300.0);
                       EXPECT_EQ(f.BackPen, 3);
                   }},
        WriterCase{"AR", QString::asprintf("AR%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%4d", 1.0, 2.0,
                                           3.0, 4.0, 0.0, 0.0, 90.0, 9),
                   [](const TPlotLine& f) {
                       // AR has a single pen field, which is the outline; the fill pen stays 0.
                       EXPECT_EQ(f.OutlinePen, 9);
                       EXPECT_EQ(f.FillPen, 0);
                   }},
        WriterCase{"ELWithoutOptions", "EL    1.00    2.00    3.00    4.00",
                   [](const TPlotLine& f) {
                       // Without the optional fields the shape is unturned, runs the full 360
                       // degrees and has pen 0.
                       EXPECT_DOUBLE_EQ(f.Angle, 0.0);
                       EXPECT_DOUBLE_EQ(f.End, 360.0);
                       EXPECT_EQ(f.OutlinePen, 0);
                   }},
        WriterCase{"FM", QString::asprintf("FM%3d%3d%3d", 8, 2, 1),
                   [](const TPlotLine& f) {
                       EXPECT_EQ(f.Paper.Paper, 8);
                       EXPECT_EQ(f.Paper.Orientation, 2);
                       EXPECT_EQ(f.YUpFlag, 1);
                       // A missing copy count reads as -1, which keeps it apart from any count
                       // written in the line.
                       EXPECT_EQ(f.Paper.Copies, -1);
                   }},
        WriterCase{"FMNames", "FM B5 PO  0  1  2  1  2",
                   [](const TPlotLine& f) {
                       // Paper and orientation may also be names, three columns wide like the
                       // numbers: B5 becomes 13 and PO becomes 1. The 0 after them is the y
                       // direction, and the last four fields are printer, copies, collation and
                       // colour mode.
                       EXPECT_EQ(f.Paper.Paper, 13);
                       EXPECT_EQ(f.Paper.Orientation, 1);
                       EXPECT_EQ(f.Paper.PrinterIndex, 1);
                       EXPECT_EQ(f.Paper.Copies, 2);
                       EXPECT_EQ(f.Paper.Collate, 1);
                       EXPECT_EQ(f.Paper.ColorMode, 2);
                   }},
        WriterCase{"GS",
                   QString::asprintf("GS%8.2f%8.2f%8.2f%8.2f%8.2f    %4d%4d%4d%4d%4d \"%s\"", 1.0,
                                     2.0, 50.0, 5.0, 10.0, 1011, 128, 1, 2, 3, "TITLE"),
                   [](const TPlotLine& f) {
                       EXPECT_DOUBLE_EQ(f.Width, 50.0);
                       // Four blank columns stand between the angle and the style, so the style
                       // begins at column 47.
                       EXPECT_EQ(f.Style, 1011);
                       EXPECT_EQ(f.CharSet, 128);
                       EXPECT_EQ(f.BackPen, 3);
                       EXPECT_EQ(f.Text, "TITLE");
                   }},
        WriterCase{"SC", QString::asprintf("SC%4d%8.2f%8.2f", 0, 23.5, 2.36),
                   [](const TPlotLine& f) {
                       // The flag tells that the line brought its own two scales, the printer's
                       // before the screen's.
                       EXPECT_TRUE(f.HasScales);
                       EXPECT_DOUBLE_EQ(f.PrinterScale, 23.5);
                       EXPECT_DOUBLE_EQ(f.ScreenScale, 2.36);
                   }},
        WriterCase{"TA", QString::asprintf("TA%3d%3d", 2, 1),
                   [](const TPlotLine& f) {
                       EXPECT_EQ(f.AlignH, 2);
                       EXPECT_EQ(f.AlignV, 1);
                   }},
        WriterCase{"IM", QString::asprintf("IM%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8.2f%8d \"%s\"",
                                           1.0, 2.0, 30.0, 40.0, 15.0, 5.0, 6.0, -20,
                                           "jpg_Image\\Flag1.bmp"),
                   [](const TPlotLine& f) {
                       EXPECT_DOUBLE_EQ(f.Y2, 6.0);
                       // The last number of IM has 8 columns, not 4, and may be negative.
                       EXPECT_EQ(f.Style, -20);
                       // The backslash is an ordinary character; only quotes are special in a
                       // text.
                       EXPECT_EQ(f.Text, "jpg_Image\\Flag1.bmp");
                   }}),
    [](const auto& info) { return info.param.name; });

TEST(PlotFormatBlocks, HeaderAndMemberLayouts)
{
    int count = 0, outline = 0, fill = 0, back = 0;
    // The count has 6 columns and each pen 4.
    ASSERT_TRUE(ReadBlockHeader(QString::asprintf("PO%6d%4d%4d%4d", 32767, 1, 2, 3), count,
                                outline, fill, back));
    EXPECT_EQ(count, 32767);
    EXPECT_EQ(back, 3);
    ASSERT_TRUE(ReadBlockHeader(QString::asprintf("PY%6d%4d", 3, 5), count, outline, fill, back));
    EXPECT_EQ(count, 3);
    // A PY header carries one pen, and it is the fill. The value differs from the 2 left by the PO
    // header, so it must have been written by this call.
    EXPECT_EQ(fill, 5);
    // A header without a count is refused, since the number of member lines to follow would be
    // unknown.
    EXPECT_FALSE(ReadBlockHeader("PY   ", count, outline, fill, back));
    double x = 0, y = 0;
    ASSERT_TRUE(ReadBlockMember(QString::asprintf("PO%8.2f%8.2f", 12.5, -3.25), x, y));
    EXPECT_DOUBLE_EQ(y, -3.25);
}
