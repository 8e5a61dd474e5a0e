// Hostile and damaged input files: each run stops at its input with a message naming the file,
// without reading past what the file holds.
#include "CaseFolder.h"
#include "SolverMain.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

// Puts a structure line section in front of the last [end] of the case file, with the file name in
// quotes. A failed ASSERT leaves just this helper; the test that called it runs on.
void AddStructureLines(const CaseFolder& c, const std::string& name)
{
    std::string text = c.read("Case.dat");
    const std::size_t end = text.rfind("[end]");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "[structure set for line]\r\n\"" + name + "\"\r\n");
    c.write("Case.dat", text);
}

// One way to spoil a case folder and the message expected for it. The name becomes part of the
// test name, so it must be unique and made of letters and digits.
struct HostileInput {
    const char* name;
    std::function<void(const CaseFolder&)> damage;
    const char* file;      // the file the message names
    const char* reason;
};

// The blank line entry announces 1000 x 1000 nodes and supplies 20000 empty lines, none of which
// may count as a node.
const HostileInput kInputs[] = {
    {"MonitorIntervalPastAStepCount",
     [](const CaseFolder& c) { c.setValue("monitor interval (s)", "1e19"); }, "Case.dat",
     "the monitor interval does not fit a step count"},
    {"GridFileIsADevice",
     [](const CaseFolder& c) {
         // The link cannot be created while a file of that name exists. /dev/zero has no end and
         // no line breaks, so a reader that did not check the file type would never finish.
         std::filesystem::remove(c.path("calcdata.txt"));
         std::filesystem::create_symlink("/dev/zero", c.path("calcdata.txt"));
     },
     "calcdata.txt", "not a regular file"},
    {"StructureLineFileIsAPipe",
     [](const CaseFolder& c) {
         // Opening a pipe for reading waits for a writer, and none comes. The type must be checked
         // before the open, or this test hangs.
         ASSERT_EQ(mkfifo(c.path("lines.txt").c_str(), 0600), 0);
         AddStructureLines(c, "lines.txt");
     },
     "lines.txt", "not a regular file"},
    {"BlankLinesAreNoNodeLines",
     [](const CaseFolder& c) { c.write("calcdata.txt", " 1000, 1000\n" + std::string(20000, '\n')); },
     "calcdata.txt", "fewer node lines"},
};

class HostileSolverInput : public testing::TestWithParam<HostileInput> {};

TEST_P(HostileSolverInput, StopsWithAMessageNamingTheFile)
{
    const HostileInput& h = GetParam();
    CaseFolder c;
    h.damage(c);
    std::string console;
    EXPECT_NE(c.run(&console), 0);
    const std::size_t at = console.find(h.reason);
    ASSERT_NE(at, std::string::npos) << console;
    // If the message is on the first line, rfind gives npos, and adding 1 wraps it to 0, the start
    // of the text. The file name must stand on the same line, ahead of the reason.
    const std::size_t lineStart = console.rfind('\n', at) + 1;
    EXPECT_NE(console.substr(lineStart, at - lineStart).find(h.file), std::string::npos)
        << console;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileSolverInput, testing::ValuesIn(kInputs),
    [](const testing::TestParamInfo<HostileInput>& info) { return std::string(info.param.name); });

}  // namespace
