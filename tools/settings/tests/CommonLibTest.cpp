/*
 * Tests the text helpers GetField, GetToken and TrimBlanks, and the captions of the error and
 * warning boxes. The helpers are checked mostly through tables of cases, each run as a test of its
 * own. The box tests start this same program again as a child under another locale and compare
 * what it prints. An environment variable tells the child its role, and a static initializer does
 * the child's work before main is reached.
 */
#include "CommonLib.h"

#include "MessageService.h"
#include "NumericLocale.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// One row of the GetField table. The texts are UTF-8. The name becomes part of the test's name, so
// it must be unique and made of letters and digits.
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

// Indexes count from 0, and empty fields count too: in "1,,3" the 3 has index 2. An empty field, a
// missing one and a negative index give the same empty result. In the control character case the
// literal is split after \x01, because the following "a" is a hex digit and would otherwise join
// the escape.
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

// rest is what the text variable must hold after the call, since GetToken changes its argument.
struct TokenCase {
    const char* name;
    const char* text;
    const char* separator;
    const char* token;
    const char* rest;
};

class GetTokenCases : public ::testing::TestWithParam<TokenCase> {};

// Takes a fresh, changeable copy of the text for each case, because the call shortens it.
TEST_P(GetTokenCases, CutsTheFirstTokenAndKeepsTheRest)
{
    const TokenCase& c = GetParam();
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(GetToken(text, QString::fromUtf8(c.separator)), QString::fromUtf8(c.token));
    EXPECT_EQ(text, QString::fromUtf8(c.rest));
}

// " a , b , c " gives "a" and leaves "b , c": token and rest lose their outer blanks, while those
// further inside stay. A separator of several characters is matched as a whole. If none is found,
// the whole text is the token and nothing remains.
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

// The system locale is fixed when a process first asks for it, so each language runs in a
// child process of this test program: the child shows both boxes, as a program that keeps "."
// in numbers would, prints their captions and ends before any test runs.
const bool kShowsBoxesForParent = [] {
    // In a normal run the initializer ends here, and the tests follow as usual.
    if (!qEnvironmentVariableIsSet("VEKS_PRINT_BOX_CAPTIONS"))
        return false;
    // Set first, so the test shows that the captions still follow the user's language when numbers
    // keep the dot.
    UseDotDecimalPoint();
    // Must exist before the boxes are shown; it records them in asked, which the loop below reads.
    ScriptedMessageService script;
    ShowErrorBox("Output time out of range");
    ShowWarningBox("Output time out of range");
    // Prints one line for each box: the number of its type, "ok" if it has the given text and a
    // single OK button, and its caption.
    for (const ScriptedMessageService::Asked& a : script.asked) {
        const bool okOnly = a.buttons == MsgButtons::Ok && a.text == "Output time out of range";
        std::printf("%d %s %s\n", static_cast<int>(a.type), okOnly ? "ok" : "bad",
                    a.caption.toUtf8().constData());
    }
    // _Exit does not flush the standard streams, so without this the parent could read an empty
    // output from the pipe.
    std::fflush(stdout);
    // Ends the child here, before main, so it cannot run the tests and start children of its own.
    std::_Exit(0);
}();

struct BoxCase {
    const char* name;
    const char* locale;    // the user's locale (LC_ALL)
    const char* error;     // caption of the error box
    const char* warning;   // caption of the warning box
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

// Plays the parent's part: starts the child with the case's locale and compares its whole output.
// A missing box, an extra one, or one marked "bad" fails the test as surely as a wrong caption.
TEST_P(MessageBoxes, TakeTheSystemCaptionsWithOneOkButton)
{
    const BoxCase& c = GetParam();
    QProcess child;
    // Starts from a copy of the parent's environment, so the child keeps the other settings it may
    // need to run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VEKS_PRINT_BOX_CAPTIONS", "1");
    // LC_ALL takes precedence over LANG and the other locale variables; both are set so that
    // nothing is left of the tester's own language.
    env.insert("LC_ALL", c.locale);
    env.insert("LANG", c.locale);
    child.setProcessEnvironment(env);
    // The link names the running test program itself, which ties this test to Linux.
    child.start(QFileInfo("/proc/self/exe").canonicalFilePath(), {});
    // Also false if the child could not be started or is still running after 30 seconds; the test
    // then stops before comparing.
    ASSERT_TRUE(child.waitForFinished(30000));
    // The error line comes first because the child shows the error box first.
    const QString expected = QString("%1 ok %2\n%3 ok %4\n")
                                 .arg(static_cast<int>(MsgType::Error))
                                 .arg(QString::fromUtf8(c.error))
                                 .arg(static_cast<int>(MsgType::Warning))
                                 .arg(QString::fromUtf8(c.warning));
    EXPECT_EQ(child.readAllStandardOutput().toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxes,
    ::testing::Values(BoxCase{"English", "en_US.UTF-8", "Error", "Warning"},
                      BoxCase{"Japanese", "ja_JP.UTF-8", "エラー", "警告"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
