/*
 * Checks the angle helpers in pixel coordinates, where y grows downward. AngleOfVector measures
 * from plus x through down and so runs clockwise on screen, AngleBetween takes the angle at its
 * first point, and TurnSense gives only the sign of a turn.
 */
#include "ScreenAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

struct AngleCase {
    const char* name;
    TExtPoint p;
    long double angle;
};

class AngleOfVectorTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleOfVectorTable, ScreenDirectionFromPlusX)
{
    EXPECT_NEAR(double(AngleOfVector({0, 0}, GetParam().p)), double(GetParam().angle), 1e-12);
}

// Angles stay positive: up is 3 pi / 2, not minus pi / 2.
INSTANTIATE_TEST_SUITE_P(Directions, AngleOfVectorTable,
    ::testing::Values(AngleCase{"right", {5, 0}, 0}, AngleCase{"down", {0, 5}, pi / 2},
                      AngleCase{"up", {0, -5}, 3 * pi / 2}, AngleCase{"left", {-5, 0}, pi},
                      AngleCase{"upRight", {5, -5}, 7 * pi / 4},
                      AngleCase{"downLeft", {-5, 5}, 3 * pi / 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AngleBetween, RightAngleStraightAngleAndRoundedEqualDirections)
{
    EXPECT_NEAR(double(AngleBetween({0, 0}, {1, 0}, {0, 1})), double(pi / 2), 1e-12);
    EXPECT_NEAR(double(AngleBetween({0, 0}, {1, 0}, {-1, 0})), double(pi), 1e-12);
    // Nearly equal directions can round the cosine past 1: the angle is 0, not undefined.
    for (int k = 1; k < 200; ++k) {
        const TExtPoint a{1.0L * k, 0.3L * k}, b{2.0L * k, 0.6L * k + 1e-13L};
        const long double t = AngleBetween({0, 0}, a, b);
        EXPECT_FALSE(std::isnan(double(t)));
        EXPECT_NEAR(double(t), 0.0, 1e-6);
    }
}

TEST(TurnSense, SignOfTheTurn)
{
    // The cross product of the two legs is 10 x 10 - 0 x 10 = 100, so this clockwise turn on
    // screen is positive; points on one line give 0.
    EXPECT_EQ(TurnSense({0, 0}, {10, 0}, {10, 10}), 1);
    EXPECT_EQ(TurnSense({0, 0}, {10, 0}, {10, -10}), -1);
    EXPECT_EQ(TurnSense({0, 0}, {10, 0}, {20, 0}), 0);
}

} // namespace
