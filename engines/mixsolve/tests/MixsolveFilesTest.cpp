#include "MixCase.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

// Restart files and continued runs, and the input that the engine refuses.
namespace {

namespace fs = std::filesystem;

// Counts the lines that hold more than spaces. On a blank line the first character that is no
// space is the line break itself, at end, so the comparison fails. The text must end with a line
// break.
std::size_t Values(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos);
        if (text.find_first_not_of(" ", start) < end)
            ++n;
        start = end + 2;
    }
    return n;
}

TEST(MixsolveFiles, ContinuedRunFollowsTheUninterruptedOne)
{
    // One run goes through without a stop; the other stops at 3600 s and continues from its own
    // restart files. The two must then agree.
    MixCase whole;
    ASSERT_EQ(whole.run(), 0);
    const ResultFile reference = whole.result();

    MixCase part;
    // The stored arrays have one more row and column than the grid has nodes: 41 x 12 = 492 places
    // for the default 40 x 11. Flow.prn therefore holds 35 + 13 * 492 = 6431 values and
    // Sediment.prn 492 * 9 + 2 = 4430.
    const int nx = part.spec().ni + 1;
    const int ny = part.spec().nj + 1;
    part.setLine(6, "3600.0");
    ASSERT_EQ(part.run(), 0);
    EXPECT_EQ(Values(part.read("Flow.prn")), 35u + 13u * nx * ny);
    // The sediment values, then the stamp of the set.
    EXPECT_EQ(Values(part.read("Sediment.prn")),
              static_cast<std::size_t>(nx * ny * (2 + 1 * (2 + 5))) + 2u);

    // The start time must be the time at which the first part ended, or the blocks below would not
    // line up.
    part.setLine(3, "3");
    part.setLine(4, "3600.0");
    part.setLine(6, "7200.0");
    std::string console;
    ASSERT_EQ(part.run(&console), 0) << console << part.read("Solver.log");
    const ResultFile continued = part.result();
    // Blocks lie 600 s apart, so 3600 s to 7200 s gives seven, and block k here belongs to block 6
    // + k of the whole run.
    ASSERT_EQ(continued.blocks.size(), 7u);
    EXPECT_EQ(continued.blocks.front().lines[0], "        3600.00");
    // The state at the restart must print exactly as in the whole run; the later blocks need to
    // agree only within 1e-5.
    EXPECT_EQ(continued.blocks.front().lines, reference.blocks[6].lines);
    for (std::size_t k = 1; k < continued.blocks.size(); ++k) {
        const ResultFile::Block& a = continued.blocks[k];
        const ResultFile::Block& b = reference.blocks[6 + k];
        ASSERT_EQ(a.time, b.time);
        for (std::size_t n = 2; n < a.lines.size(); ++n) {
            const std::vector<std::string> x = Fields(a.lines[n]);
            const std::vector<std::string> y = Fields(b.lines[n]);
            for (int v = 2; v <= 6; ++v)
                EXPECT_NEAR(std::stod(x[v]), std::stod(y[v]), 1e-5) << a.time << " " << a.lines[n];
        }
    }
}

TEST(MixsolveFiles, FailedRestartWriteKeepsTheOldFilesAndEndsWithStatus3)
{
    MixCase c;
    c.setLine(6, "600.0");
    ASSERT_EQ(c.run(), 0);
    const std::string flow = c.read("Flow.prn");
    // A folder in place of Sediment.prn makes the write of that file fail while Flow.prn could
    // still be replaced. The two files belong together, so the old Flow.prn has to stay.
    fs::remove(c.dir() / "Sediment.prn");
    fs::create_directory(c.dir() / "Sediment.prn");
    c.setLine(8, "300.0");
    std::string console;
    EXPECT_EQ(c.run(&console), 3);
    EXPECT_EQ(c.read("Flow.prn"), flow);
    EXPECT_NE(c.read("Solver.log").find("Sediment.prn"), std::string::npos)
        << c.read("Solver.log");
    // A failed write must not leave its temporary files behind either.
    for (const auto& entry : fs::directory_iterator(c.dir()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(MixsolveFiles, HotStartRefusesAStateOfAnotherScheme)
{
    MixCase c;
    c.setLine(6, "600.0");
    ASSERT_EQ(c.run(), 0);
    const std::string flow = c.read("Flow.prn");
    c.setLine(3, "3");
    // Each round changes a single line of the good copy, so a refusal can only come from that
    // line. The run with the unchanged copy at the end shows that the state itself is accepted.
    for (const auto& [line, value] : {std::pair{31, "2"}, std::pair{32, "1"}}) {
        c.write("Flow.prn", WithLine(flow, line, value));
        EXPECT_EQ(c.run(), 1) << line;
        EXPECT_NE(c.read("Solver.log").find(c.path("Flow.prn")), std::string::npos) << line;
    }
    c.write("Flow.prn", flow);
    EXPECT_EQ(c.run(), 0);
}

// Start type 2 goes on with the bed of the state; other hot starts take the grid's bed.
TEST(MixsolveFiles, HotStartOfType2KeepsTheBedOfTheState)
{
    MixCase flat;
    flat.setLine(6, "600.0");
    ASSERT_EQ(flat.run(), 0);
    ChannelSpec spec;
    // Only one node differs from the flat case, so the bed at (20, 6) tells whether it came from
    // the state or from the grid.
    spec.bump = [](int i, int j) { return i == 20 && j == 6 ? 0.02 : 0.0; };
    double bed[2];
    double change[2];
    for (int k : {0, 1}) {
        MixCase c(spec);
        c.write("Flow.prn", flat.read("Flow.prn"));
        c.setLine(3, k == 0 ? "2" : "3");
        // With the end at 0 the first block shows the state as it was started.
        c.setLine(6, "0.0");
        ASSERT_EQ(c.run(), 0) << k;
        const ResultFile result = c.result();
        bed[k] = NodeValue(result.blocks.front(), spec.nj, 20, 6, 5);
        change[k] = NodeValue(result.blocks.front(), spec.nj, 20, 6, 6);
    }
    // Row 20 lies 19 spacings down the slope: -0.001 * 19 * 25 = -0.475 m.
    const double flatBed = -spec.slope * 19 * spec.dx;
    EXPECT_NEAR(bed[0], flatBed, 1e-6);
    EXPECT_GT(bed[1], flatBed + 0.004);
    // The bed change is counted from the grid's bed. Type 2 therefore starts with a negative
    // change at the bump, and type 3 with exactly 0.
    EXPECT_NEAR(change[0], bed[0] - bed[1], 1e-6);
    EXPECT_EQ(change[1], 0.0);
}

TEST(MixsolveFiles, UnwritableResultEndsWithStatus3)
{
    MixCase c;
    std::string settings = c.read("mixsolve.set");
    const std::string result = c.path("Case.out");
    // Only the path between the quotes is replaced. Its folder does not exist, so the result
    // cannot be opened, while the log keeps its valid path.
    settings.replace(settings.find(result), result.size(), c.path("missing/Case.out"));
    c.write("mixsolve.set", settings);
    EXPECT_EQ(c.run(), 3);
    EXPECT_NE(c.read("Solver.log").find(c.path("missing/Case.out")), std::string::npos);
    // The run has to end before it writes any restart file.
    EXPECT_FALSE(c.exists("Flow.prn"));
}

// One fault for the table below: spoil changes a fresh case that would otherwise run, and name
// marks the case in failure messages.
struct BadInput {
    const char* name;
    std::function<void(MixCase&)> spoil;
    const char* named;      // the file the message names
    const char* console;    // a text the console shows, if any
};

// Sorted, because a directory iterator gives no fixed order and the lists are compared as a whole.
std::vector<std::string> Listing(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A grain-class file of one class on the given number of sections across the channel, every
// point with the given two fractions.
std::string GrainText(int sections, const std::string& fractions)
{
    // The sections lie 500 m apart from x = 0 and span y = 0 to 40, the width of the default
    // channel.
    std::string text = "1\r\n0.002\r\n" + std::to_string(sections) + "\r\n";
    for (int k = 0; k < sections; ++k) {
        const std::string x = std::to_string(500.0 * k);
        text += "1, 1, " + x + ", 0.0, " + x + ", 40.0, 2\r\n0, 0.0, 40.0\r\n";
        text += "0, " + fractions + "\r\n0, " + fractions + "\r\n";
    }
    return text;
}

TEST(MixsolveFiles, BadInputEndsWithStatus1NamingTheFileAndKeepsTheOldResult)
{
    // The head gives the true number of rows and a valid interval, so the count itself is the only
    // fault.
    const std::string tenThousandAndOne = [] {
        std::string text = "     10001,       600,\r\n         H,         Q,\r\n";
        for (int k = 0; k < 10001; ++k)
            text += "   1.00000,  40.00000,\r\n";
        return text;
    }();
    const std::vector<BadInput> cases = {
        {"end before start", [](MixCase& c) { c.setLine(6, "-1.0"); }, "Case.dat",
         "\n Please set the end time of the calculation later than the start time of the "
         "calculation. m(_ _)m\n\n"},
        {"bed start before start",
         [](MixCase& c) {
             // The bed would start to move at 50 s, before the calculation starts at 100 s.
             c.setLine(2, "2");
             c.setLine(4, "100.0");
             c.setLine(5, "50.0");
         },
         "Case.dat",
         "\n Please set the start time of the bed deformation later than the start time of "
         "the calculation. m(_ _)m\n\n"},
        {"no exchange layer",
         [](MixCase& c) {
             c.setLine(2, "2");
             c.setLine(22, "0.0");
         },
         "Case.dat", nullptr},
        {"no grain-class line", [](MixCase& c) { c.setLine(16, "2"); }, "mixsolve.set", nullptr},
        {"no section-data line", [](MixCase& c) { c.setLine(13, "1"); }, "mixsolve.set",
         nullptr},
        {"no grain-class file",
         [](MixCase& c) {
             // The file is named in mixsolve.set but never written, so the message names the file.
             // In the cases without such a line, mixsolve.set itself is at fault.
             c.setLine(16, "2");
             c.setAttached({"grains.txt"});
         },
         "grains.txt", nullptr},
        {"grain file cut short",
         [](MixCase& c) {
             // The first 60 characters end within the second line of the first section, after "0,
             // 0.0,", although the head promises two sections.
             c.setLine(16, "2");
             c.write("grains.txt", GrainText(2, "1.0, 1.0").substr(0, 60));
             c.setAttached({"grains.txt"});
         },
         "grains.txt", nullptr},
        {"one section",
         [](MixCase& c) {
             c.setLine(16, "2");
             c.write("grains.txt", GrainText(1, "1.0, 1.0"));
             c.setAttached({"grains.txt"});
         },
         "grains.txt", nullptr},
        {"fractions summing to 0",
         [](MixCase& c) {
             c.setLine(16, "2");
             c.write("grains.txt", GrainText(2, "0.0, 0.0"));
             c.setAttached({"grains.txt"});
         },
         "grains.txt", nullptr},
        {"no initial deposit layer",
         [](MixCase& c) {
             c.setLine(16, "2");
             c.setLine(24, "0");
             c.write("grains.txt", GrainText(2, "1.0, 1.0"));
             c.setAttached({"grains.txt"});
         },
         "Case.dat", nullptr},
        {"more initial deposit layers than layers",
         [](MixCase& c) {
             // This relies on the shipped template having fewer than 6 deposit layers; a template
             // with more would make the case valid.
             c.setLine(16, "2");
             c.setLine(24, "6");
             c.write("grains.txt", GrainText(2, "1.0, 1.0"));
             c.setAttached({"grains.txt"});
         },
         "Case.dat", nullptr},
        {"no section-data file",
         [](MixCase& c) {
             c.setLine(19, "1");
             c.setAttached({"sections.txt"});
         },
         "sections.txt", nullptr},
        {"shifted template",
         [](MixCase& c) {
             // Dropping the first line moves every value up by one, so each is read in the place
             // of another.
             std::vector<std::string> lines = c.lines("Case.dat");
             std::string text;
             for (std::size_t k = 1; k < lines.size(); ++k)
                 text += lines[k] + "\r\n";
             c.write("Case.dat", text);
         },
         "Case.dat", nullptr},
        {"no hydrograph", [](MixCase& c) { fs::remove(c.dir() / "HQ.dat"); }, "HQ.dat", nullptr},
        {"10001 rows", [&](MixCase& c) { c.write("HQ.dat", tenThousandAndOne); }, "HQ.dat",
         nullptr},
        {"no interval",
         [](MixCase& c) {
             // Two rows need a time between them; the single row of the default case does not.
             c.setHydrograph({{1.0, 40.0}, {1.0, 40.0}}, 0.0);
         },
         "HQ.dat", nullptr},
        {"hot start without restart", [](MixCase& c) { c.setLine(3, "3"); }, "Flow.prn", nullptr},
        {"foreign restart",
         [](MixCase& c) {
             // The file holds 35 + 13 * 20 * 5 = 1335 values, the size for arrays of 20 x 5, where
             // the default case needs 6431.
             c.setLine(3, "2");
             std::string text;
             for (int k = 0; k < 35 + 13 * 20 * 5; ++k)
                 text += "1.0\r\n";
             c.write("Flow.prn", text);
         },
         "Flow.prn", nullptr},
    };
    for (const BadInput& bad : cases) {
        MixCase c;
        bad.spoil(c);
        // Written after the damage and before the listing, so an engine that opened its result
        // before checking the input would be caught.
        c.write("Case.out", "old");
        const std::vector<std::string> before = Listing(c.dir());
        std::string console;
        EXPECT_EQ(c.run(&console), 1) << bad.name;
        EXPECT_EQ(c.read("Case.out"), "old") << bad.name;
        // The log is the one file that a refused run may add; restart or temporary files would
        // show up as a difference.
        std::vector<std::string> expected = before;
        expected.push_back("Solver.log");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(c.dir()), expected) << bad.name;
        const std::string log = c.read("Solver.log");
        EXPECT_NE(log.find(c.path(bad.named)), std::string::npos) << bad.name << ": " << log;
        if (bad.console) {
            EXPECT_NE(console.find(bad.console), std::string::npos) << bad.name << ": " << console;
        }
    }
}

TEST(MixsolveFiles, GridOfTwoNodeRowsIsRefused)
{
    ChannelSpec spec;
    // Everything but the row count is as in the default case, so the refusal comes from the count
    // alone.
    spec.ni = 2;
    MixCase c(spec);
    EXPECT_EQ(c.run(), 1);
    EXPECT_NE(c.read("Solver.log").find(c.path("calcdata.txt")), std::string::npos);
    EXPECT_FALSE(c.exists("Case.out"));
}

TEST(MixsolveFiles, EqualStartTimesPassTheChecks)
{
    MixCase c;
    // The messages ask for a later time, but equal times pass: only an end or a bed start before
    // the start is refused.
    c.setLine(2, "2");
    c.setLine(5, "0.0");
    c.setLine(6, "0.0");
    std::string console;
    EXPECT_EQ(c.run(&console), 0);
    // Both messages about the times end with this text, so one search covers them.
    EXPECT_EQ(console.find("m(_ _)m"), std::string::npos) << console;
}

}  // namespace
