/*
 * Builds channel cases with three grain classes, runs the engine on them through MixCase and
 * checks the sand columns it writes. GrainFile makes the text of the grain file, SetMixedSand puts
 * it into a case, and Sand turns a result line back into numbers for the tests to compare. Where a
 * test runs one case several times, the runs share its folder, so a later run starts from the
 * restart files an earlier one left and their order matters.
 */
#include "DurableFile.h"
#include "MixCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Mixed sand from a grain-class file: the result columns, the fractions of every block, the
// coarsening of an eroding bed and a continued run.
namespace {

// Has to match the number of nodes across the channel under test, since Sand finds its line with
// it.
constexpr int kNj = 11;
// The same numbers stand as text in GrainFile, in the same order; ExpectSoundFractions rebuilds
// the mean diameter from these, so a change must reach both places.
const double kDiameters[] = {0.001, 0.0025, 0.0075};

// A grain-class file of three classes on three sections across the channel, each section
// with its own fractions (the same set below the exchange layer).
std::string GrainFile(const std::vector<std::vector<double>>& fractions, double length,
                      double turn = 0.0)
{
    // The sections turn about the origin, by degrees: at 90 the point (975, 40) becomes (-40,
    // 975).
    const double angle = turn * std::acos(-1.0) / 180.0;
    auto point = [&](double x, double y) {
        return std::to_string(x * std::cos(angle) - y * std::sin(angle)) + ", "
               + std::to_string(x * std::sin(angle) + y * std::cos(angle));
    };
    std::string text = "3\r\n0.001, 0.0025, 0.0075\r\n3\r\n";
    // Sections lie at the start, middle and end of the length, so fractions needs at least three
    // entries.
    for (int k = 0; k < 3; ++k) {
        const double x = k * length / 2.0;
        text += "1, 1, " + point(x, 0.0) + ", " + point(x, 40.0) + ", 2\r\n";
        text += "0, 0.0, 40.0\r\n";
        // The numbers are raw weights that need not add up to 1; the first test expects 2, 2, 4 to
        // come back as 0.25, 0.25, 0.5.
        for (int set = 0; set < 2; ++set)
            for (double f : fractions[k])
                text += "0, " + std::to_string(f) + ", " + std::to_string(f) + "\r\n";
    }
    return text;
}

void SetMixedSand(const MixCase& c, const std::string& grains)
{
    c.setLine(2, "2");
    c.setLine(5, "3600.0");
    c.setLine(6, "5400.0");
    c.setLine(16, "2");
    c.write("grains.txt", grains);
    c.setAttached({"grains.txt"});
}

struct NodeSand {
    double dm;
    std::vector<double> fm;
};

NodeSand Sand(const ResultFile::Block& b, int i, int j)
{
    const std::vector<std::string> f = Fields(b.lines[2 + (i - 1) * kNj + (j - 1)]);
    NodeSand s{std::stod(f[7]), {}};
    for (std::size_t k = 8; k < f.size(); ++k)
        s.fm.push_back(std::stod(f[k]));
    return s;
}

// The printed mean diameter must equal the sum of diameter times fraction, within a millionth of
// itself. A failed ASSERT here leaves this helper but not the test that called it.
void ExpectSoundFractions(const ResultFile& result)
{
    for (const ResultFile::Block& b : result.blocks) {
        for (int i = 1; i <= 40; ++i) {
            for (int j = 1; j <= kNj; ++j) {
                const NodeSand s = Sand(b, i, j);
                ASSERT_EQ(s.fm.size(), 3u);
                double sum = 0.0, dm = 0.0;
                for (int k = 0; k < 3; ++k) {
                    EXPECT_GE(s.fm[k], 0.0);
                    sum += s.fm[k];
                    dm += kDiameters[k] * s.fm[k];
                }
                EXPECT_NEAR(sum, 1.0, 1e-6) << b.time << ": " << i << " " << j;
                EXPECT_NEAR(s.dm, dm, 1e-6 * s.dm) << b.time << ": " << i << " " << j;
            }
        }
    }
}

TEST(MixsolveMixedSand, FractionsFromTheGrainFileStaySoundAndErosionCoarsens)
{
    const std::vector<std::vector<double>> fractions(3, {2.0, 2.0, 4.0});
    MixCase c;
    SetMixedSand(c, GrainFile(fractions, 975.0));
    c.setLine(20, "0.0");
    ASSERT_EQ(c.run(), 0) << c.read("Solver.log");
    const ResultFile result = c.result();
    const ResultFile::Block& first = result.blocks.front();
    const std::string caption = first.lines[1];
    const std::string tail = "           Fm 1,           Fm 2,           Fm 3,";
    ASSERT_GE(caption.size(), tail.size());
    EXPECT_EQ(caption.substr(caption.size() - tail.size()), tail);
    EXPECT_EQ(Fields(first.lines[2]).size(), 11u);
    // Weights 2, 2, 4 of 8 give 0.25, 0.25 and 0.5, and the mean is 0.00025 + 0.000625 + 0.00375 =
    // 0.004625.
    for (int i = 1; i <= 40; ++i) {
        for (int j = 1; j <= kNj; ++j) {
            const NodeSand s = Sand(first, i, j);
            EXPECT_NEAR(s.fm[0], 0.25, 1e-7);
            EXPECT_NEAR(s.fm[1], 0.25, 1e-7);
            EXPECT_NEAR(s.fm[2], 0.5, 1e-7);
            EXPECT_NEAR(s.dm, 0.004625, 1e-9);
        }
    }
    ExpectSoundFractions(result);
    const ResultFile::Block& last = result.blocks.back();
    // Rows 2 and 3 lie just below the inlet; at mid-channel their mean diameter must have grown by
    // more than 1 percent.
    for (int i = 2; i <= 3; ++i)
        EXPECT_GT(Sand(last, i, 6).dm, 0.004625 * 1.01) << i;
}

TEST(MixsolveMixedSand, TurnedGridsTakeTheSameSandFromTheirSections)
{
    const std::vector<std::vector<double>> fractions = {
        {2.0, 2.0, 4.0}, {1.0, 3.0, 1.0}, {4.0, 1.0, 1.0}};
    // The end time of 0 leaves the sand as it was read from the sections. EXPECT is used because
    // ASSERT cannot return from a lambda that yields a value.
    auto firstBlock = [&](double turn) {
        ChannelSpec spec;
        spec.turn = turn;
        MixCase c(spec);
        SetMixedSand(c, GrainFile(fractions, 975.0, turn));
        c.setLine(6, "0.0");
        EXPECT_EQ(c.run(), 0) << turn << c.read("Solver.log");
        return c.result().blocks.front();
    };
    const ResultFile::Block original = firstBlock(0.0);
    // Guards the comparison below: if the ends of the reach had equal sand, a grid that picked the
    // wrong section could still pass.
    EXPECT_NE(Sand(original, 1, 6).fm[0], Sand(original, 40, 6).fm[0]);
    for (const double turn : {90.0, 180.0}) {
        const ResultFile::Block turned = firstBlock(turn);
        for (int i = 1; i <= 40; ++i) {
            for (int j = 1; j <= kNj; ++j) {
                const NodeSand a = Sand(original, i, j), b = Sand(turned, i, j);
                EXPECT_NEAR(b.dm, a.dm, 1e-6) << turn << ": " << i << " " << j;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(b.fm[k], a.fm[k], 1e-6) << turn << ": " << i << " " << j;
            }
        }
    }
}

TEST(MixsolveMixedSand, ContinuedRunFollowsTheUninterruptedOne)
{
    const std::vector<std::vector<double>> fractions(3, {2.0, 2.0, 4.0});
    MixCase whole;
    SetMixedSand(whole, GrainFile(fractions, 975.0));
    ASSERT_EQ(whole.run(), 0);
    MixCase part;
    SetMixedSand(part, GrainFile(fractions, 975.0));
    part.setLine(6, "4800.0");
    ASSERT_EQ(part.run(), 0);
    part.setLine(3, "2");
    part.setLine(4, "4800.0");
    part.setLine(5, "4800.0");
    part.setLine(6, "5400.0");
    ASSERT_EQ(part.run(), 0) << part.read("Solver.log");
    const ResultFile::Block a = whole.result().blocks.back();
    const ResultFile::Block b = part.result().blocks.back();
    ASSERT_EQ(a.time, b.time);
    for (int i = 1; i <= 40; ++i) {
        for (int j = 1; j <= kNj; ++j) {
            EXPECT_NEAR(NodeValue(b, kNj, i, j, 5), NodeValue(a, kNj, i, j, 5), 1e-4);
            const NodeSand sa = Sand(a, i, j), sb = Sand(b, i, j);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(sb.fm[k], sa.fm[k], 1e-4) << i << " " << j;
        }
    }
}

// A restart pair torn by a failed second rename (or a kill between the renames): the
// continued run refuses it naming both files; the whole set continues.
TEST(MixsolveMixedSand, TornRestartPairIsRefusedNamingBothFiles)
{
    const std::vector<std::vector<double>> fractions(3, {2.0, 2.0, 4.0});
    MixCase c;
    SetMixedSand(c, GrainFile(fractions, 975.0));
    c.setLine(6, "4800.0");
    ASSERT_EQ(c.run(), 0);
    const std::string flow = c.read("Flow.prn");
    const std::string sediment = c.read("Sediment.prn");
    c.setLine(3, "2");
    c.setLine(4, "4800.0");
    c.setLine(5, "4800.0");
    c.setLine(6, "5400.0");
    // The plan stays in force until it is replaced. The status is checked with EXPECT so that the
    // reset is reached even on a mismatch and the fault cannot leak into later runs.
    veks::files::SetFaultPlan({-1, 1, -1});
    EXPECT_EQ(c.run(), 3);
    veks::files::SetFaultPlan({});
    // Flow.prn is already the new one while Sediment.prn is still from 4800, which is the mismatch
    // the next run must refuse with status 1.
    EXPECT_NE(c.read("Flow.prn"), flow);
    EXPECT_EQ(c.read("Sediment.prn"), sediment);
    std::string console;
    EXPECT_EQ(c.run(&console), 1);
    EXPECT_NE(console.find((c.dir() / "Flow.prn").string()), std::string::npos) << console;
    EXPECT_NE(console.find((c.dir() / "Sediment.prn").string()), std::string::npos) << console;
    // Putting the old flow file back makes both files date from 4800 again.
    c.write("Flow.prn", flow);
    EXPECT_EQ(c.run(&console), 0) << console;
}

}  // namespace

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A thin exchange layer with a starved inlet: every eroding node changes by more than the
// layer in the first passes.
void SetThinLayer(const MixCase& c)
{
    SetMixedSand(c, GrainFile(std::vector<std::vector<double>>(3, {2.0, 2.0, 4.0}), 975.0));
    c.setLine(5, "0.0");
    c.setLine(6, "1.0");
    c.setLine(20, "0.0");
    c.setLine(22, "0.000001");
}

TEST(MixsolveMixedSand, ChangeBeyondTheExchangeLayerIsReportedAndBookedInParts)
{
    MixCase c;
    SetThinLayer(c);
    std::string console;
    ASSERT_EQ(c.run(&console), 0) << c.read("Solver.log");
    EXPECT_NE(console.find("Dzb is greater than Em."), std::string::npos) << console;
    EXPECT_NE(console.find(" I="), std::string::npos);
    EXPECT_NE(console.find("J="), std::string::npos);
    ExpectSoundFractions(c.result());
}

TEST(MixsolveMixedSand, ChangeBeyondTheExchangeLayerWaitsForTheOperatorAtATerminal)
{
    MixCase c;
    SetThinLayer(c);
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    int prompt[2];
    ASSERT_EQ(::pipe(prompt), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reads from the terminal side and sends its errors into the pipe. It leaves by
    // _exit, so no destructors or exit handlers of the copied test process run in it.
    if (child == 0) {
        ::dup2(slave, STDIN_FILENO);
        ::dup2(prompt[1], STDERR_FILENO);
        ::close(master);
        ::close(slave);
        ::close(prompt[0]);
        std::string console;
        ::_exit(c.run(&console));
    }
    ::close(slave);
    ::close(prompt[1]);
    std::string seen;
    char buffer[256];
    // Reading goes on until the prompt has arrived, in however many pieces. As the parent has
    // closed its own write end, a child that exits without prompting gives a read of 0 and fails
    // the test instead of hanging it.
    while (seen.find("Enter") == std::string::npos) {
        const ssize_t n = ::read(prompt[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0) << seen;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    ::usleep(200000);
    int status = 0;
    // With WNOHANG a result of 0 means the child is still running, here a fifth of a second after
    // the prompt.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the run did not wait";
    ASSERT_EQ(::write(master, "\n", 1), 1);
    ::close(master);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(prompt[0]);
}

}  // namespace
