#pragma once

#include <ostream>
#include <vector>

// Channel shapes of the engines' flow tests, in plan: node lines along the river at uneven
// spacings, and a 90 degree bend between two straight reaches.

namespace veks::engines::test {

// Distance along the river of every node line, from the spacings between them (from 0).
std::vector<double> Stations(const std::vector<double>& spacing);

// 40 spacings of 10 m with one of 3.93 m in the middle.
std::vector<double> SpacingJump();

// 40 spacings from 5 m, 10 % longer per cell over the upper half, 10 % shorter over the lower.
std::vector<double> GradedSpacing();

// A straight reach: distance s along x, offset n along y.
void PlaceStraight(double s, double n, double& x, double& y);

// A spacing of the node lines along a straight reach, named for the test's name.
struct SpacingCase {
    const char* name;
    std::vector<double> spacing;
    friend void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }
};

// The jump and the graded spacing.
std::vector<SpacingCase> SpacingCases();

// A 90 degree left bend of 50 m centre-line radius between straight reaches of 100 m: the
// upper reach along x from the origin, the lower one along y.
struct BendGeometry {
    static constexpr double kRadius = 50.0;
    static constexpr double kStraight = 100.0;

    // Length of the centre line [m].
    static double Length();
    // Stations of the node lines: 10 m apart along the straight reaches and 3.93 m apart round
    // the bend, or refine times as many.
    static std::vector<double> Stations(int refine);
    // The point at distance s along the centre line and offset n to the left of it.
    static void Place(double s, double n, double& x, double& y);
};

}  // namespace veks::engines::test
