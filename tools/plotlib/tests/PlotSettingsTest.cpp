/*
 * Checks the small text files that steer the plot tools, and the two helpers around their settings
 * dialogs. The settings tests write a file from a common four-line head plus their own lines and
 * expect either the parsed values or an InputError with path and line number. The remaining tests
 * cover time texts, the lookup and reading of Post.ini, a dialog that cannot be started and the
 * stamp that tells a rewritten file from the old one.
 */
#include "PlotSettings.h"
#include "PostIni.h"

#include "DialogStart.h"
#include "FileStamp.h"

#include "InputError.h"
#include "ResultFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace veks::plot;
using namespace veks::plot::testing;
using veks::engines::InputError;

const std::vector<std::string> kHead = {"geomshape.txt", "9  1", "20  40", "0.30"};

std::vector<std::string> WithHead(const std::vector<std::string>& rest)
{
    std::vector<std::string> lines = kHead;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

TEST(PlotSettingsFile, ReadsLinesOneToEightAndTheSectionTable)
{
    TempFolder folder;
    const std::string path = folder.file("xsplot.ini");
    WriteFile(path, Lines(WithHead({"600.00(s)", "1200.00(s)", "9",
                                    "1  6  11  16  21  26  31  36  41  ", "1,0.0", "6,0.25",
                                    "11 , 12.5", "x,1", "16,3"})));
    // The 8 caps the list: nine numbers are announced and present, and the ninth is dropped. The
    // section table ends at the first line that is not a pair, so "16,3" after "x,1" is not read.
    const PlotSettings s = ReadPlotSettings(path, 8, true);
    EXPECT_EQ(s.shapeFile, "geomshape.txt");
    EXPECT_EQ(s.paper, 9);
    EXPECT_EQ(s.orientation, 2);
    EXPECT_FLOAT_EQ(s.margin2, 40.0f);
    EXPECT_FLOAT_EQ(s.elevationMargin, 0.3f);
    EXPECT_FLOAT_EQ(s.start, 600.0f);
    EXPECT_FLOAT_EQ(s.end, 1200.0f);
    EXPECT_EQ(s.numbers, (std::vector<int>{1, 6, 11, 16, 21, 26, 31, 36}));
    ASSERT_EQ(s.sections.size(), 3u);
    EXPECT_EQ(s.sections[2].first, 11);
    EXPECT_FLOAT_EQ(s.sections[2].second, 12.5f);
}

TEST(PlotSettingsFile, CountZeroPassesOverAnEmptyLineEight)
{
    TempFolder folder;
    const std::string path = folder.file("xsplot.ini");
    WriteFile(path, Lines(WithHead({"0.00(s)", "0.00(s)", "0", "", "3,1.5"})));
    const PlotSettings s = ReadPlotSettings(path, 8, true);
    EXPECT_TRUE(s.numbers.empty());
    ASSERT_EQ(s.sections.size(), 1u);
    EXPECT_EQ(s.sections[0].first, 3);
}

struct BadSettings {
    const char* name;
    std::vector<std::string> rest;
    const char* where;
};

class BadSettingsFile : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BadSettingsFile, NamesFileAndLine)
{
    TempFolder folder;
    const std::string path = folder.file("lonplot.ini");
    WriteFile(path, Lines(WithHead(GetParam().rest)));
    try {
        ReadPlotSettings(path, 4, false);
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find(path + ", line " + GetParam().where),
                  std::string::npos) << e.what();
    }
}

// When the file ends too soon, the error names the last line present: 4 with the head alone, 8
// when the second number is missing.
INSTANTIATE_TEST_SUITE_P(PlotSettings, BadSettingsFile, ::testing::Values(
    BadSettings{"CountNotANumber", {"0.00(s)", "600.00(s)", "x", "1  "}, "7"},
    BadSettings{"NumberBelowOne", {"0.00(s)", "600.00(s)", "2", "1  0  "}, "8"},
    BadSettings{"NumbersMissing", {"0.00(s)", "600.00(s)", "2", "1  "}, "8"},
    BadSettings{"TimeNotANumber", {"abc(s)", "600.00(s)", "0", ""}, "5"},
    BadSettings{"FileEndsInTheHead", {}, "4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlotSettingsFile, ShortLineEightGoesOnIntoTheNextLine)
{
    TempFolder folder;
    const std::string path = folder.file("lonplot.ini");
    WriteFile(path, Lines(WithHead({"0.00(s)", "600.00(s)", "7", "1  2", "3  4"})));
    EXPECT_EQ(ReadPlotSettings(path, 4, false).numbers, (std::vector<int>{1, 2, 3, 4}));
}

struct TimeCase {
    const char* text;
    float seconds;
};

class TimeItems : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeItems, DropTheUnitAndKeepTenCharacters)
{
    // Starts at a value that no case expects, so a text giving 0 cannot pass with the variable
    // left untouched.
    float seconds = -1.0f;
    ASSERT_TRUE(TimeOfItemText(GetParam().text, seconds));
    EXPECT_FLOAT_EQ(seconds, GetParam().seconds);
}

// Digits without a point are read with three implied decimals, as a Fortran F10.3 field is, so
// 3600 gives 3.6. A unit alone gives 0. Of "123456789.5" the first ten characters are kept, which
// cuts off the 5.
INSTANTIATE_TEST_SUITE_P(PlotSettings, TimeItems, ::testing::Values(
    TimeCase{"600.00(s)", 600.0f}, TimeCase{"3600(s)", 3.6f}, TimeCase{"(s)", 0.0f},
    TimeCase{"123456789.5(s)", 123456789.0f}, TimeCase{"0.00(s)  ", 0.0f}));

TEST(PostIniFile, FoundInAnyCaseWithQuotesRemovedOnlyWhenPresent)
{
    TempFolder folder;
    WriteFile(folder.file("POST.INI"),
              Lines({"Sample", "Flood", "\"C:\\data\\Case1\\Case.out\"", "3, 0.5", "x"}));
    // The path comes back with the name as it is on disk, not as it was asked for.
    const std::string path = FindFileNoCase(folder.path(), "post.ini");
    ASSERT_EQ(path, folder.file("POST.INI"));
    const PostIni post = ReadPostIni(path, true);
    EXPECT_EQ(post.resultPath, "C:\\data\\Case1\\Case.out");
    EXPECT_EQ(FolderOfStoredPath(post.resultPath), "C:\\data\\Case1\\");
    ASSERT_EQ(post.km.size(), 1u);
    EXPECT_FLOAT_EQ(post.km[0].second, 0.5f);

    // Without quotes only the outer blanks go; the one inside "x y" belongs to the path.
    WriteFile(folder.file("POST.INI"), Lines({"a", "b", " /tmp/x y/Case.out "}));
    EXPECT_EQ(ReadPostIni(path, false).resultPath, "/tmp/x y/Case.out");
    EXPECT_EQ(FolderOfStoredPath("Case.out"), "");
}

}  // namespace

namespace {

// A program that cannot be started must be reported through the return value, so that callers need
// only one check for failure.
TEST(DialogStartFailure, CountsAsNonZeroExit)
{
    veks::plot::SpawnDialogStart start;
    EXPECT_NE(start.run("no-such-dialog"), 0);
}

// Size, content and whole-second time are alike before and after, so the stamp has to rest on
// something finer. A missing file gives an empty stamp, which is why before is tested ahead of
// being dereferenced.
TEST(FileStampOfASettingsFile, ChangesWithEveryRewrite)
{
    veks::plot::testing::TempFolder folder;
    const std::string path = folder.file("lonplot.ini");
    EXPECT_FALSE(veks::plot::FileStamp::Of(path));
    veks::plot::testing::WriteFile(path, "a\r\n");
    const auto before = veks::plot::FileStamp::Of(path);
    // The same bytes written through a temporary file and a rename, within the same second.
    veks::plot::testing::WriteFile(path + ".tmp", "a\r\n");
    std::filesystem::rename(path + ".tmp", path);
    ASSERT_TRUE(before);
    EXPECT_NE(*before, *veks::plot::FileStamp::Of(path));
}

}  // namespace
