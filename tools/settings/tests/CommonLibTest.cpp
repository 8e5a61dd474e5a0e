#include "CommonLib.h"

#include "MessageService.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

struct FieldCase {
    const char* name;
    const char* line;
    int index;
    const char* expected;
};

class GetFieldCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(GetFieldCases, GivesTheTrimmedField)
{
    const FieldCase& c = GetParam();
    const QString line = QString::fromUtf8(c.line);
    EXPECT_EQ(GetField(line, c.index), QString::fromUtf8(c.expected));
    EXPECT_EQ(line, QString::fromUtf8(c.line));   // the line is not changed
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetFieldCases,
    ::testing::Values(
        FieldCase{"First", "0.0, 120.5", 0, "0.0"},
        FieldCase{"Second", "0.0, 120.5", 1, "120.5"},
        FieldCase{"BlanksAndTabsAroundCommas", " \t3600 \t,\t 85.25 \t", 1, "85.25"},
        FieldCase{"LineEndNeverReachesCaller", "7200,90.0\r\n", 1, "90.0"},
        FieldCase{"BlanksOnlyFieldIsEmpty", "1,   ,3", 1, ""},
        FieldCase{"ControlCharactersAreBlanks", "\x01" "a\x1f,b", 0, "a"},
        FieldCase{"TwoCommasInARow", "1,,3", 1, ""},
        FieldCase{"FieldAfterEmptyOne", "1,,3", 2, "3"},
        FieldCase{"CommaAtStart", ",2", 0, ""},
        FieldCase{"IndexPastTheEnd", "1,2", 5, ""},
        FieldCase{"TrailingCommaSameAsWithout", "1,2,", 2, ""},
        FieldCase{"TrailingCommaKeepsLastField", "1,2,", 1, "2"},
        FieldCase{"QuotesMeanNothing", "\"a,b\",c", 0, "\"a"},
        FieldCase{"QuotesStayInTheField", "\"a,b\",c", 1, "b\""},
        FieldCase{"TabInsideFieldStays", "a\tb,c", 0, "a\tb"},
        FieldCase{"EmptyLine", "", 0, ""},
        FieldCase{"NegativeIndex", "1,2", -1, ""},
        FieldCase{"JapaneseText", "断面 1 , 河床高", 1, "河床高"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TokenCase {
    const char* name;
    const char* text;
    const char* separator;
    const char* token;
    const char* rest;
};

class GetTokenCases : public ::testing::TestWithParam<TokenCase> {};

TEST_P(GetTokenCases, CutsTheFirstTokenAndKeepsTheRest)
{
    const TokenCase& c = GetParam();
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(GetToken(text, QString::fromUtf8(c.separator)), QString::fromUtf8(c.token));
    EXPECT_EQ(text, QString::fromUtf8(c.rest));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetTokenCases,
    ::testing::Values(
        TokenCase{"Comma", " a , b , c ", ",", "a", "b , c"},
        TokenCase{"SeveralCharacterSeparator", "key := value := x", ":=", "key", "value := x"},
        TokenCase{"NoSeparator", "  whole text  ", ",", "whole text", ""},
        TokenCase{"EmptySeparatorNeverFound", "a,b", "", "a,b", ""},
        TokenCase{"SeparatorAtEnd", "a,", ",", "a", ""},
        TokenCase{"EmptyText", "", ",", "", ""},
        // A separator that would be a trailing byte of a double-byte character elsewhere.
        TokenCase{"DoubleByteCharacterDoesNotSplit", "表示\\x", "\\", "表示", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrimBlanks, RemovesCodesUpTo32AtBothEndsOnly)
{
    EXPECT_EQ(TrimBlanks(QString::fromUtf8("\t\r\n a b \x01\x1f")), "a b");
    // An ideographic space is not a blank.
    EXPECT_EQ(TrimBlanks(QString::fromUtf8("\u3000x")), QString::fromUtf8("\u3000x"));
}

struct BoxCase {
    const char* name;
    void (*show)(const QString&);
    MsgType type;
    QLocale::Language language;
    const char* caption;
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxes, GoThroughTheMessageServiceWithOneOkButton)
{
    const BoxCase& c = GetParam();
    const QLocale previous;
    QLocale::setDefault(QLocale(c.language));
    ScriptedMessageService script;
    c.show("Output time out of range");
    QLocale::setDefault(previous);

    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].text, "Output time out of range");
    EXPECT_EQ(script.asked[0].type, c.type);
    EXPECT_EQ(script.asked[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(script.asked[0].caption, QString::fromUtf8(c.caption));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxes,
    ::testing::Values(
        BoxCase{"ErrorEnglish", ShowErrorBox, MsgType::Error, QLocale::English, "Error"},
        BoxCase{"WarningEnglish", ShowWarningBox, MsgType::Warning, QLocale::English, "Warning"},
        BoxCase{"ErrorJapanese", ShowErrorBox, MsgType::Error, QLocale::Japanese, "エラー"},
        BoxCase{"WarningJapanese", ShowWarningBox, MsgType::Warning, QLocale::Japanese, "警告"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
