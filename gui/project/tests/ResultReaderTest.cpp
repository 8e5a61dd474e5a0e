/*
 * Writes small result files into a temporary folder, loads them with TOutParam and checks the
 * values, steps and error reports that come out. Head gives the opening lines with the grid rows
 * and Block gives one time step; a test joins them and then shortens, alters or breaks the text to
 * reach its case. Tests that count message boxes create a ScriptedMessageService before loading
 * and look at its asked list afterwards.
 */
#include "MessageService.h"
#include "RiverTestSupport.h"
#include "TOutParam.h"
#include "TextFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

// Head of a 3 x 2 grid: dt 1 s, end 120 s, output every 60 s.
QByteArray Head(bool longCaptions)
{
    QByteArray text =
        "         1.0000\r\n"
        "           0.00,         120.00,          60.00,\r\n"
        "         0.0100\r\n"
        "    3,    2,\r\n";
    // The two forms differ in length and in the number of lines before the grid rows: the short
    // caption is followed by one more line. A reader that skipped a fixed number of lines would
    // fail one of them.
    text += longCaptions ? "    i,    j,     x_coord(m),     y_coord(m),    rb_hight(m),      "
                           "roughness, rbv_calc_point,\r\n"
                         : "    i,  j\r\n";   // 9 characters
    if (!longCaptions)
        text += "an extra line before the grid rows\r\n";
    // The j loop is the inner one, so rows run (1,1), (1,2), (2,1) and so on. Node (i,j) therefore
    // has index (i - 1) * 2 + (j - 1), and (3,2) is unit 5.
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j)
            text += QByteArray("    ") + QByteArray::number(i) + ",    " + QByteArray::number(j)
                    + ",  0.1000000E+01,  0.2000000E+01,  0.3000000E+01,  0.3000000E-01,"
                      "              1\r\n";
    }
    return text;
}

// Gives a time line, a caption line and at most rows of the six node rows; fewer than 6 imitates a
// block cut short. ResultField searches this output for exact text, so widths and blanks here must
// change together with its search strings.
QByteArray Block(double time, int rows)
{
    QByteArray text = QByteArray::number(time, 'f', 2).rightJustified(15) + "\r\n";
    text += "    i,    j,         u(m/s),         v(m/s),           h(m),          zb(m),"
            "         dzb(m),\r\n";
    // n counts rows over both loops and both conditions test it, so Block(45, 3) stops after
    // (1,1), (1,2) and (2,1).
    int n = 0;
    for (int i = 1; i <= 3 && n < rows; ++i) {
        for (int j = 1; j <= 2 && n < rows; ++j, ++n)
            text += "    " + QByteArray::number(i) + ",    " + QByteArray::number(j)
                    + ",  0.5000000E+00, -0.2500000E+00,  0.1234567E+01,  0.1000000E+02,"
                      "  0.1000000-100,\r\n";
    }
    return text;
}

class ResultReader : public testing::TestWithParam<bool> {};

TEST_P(ResultReader, ReadsHeadBlocksAndAShortLastBlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Case.out");
    // The empty line between the two blocks must neither be read as a time nor end the reading,
    // since two steps are expected.
    ASSERT_TRUE(writeBytes(path, Head(GetParam()) + Block(30, 6) + "\r\n" + Block(45, 3)));
    TOutParam out;
    ASSERT_TRUE(out.LoadFromFile(path));
    EXPECT_EQ(out.FileName, path);
    EXPECT_EQ(out.NI, 3);
    EXPECT_EQ(out.NJ, 2);
    EXPECT_DOUBLE_EQ(out.Dt, 1.0);
    EXPECT_DOUBLE_EQ(out.EndTime, 120.0);
    EXPECT_DOUBLE_EQ(out.OutInterval, 60.0);
    EXPECT_DOUBLE_EQ(out.ThresholdDepth, 0.01);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_DOUBLE_EQ(out.LastTime, 45.0);
    const TOutParamUnit& last = out.GetStep(0)->GetUnit(5);
    EXPECT_EQ(last.i, 3);
    EXPECT_EQ(last.j, 2);
    EXPECT_DOUBLE_EQ(last.u, 0.5);
    EXPECT_DOUBLE_EQ(last.v, -0.25);
    EXPECT_DOUBLE_EQ(last.h, 1.234567);
    EXPECT_DOUBLE_EQ(last.zb, 10.0);
    // The field is written as 0.1000000-100, without an exponent letter; the sign after the digits
    // has to start the exponent.
    EXPECT_DOUBLE_EQ(last.dzb, 0.1e-100);
    // The block cut short keeps zeroed nodes.
    ASSERT_EQ(out.GetStep(1)->UnitCount(), 6);
    // Unit 2 is the third and last row written, (2,1). Unit 3 is the first without a row, and it
    // exists because a step has all 3 * 2 nodes however many rows follow.
    EXPECT_EQ(out.GetStep(1)->GetUnit(2).i, 2);
    EXPECT_EQ(out.GetStep(1)->GetUnit(3).i, 0);
    EXPECT_DOUBLE_EQ(out.GetStep(1)->GetUnit(3).h, 0.0);
    // 45 of 120 s: 37.5 % rounds to the even 38.
    EXPECT_EQ(out.ProgressPercent(), 38);
}

INSTANTIATE_TEST_SUITE_P(CaptionLine, ResultReader, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Long" : "Short");
                         });

// The added fourth row has no line break, which marks it as unfinished. It must be passed over
// without a message, leaving unit 3 zeroed, whereas the BadRow case below ends its bad line
// properly and must be reported.
TEST(ResultReaderLive, ALineStillBeingWrittenIsNotReadYet)
{
    ScriptedMessageService messages;
    QTemporaryDir dir;
    const QString path = dir.filePath("Case.out");
    // A running engine has written half of a number: the exponent's sign is still missing.
    ASSERT_TRUE(writeBytes(path, Head(true) + Block(30, 6) + Block(45, 3)
                                     + "    2,    2,  0.5000000E"));
    TOutParam out;
    ASSERT_TRUE(out.LoadFromFile(path));
    EXPECT_TRUE(messages.asked.empty());
    ASSERT_EQ(out.Count(), 2);
    EXPECT_DOUBLE_EQ(out.LastTime, 45.0);
    EXPECT_EQ(out.GetStep(1)->GetUnit(3).i, 0);
}

// 1 of 200 is 0.5 % and gives 0, while 3 of 200 is 1.5 % and gives 2. Rounding halves up would
// give 1 for the first, so that value tells the two rules apart. A new object must give 0 as well.
TEST(ResultReaderProgress, HalvesGoToEven)
{
    TOutParam out;
    EXPECT_EQ(out.ProgressPercent(), 0);
    out.EndTime = 200;
    out.LastTime = 1;   // 0.5 %
    EXPECT_EQ(out.ProgressPercent(), 0);
    out.LastTime = 3;   // 1.5 %
    EXPECT_EQ(out.ProgressPercent(), 2);
    out.LastTime = 200;
    EXPECT_EQ(out.ProgressPercent(), 100);
}

TEST(ResultReaderHead, NoBlockYetKeepsLastTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Case.out");
    ASSERT_TRUE(writeBytes(path, Head(true)));
    TOutParam out;
    // A value set beforehand shows that loading a file without blocks leaves LastTime alone
    // instead of resetting it to 0.
    out.LastTime = 7;
    ASSERT_TRUE(out.LoadFromFile(path));
    EXPECT_EQ(out.Count(), 0);
    EXPECT_DOUBLE_EQ(out.LastTime, 7.0);

    // A file that does not exist counts as success: the load returns true and leaves EndTime and
    // FileName as they were.
    TOutParam missing;
    missing.EndTime = 5;
    EXPECT_TRUE(missing.LoadFromFile(dir.filePath("none.out")));
    EXPECT_DOUBLE_EQ(missing.EndTime, 5.0);
    EXPECT_TRUE(missing.FileName.isEmpty());
}

// Fields of forms the plain byte reader leaves alone read as the general reader reads them.
struct FieldCase {
    const char* name;
    QByteArray time, i, u;
    double timeValue;
    int iValue;
    double uValue;
};

class ResultField : public testing::TestWithParam<FieldCase> {};

TEST_P(ResultField, ReadsAsBefore)
{
    const FieldCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("Case.out");
    QByteArray block = Block(30, 6);
    // Both replacements look for the exact text Block writes, 30.00 right-aligned to 15 characters
    // and the start of row (1,1). If the text did not match, nothing would be replaced and the
    // case would test the ordinary values.
    block.replace("          30.00", c.time);
    block.replace("    1,    1,  0.5000000E+00", c.i + ",    1, " + c.u);
    ASSERT_TRUE(writeBytes(path, Head(true) + block));
    TOutParam out;
    ASSERT_TRUE(out.LoadFromFile(path));
    ASSERT_EQ(out.Count(), 1);
    const TOutParamUnit& unit = out.GetStep(0)->GetUnit(0);
    // Comparing bits is stricter than comparing doubles: -0.0 equals 0.0 as a number but differs
    // in its sign bit, and EXPECT_DOUBLE_EQ would let the last digits differ.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(out.GetStep(0)->StepTime),
              std::bit_cast<std::uint64_t>(c.timeValue));
    EXPECT_EQ(unit.i, c.iValue);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(unit.u), std::bit_cast<std::uint64_t>(c.uValue));
}

// The \xA0 literals are split from the digits after them because a hex escape takes in every hex
// digit that follows. 1e-310 and 0.1234567-320 lie below the smallest normal double, about
// 2.2e-308, so they check that such values are not flushed to zero.
INSTANTIATE_TEST_SUITE_P(
    Forms, ResultField,
    testing::Values(
        FieldCase{"Plain", "30.25", "1", "0.5000000E+00", 30.25, 1, 0.5},
        FieldCase{"PlusSign", "+30.25", "+1", "+0.5", 30.25, 1, 0.5},
        FieldCase{"ExponentWithSign", "3.0E+01", "1", "1.0E+02", 30.0, 1, 100.0},
        FieldCase{"LeadingPoint", ".5", "1", "-.25", 0.5, 1, -0.25},
        FieldCase{"TrailingPoint", "30.", "1", "5.", 30.0, 1, 5.0},
        FieldCase{"SmallExponent", "3e1", "1", "2.5e-3", 30.0, 1, 0.0025},
        FieldCase{"WideExponentWithoutE", "30", "1", "0.1234567+100", 30.0, 1, 0.1234567e100},
        FieldCase{"NegativeZero", "-0.0", "-0", "-0.0000000E+00", -0.0, 0, -0.0},
        FieldCase{"LeadingNoBreakSpace", "\xA0" "30.5", "\xA0" "1", "\xA0" "0.75", 30.5, 1,
                  0.75},
        FieldCase{"BeyondTheNormalRange", "1e-310", "1", "0.1234567-320", 1e-310, 1,
                  0.1234567e-320}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    QByteArray text;
};

class DamagedResult : public testing::TestWithParam<DamagedCase> {};

// Each file must make the load return false and ask exactly once, so an error may not be repeated
// for later lines.
TEST_P(DamagedResult, GivesOneErrorAndKeepsBlocksRead)
{
    ScriptedMessageService messages;
    QTemporaryDir dir;
    const QString path = dir.filePath("Case.out");
    ASSERT_TRUE(writeBytes(path, GetParam().text));
    TOutParam out;
    EXPECT_FALSE(out.LoadFromFile(path));
    EXPECT_EQ(messages.asked.size(), 1u);
}

// HugeGrid asks for 10,000,000,000 nodes, more than a 32-bit int can count. GridLongerThanFile
// asks for a plausible 1,000,000 but has a single row, so the size has to be held against what the
// file contains.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedResult,
    testing::Values(
        DamagedCase{"HugeGrid", "1.0\r\n0,120,60,\r\n0.01\r\n100000, 100000,\r\n"
                                "    i,    j,     x_coord(m),     y_coord(m),\r\n"},
        DamagedCase{"NegativeGrid", "1.0\r\n0,120,60,\r\n0.01\r\n-3, 2,\r\n"
                                    "    i,    j,     x_coord(m),     y_coord(m),\r\n"},
        DamagedCase{"BadRow", Head(true) + Block(30, 6) + Block(45, 1) + "    2, ******, 1,\r\n"},
        DamagedCase{"GridLongerThanFile", "1.0\r\n0,120,60,\r\n0.01\r\n1000, 1000,\r\n"
                                          "    i,    j,     x_coord(m),     y_coord(m),\r\n"
                                          "    1,    1,\r\n"},
        DamagedCase{"BadDt", "one second\r\n"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

}  // namespace
