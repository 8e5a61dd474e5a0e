#include "InputError.h"
#include "ItemReader.h"

#include <gtest/gtest.h>

using namespace veks::engines;

namespace {

std::vector<std::string> Texts(const std::vector<Item>& items)
{
    std::vector<std::string> texts;
    for (const Item& item : items)
        texts.push_back(item.null ? "<null>" : item.text);
    return texts;
}

struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    int count;
    std::vector<std::string> expected;
};

class ItemReaderRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ItemReaderRead, TakesTheItems)
{
    const ReadCase& c = GetParam();
    ItemReader reader("test", c.lines);
    EXPECT_EQ(Texts(reader.read(c.count)), c.expected);
}

const ReadCase kCases[] = {
    {"QuotedWithBlanksAndSlashes", {"\"/home/a b/Case.dat\" rest"}, 1, {"/home/a b/Case.dat"}},
    {"DoubledQuote", {"'it''s' x"}, 1, {"it's"}},
    {"DoubleQuotesDoubled", {"\"a\"\"b\""}, 1, {"a\"b"}},
    {"UnquotedStopsAtSlash", {"/tmp/Case.dat"}, 1, {}},
    {"UnquotedStopsAtSlashInside", {"abc/def"}, 1, {"abc"}},
    {"UnquotedStopsAtBlank", {"------ My case ------"}, 1, {"------"}},
    {"UnquotedStopsAtComma", {"a,b"}, 1, {"a"}},
    {"SkipsBlankLines", {"", "   ", "  0.5   !time step"}, 1, {"0.5"}},
    {"GoesOnToNextLine", {"1 2", "3 4 5"}, 4, {"1", "2", "3", "4"}},
    {"TrailingCommaGivesNoNull", {"    1,    2,", "3"}, 3, {"1", "2", "3"}},
    {"DoubleCommaGivesNull", {"1,,3"}, 3, {"1", "<null>", "3"}},
    {"LineEndIsABlankBeforeAComma", {"1", ",2"}, 2, {"1", "2"}},
    {"CommaAfterCommaAcrossLines", {"1,", ",3"}, 3, {"1", "<null>", "3"}},
    {"CommaStartingTheReadGivesNull", {"", ",2"}, 2, {"<null>", "2"}},
    {"SlashEndsTheRead", {"1 2 / 3", "4"}, 4, {"1", "2"}},
    {"CsvRow", {"    1,    2,      10.0000,       5.0000,   0.0300,    1,"}, 6,
     {"1", "2", "10.0000", "5.0000", "0.0300", "1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ItemReaderRead, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemReader, EveryReadStartsOnANewLine)
{
    ItemReader reader("test", {"1 2 3", "4", "", "5"});
    EXPECT_EQ(reader.readInt(), 1);
    EXPECT_EQ(reader.readInt(), 4);
    EXPECT_EQ(reader.readInt(), 5);
    EXPECT_FALSE(reader.readOrEnd(1).has_value());
}

TEST(ItemReader, ReadOfNoItemsPassesOverOneLine)
{
    ItemReader reader("test", {"1 2", "3"});
    EXPECT_TRUE(reader.read(0).empty());
    EXPECT_EQ(reader.readInt(), 3);
    EXPECT_FALSE(reader.readOrEnd(0).has_value());
    EXPECT_THROW(reader.read(0), InputError);
}

TEST(ItemReader, ConvertsNumbers)
{
    ItemReader reader("test", {"1.5d2", "-3", ".25", "1e-3", "+7"});
    EXPECT_EQ(reader.readReal(), 150.0);
    EXPECT_EQ(reader.readInt(), -3);
    EXPECT_EQ(reader.readReal(), 0.25);
    EXPECT_EQ(reader.readReal(), 0.001);
    EXPECT_EQ(reader.readInt(), 7);
}

TEST(ItemReader, ErrorsNameTheFileAndLine)
{
    ItemReader reader("Case.dat", {"1.0", "abc"});
    try {
        reader.readInt();
        FAIL() << "an integer with a point must not read";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("Case.dat, line 1"), std::string::npos);
    }
    EXPECT_THROW(reader.readReal(), InputError);
    EXPECT_THROW(reader.readReal(), InputError);  // end of file
}

TEST(ItemReader, MissingFileIsAnInputError)
{
    EXPECT_THROW(ItemReader::FromFile("/nonexistent/HQ.dat"), InputError);
}

TEST(ItemReader, ReadLineKeepsTextAndRewindStartsOver)
{
    ItemReader reader("test", {"   5,    4", "i, j,"});
    EXPECT_EQ(reader.readInt(), 5);
    EXPECT_EQ(reader.readLine().value(), "i, j,");
    reader.rewind();
    EXPECT_EQ(reader.readLine().value(), "   5,    4");
}

}  // namespace
