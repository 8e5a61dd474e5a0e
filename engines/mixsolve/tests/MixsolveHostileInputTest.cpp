#include "MixCase.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Hostile input files, each the smallest that broke a reader: the run stops with status 1 and
// a message naming the file, or runs within its bounds.
namespace {

ChannelSpec SmallChannel()
{
    ChannelSpec spec;
    spec.ni = 8;
    spec.nj = 5;
    return spec;
}

// A grain-class file of the given number of classes on two sections, equal fractions.
std::string Grains(int classes)
{
    std::string diameters, fractions;
    for (int k = 1; k <= classes; ++k) {
        diameters += std::to_string(0.001 * k) + (k < classes ? ", " : "");
        fractions += "0, 1.0, 1.0\r\n";
    }
    std::string text = std::to_string(classes) + "\r\n" + diameters + "\r\n2\r\n";
    for (int s = 0; s < 2; ++s) {
        const std::string x = std::to_string(500.0 * s);
        text += "1, 1, " + x + ", 0.0, " + x + ", 40.0, 2\r\n0, 0.0, 40.0\r\n";
        text += fractions + fractions;
    }
    return text;
}

void SetMixedSand(const MixCase& c, const std::string& grains)
{
    c.setLine(2, "2");
    c.setLine(16, "2");
    c.write("grains.txt", grains);
    c.setAttached({"grains.txt"});
}

// A mixed-sand run to 600 s that leaves its restart files, set to continue from them.
void Continued(const MixCase& c)
{
    SetMixedSand(c, Grains(2));
    c.setLine(6, "600.0");
    ASSERT_EQ(c.run(), 0) << c.read("Solver.log");
    c.setLine(3, "2");
    c.setLine(4, "600.0");
    c.setLine(5, "600.0");
    c.setLine(6, "600.0");
}

struct HostileInput {
    const char* name;
    std::function<void(const MixCase&)> damage;
    const char* file;    // the file the message names
    const char* reason;  // a part of the message
    ChannelSpec channel = SmallChannel();
};

const HostileInput kInputs[] = {
    {"MoreLayersInUseThanTheCaseHolds",
     [](const MixCase& c) {
         Continued(c);
         c.write("Sediment.prn", WithLine(c.read("Sediment.prn"), 2, "6.0"));
     },
     "Sediment.prn", "a layer count of the restart"},
    {"LayerCountPastAnyInteger",
     [](const MixCase& c) {
         Continued(c);
         c.write("Sediment.prn", WithLine(c.read("Sediment.prn"), 2, "1e300"));
     },
     "Sediment.prn", "a layer count of the restart"},
    {"NegativeFirstBedRow",
     [](const MixCase& c) {
         Continued(c);
         c.write("Flow.prn", WithLine(c.read("Flow.prn"), 30, "-1000"));
     },
     "Flow.prn", "the first bed row"},
    {"FirstBedRowPastTheGrid",
     [](const MixCase& c) {
         Continued(c);
         c.write("Flow.prn", WithLine(c.read("Flow.prn"), 30, "10"));
     },
     "Flow.prn", "the first bed row"},
    {"ClockThatTheStepCannotMove",
     [](const MixCase& c) {
         c.setLine(4, "1e17");
         c.setLine(5, "1e17");
         c.setLine(6, "1e17");
     },
     "Case.dat", "too small to move the clock"},
    {"NodeFlagPastAnyInteger",
     [](const MixCase& c) {
         // The first node line; its flag is its last field, 15 characters and a comma.
         std::string grid = c.read("calcdata.txt");
         std::size_t end = grid.find("\r\n");
         end = grid.find("\r\n", grid.find("\r\n", end + 2) + 2);
         grid.replace(end - 16, 15, "          1e300");
         c.write("calcdata.txt", grid);
     },
     "calcdata.txt", "a node flag"},
    {"DepositLayersPastTheStore",
     [](const MixCase& c) {
         SetMixedSand(c, Grains(100));
         c.setLine(23, "1000");
     },
     "Case.dat", "the deposit layers of this grid", ChannelSpec()},
    {"ClassCountTheGrainFileDoesNotHold",
     [](const MixCase& c) {
         SetMixedSand(c, "100\r\n");
         c.setLine(23, "1000");
     },
     "grains.txt", "end of file"},
};

class HostileMixInput : public testing::TestWithParam<HostileInput> {};

TEST_P(HostileMixInput, StopsWithAMessageNamingTheFile)
{
    const HostileInput& h = GetParam();
    MixCase c(h.channel);
    h.damage(c);
    EXPECT_EQ(c.run(), 1);
    const std::string log = c.read("Solver.log");
    const std::size_t at = log.find(h.reason);
    ASSERT_NE(at, std::string::npos) << log;
    const std::size_t lineStart = log.rfind('\n', at) + 1;
    EXPECT_NE(log.substr(lineStart, at - lineStart).find(c.path(h.file)), std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileMixInput, testing::ValuesIn(kInputs),
    [](const testing::TestParamInfo<HostileInput>& info) { return std::string(info.param.name); });

// An exchange layer of 1e-300 m makes every bed change far larger than the layer: the change
// is booked in at most NL + 1 parts, and the run ends.
TEST(HostileMixInput, VanishingExchangeLayerEndsTheRun)
{
    MixCase c(SmallChannel());
    SetMixedSand(c, Grains(2));
    c.setLine(6, "60.0");
    c.setLine(20, "0.0");
    c.setLine(22, "1e-300");
    std::string console;
    const int status = c.run(&console);
    EXPECT_TRUE(status == 0 || status == 2) << status << c.read("Solver.log");
    EXPECT_NE(console.find("Dzb is greater than Em."), std::string::npos);
}

}  // namespace
