/*
 * Tests message lookup and TextPos against small language files in a temporary folder. The
 * LangText fixture writes both language files before a test but no choice file, so the test itself
 * decides what Select holds or whether EJSel.ini exists. Two parameter tables cover the Select
 * values and the substring positions.
 */
#include "LangText.h"

#include "LanguageFixture.h"

#include <gtest/gtest.h>

namespace {

class LangText : public LanguageFixture {
protected:
    void SetUp() override
    {
        // The base step points the lookup at the temporary folder; without it GetLangText would
        // read the program folder.
        LanguageFixture::SetUp();
        // The blanks around the key str9 and its text are there for the trimming test.
        writeJapanese({"[main]", "str1=河床変動解析", "[Rprj]", "str9 =  保存しますか  "});
        writeEnglish({"[main]", "str1=River-bed analysis", "[Rprj]", "str9=Save changes?"});
    }
};

struct ChoiceCase {
    const char* name;
    const char* select;   // nullptr: no EJSel.ini at all
    const char* expected;
};

class LangTextChoice : public LangText, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LangTextChoice, SelectValuePicksTheLanguageFile)
{
    const ChoiceCase& c = GetParam();
    // A null select leaves EJSel.ini out, unlike the case "Empty", where the file exists with an
    // empty value. Both end in English.
    if (c.select)
        writeChoice(QString::fromUtf8(c.select));
    EXPECT_EQ(GetLangText("main", "str1"), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LangTextChoice,
    ::testing::Values(ChoiceCase{"Zero", "0", "河床変動解析"},
                      ChoiceCase{"ZeroWithBlanks", " 0 ", "河床変動解析"},
                      ChoiceCase{"One", "1", "River-bed analysis"},
                      ChoiceCase{"Two", "2", "River-bed analysis"},
                      ChoiceCase{"Empty", "", "River-bed analysis"},
                      ChoiceCase{"NoChoiceFile", nullptr, "River-bed analysis"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LangText, SectionAndKeyMatchWithoutCaseAndValuesAreTrimmed)
{
    writeChoice("0");
    EXPECT_EQ(GetLangText("rprj", "STR9"), QString::fromUtf8("保存しますか"));
    EXPECT_EQ(GetLangText("Rprj", "str10"), QString());
    EXPECT_EQ(GetLangText("NoSuchSection", "str1"), QString());
}

TEST_F(LangText, ChoiceIsReadAgainOnEveryCall)
{
    writeChoice("0");
    EXPECT_EQ(GetLangText("main", "str1"), QString::fromUtf8("河床変動解析"));
    // Nothing is reset between the two lookups, so a cached choice would show up here.
    writeChoice("1");
    EXPECT_EQ(GetLangText("main", "str1"), "River-bed analysis");
}

TEST_F(LangText, MissingLanguageFileGivesEmptyMessages)
{
    writeChoice("1");
    // SetUp has written both language files, so the chosen one must be removed to be missing.
    QFile::remove(m_dir.filePath("EngLish.ini"));
    EXPECT_EQ(GetLangText("main", "str1"), QString());
}

struct PosCase {
    const char* name;
    const char* sub;
    const char* text;
    int expected;
};

class TextPosCases : public ::testing::TestWithParam<PosCase> {};

TEST_P(TextPosCases, GivesOneBasedPositionOrZero)
{
    const PosCase& c = GetParam();
    EXPECT_EQ(TextPos(QString::fromUtf8(c.sub), QString::fromUtf8(c.text)), c.expected);
}

// Positions count characters and not UTF-8 bytes: "断面" begins at index 1 of "横断面図", which gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextPosCases,
    ::testing::Values(PosCase{"AtStart", "ab", "abc", 1}, PosCase{"Inside", "c", "abcabc", 3},
                      PosCase{"Missing", "x", "abc", 0}, PosCase{"EmptySub", "", "abc", 0},
                      PosCase{"EmptyText", "a", "", 0}, PosCase{"Japanese", "断面", "横断面図", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
