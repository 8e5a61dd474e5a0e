#include "FreeFormat.h"
#include "Rounding.h"

#include <gtest/gtest.h>

using namespace veks::engines;

namespace {

struct RoundCase {
    double v;
    long long away, even, trunc;
};

class RoundingModes : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundingModes, MatchTheirRule)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(NearestAway(c.v), c.away) << c.v;
    EXPECT_EQ(NearestEven(c.v), c.even) << c.v;
    EXPECT_EQ(TruncateToward0(c.v), c.trunc) << c.v;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundingModes,
                         ::testing::Values(RoundCase{2.5, 3, 2, 2}, RoundCase{3.5, 4, 4, 3},
                                           RoundCase{-2.5, -3, -2, -2},
                                           RoundCase{2.4999, 2, 2, 2},
                                           RoundCase{-2.9, -3, -3, -2},
                                           RoundCase{1285.714, 1286, 1286, 1285}));

TEST(SingleLiteral, WidensToTheFloatValue)
{
    EXPECT_EQ(F32(9.8f), 9.800000190734863);
    EXPECT_EQ(F32(2.0f / 3.0f), 0.6666666865348816);
    EXPECT_EQ(ThroughSingle(0.1), 0.10000000149011612);
}

TEST(FreeFormat, RealsReadBackExactlyAndKeepAPoint)
{
    EXPECT_EQ(FreeReal(900.0), "900.0");
    EXPECT_EQ(FreeReal(-1.0), "-1.0");
    EXPECT_EQ(FreeReal(0.12346), "0.12346");
    EXPECT_EQ(std::stod(FreeReal(0.1 + 0.2)), 0.1 + 0.2);
    EXPECT_EQ(FreeLine("dt=").real(0.5).integer(7200).str(), "dt= 0.5 7200");
}

}  // namespace
