/*
 * Checks how the file names of a run are built, read and echoed. The name functions are tested
 * first on plain strings, then through RunFiles, whose full and chk names come from the result
 * name. The settings tests write a file into a CaseFolder, read it with ReadSettingsFile and
 * compare the fields and the first echoed lines; a file that ends too early must throw.
 */
#include "CaseFolder.h"
#include "InputError.h"
#include "RunFiles.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace veks::solver;

namespace {

struct NameCase {
    const char* name;
    const char* result;
    const char* full;
    const char* continued;
};

class CompanionNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CompanionNames, ComeFromTheExtensionOfTheFileName)
{
    const NameCase& c = GetParam();
    // The suffix goes in before the last dot of the file name, or at the end if the name has no
    // dot. Dots in folder names do not count: /data/river.v2/Case gives /data/river.v2/Case.full.
    EXPECT_EQ(CompanionName(c.result, "full"), c.full);
    EXPECT_EQ(ContinuedName(c.result), c.continued);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionNames,
    ::testing::Values(NameCase{"Plain", "Case.out", "Case.full.out", "Case_c.out"},
                      NameCase{"DotInFolder", "/data/river.v2/Case3/Case.out",
                               "/data/river.v2/Case3/Case.full.out",
                               "/data/river.v2/Case3/Case_c.out"},
                      NameCase{"NoExtensionInDottedFolder", "/data/river.v2/Case",
                               "/data/river.v2/Case.full", "/data/river.v2/Case_c"},
                      NameCase{"BackslashFolder", "C:\\a.b\\Case", "C:\\a.b\\Case.full",
                               "C:\\a.b\\Case_c"},
                      NameCase{"LastDotCounts", "Case.x.out", "Case.x.full.out", "Case.x_c.out"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunFiles, ContinuedNamesDeriveFromTheNewResultName)
{
    RunFiles f;
    f.result_file = "/d/Case.out";
    f.useContinuedNames();
    // The result name changes first and the other two derive from it, which gives Case_c.full.out
    // and not Case.full_c.out.
    EXPECT_EQ(f.result_file, "/d/Case_c.out");
    EXPECT_EQ(f.full_file, "/d/Case_c.full.out");
    EXPECT_EQ(f.chk_file, "/d/Case_c.chk.out");
}

TEST(RunFiles, SettingsFileTakesSixValuesAndIgnoresAttachedFiles)
{
    CaseFolder c;
    c.writeLines("VekSolver.set",
                 {"------Bend run 2------", "\"/home/user/my river/Case1/Case.dat\"",
                  "\"/home/user/my river/calcdata.txt\"", "\"/home/user/my river/Case1/HQ.dat\"",
                  "\"/home/user/my river/Case1/Case.out\"",
                  "\"/home/user/my river/Case1/Solver.log\"", "\"/home/user/extra.txt\""});
    const RunFiles f = ReadSettingsFile(c.path("VekSolver.set"));
    // The title ends at its first blank, while a quoted path keeps the blank in "my river".
    EXPECT_EQ(f.case_title, "------Bend");
    EXPECT_EQ(f.param_file, "/home/user/my river/Case1/Case.dat");
    EXPECT_EQ(f.grid_file, "/home/user/my river/calcdata.txt");
    EXPECT_EQ(f.hydro_file, "/home/user/my river/Case1/HQ.dat");
    EXPECT_EQ(f.result_file, "/home/user/my river/Case1/Case.out");
    EXPECT_EQ(f.log_file, "/home/user/my river/Case1/Solver.log");
    EXPECT_EQ(f.full_file, "/home/user/my river/Case1/Case.full.out");
    EXPECT_EQ(f.chk_file, "/home/user/my river/Case1/Case.chk.out");

    std::ostringstream echo;
    EchoRunFiles(f, echo);
    std::istringstream lines(echo.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // The title is padded with blanks to 40 characters, here 10 + 30.
    EXPECT_EQ(first, "------Bend" + std::string(30, ' '));
    EXPECT_EQ(second, "parameter file name  :/home/user/my river/Case1/Case.dat");
}

TEST(RunFiles, LongTitleEchoesFortyCharacters)
{
    RunFiles f;
    f.case_title = std::string(50, 'x');
    std::ostringstream echo;
    EchoRunFiles(f, echo);
    // Of the 50 characters 40 remain, so byte 41 is already the newline.
    EXPECT_EQ(echo.str().substr(0, 41), std::string(40, 'x') + "\n");

    // Thirteen three-byte characters fill 39 bytes; the fourteenth would cross byte 40.
    std::string wide;
    for (int k = 0; k < 14; ++k)
        wide += "川";
    f.case_title = wide;
    std::ostringstream echoWide;
    EchoRunFiles(f, echoWide);
    // The cut falls between characters, so 39 bytes stay and one blank fills the title up to 40.
    EXPECT_EQ(echoWide.str().substr(0, 41), wide.substr(0, 39) + " \n");
}

TEST(RunFiles, ShortSettingsFileIsAnInputError)
{
    CaseFolder c;
    // A title and two paths: three of the six values are missing.
    c.writeLines("VekSolver.set", {"------t------", "\"Case.dat\"", "\"calcdata.txt\""});
    EXPECT_THROW(ReadSettingsFile(c.path("VekSolver.set")), veks::engines::InputError);
}

}  // namespace
