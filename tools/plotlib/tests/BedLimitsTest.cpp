/*
 * Checks how vertical limits taken from a bed line are widened by cover() to hold one more level.
 * Each case takes the same bed level, closes the line with endLine() and only then calls cover(),
 * so both limits can be compared with fixed numbers.
 */
#include "BedLimits.h"

#include <gtest/gtest.h>

namespace {

using veks::plot::BedLimits;

struct CoverCase {
    const char* name;
    float level;   // [m]
    float margin;  // [m]
    float lower;   // expected [m]
    float upper;   // expected [m]
};

class BedLimitsCover : public ::testing::TestWithParam<CoverCase> {};

// A flat bed at -1.47 m gives -1.50 .. -1.17 with a margin of 0.30 m, -1.47 .. -1.47 without.
TEST_P(BedLimitsCover, WidensOnlyForLevelsOutside)
{
    const CoverCase& c = GetParam();
    BedLimits limits;
    limits.take(-1.47f, c.margin);
    limits.endLine();
    limits.cover(c.level, c.margin);
    EXPECT_FLOAT_EQ(limits.lower, c.lower);
    EXPECT_FLOAT_EQ(limits.upper, c.upper);
    // The level must stay inside whatever the rounding: -2.1249 rounded to the nearest hundredth
    // would be -2.12 and leave it outside, so -2.13 is expected.
    EXPECT_LE(limits.lower, c.level);
    EXPECT_GE(limits.upper, c.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, BedLimitsCover, ::testing::Values(
    CoverCase{"InsideKeepsTheLimits", -1.2f, 0.3f, -1.5f, -1.17f},
    CoverCase{"AtTheUpperLimit", -1.17f, 0.3f, -1.5f, -1.17f},
    CoverCase{"WaterAboveTakesTheMargin", -0.47f, 0.3f, -1.5f, -0.17f},
    CoverCase{"BedBelowTakesATenth", -2.47f, 0.3f, -2.5f, -1.17f},
    CoverCase{"NoMarginRoundsOutward", 0.1249f, 0.0f, -1.47f, 0.13f},
    CoverCase{"NoMarginBelowRoundsOutward", -2.1249f, 0.0f, -2.13f, -1.47f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
