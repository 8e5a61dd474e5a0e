#include "EngineThreads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LoadCase {
    const char* name;
    int procs;
    std::string loadavg;
    int idle;
};

class IdleCoresTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(IdleCoresTable, LeaveTheCoresThatTheLoadTakes)
{
    EXPECT_EQ(veks::engines::IdleCores(GetParam().procs, GetParam().loadavg), GetParam().idle);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, IdleCoresTable,
    ::testing::Values(LoadCase{"Idle", 15, "0.00 0.01 0.05 1/180 4242\n", 15},
                      LoadCase{"HalfBusy", 8, "3.60 2.00 1.00 4/300 77\n", 4},
                      LoadCase{"AlmostFull", 15, "14.34 17.25 14.27 8/263 3278\n", 1},
                      LoadCase{"Overloaded", 8, "20.00 20.00 20.00 21/300 77\n", 1},
                      LoadCase{"JustBusy", 15, "0.40 0.10 0.05 13/300 77\n", 3},
                      LoadCase{"BusyMinuteQuietNow", 15, "9.60 3.00 1.00 1/300 77\n", 5},
                      LoadCase{"NoRunningField", 15, "2.00 1.00 1.00\n", 13},
                      LoadCase{"RunningNotACount", 15, "0.00 0 0 x/300 1\n", 15},
                      LoadCase{"Empty", 8, "", 8}, LoadCase{"NotANumber", 8, "nan 1 1", 8},
                      LoadCase{"Text", 8, "load", 8}, LoadCase{"Negative", 8, "-3 1 1", 8},
                      LoadCase{"NoCores", 0, "0.5", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdleCores, TheMachinesOwnLoadLeavesAtLeastOneAndAtMostEveryCore)
{
    const int idle = veks::engines::IdleCores(4);
    EXPECT_GE(idle, 1);
    EXPECT_LE(idle, 4);
}

}  // namespace
