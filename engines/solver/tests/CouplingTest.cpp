#include "BoundaryConditions.h"
#include "Continuity.h"
#include "Curvature.h"
#include "DepthMeans.h"
#include "EddyViscosity.h"
#include "GridMetrics.h"
#include "Momentum.h"
#include "PhysicsTestGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using veks::solver::test::Channel;

namespace {

enum class Coupling { ForwardBackward, Old };

// The flow step with the surface slope of the momentum equations taken from the current
// level, as the engine once coupled them. The momentum routines read the new level from
// h_new alone, so while they run it holds the current one.
void OldCouplingStep(Channel& ch)
{
    namespace physics = veks::solver::physics;
    veks::solver::SolverState& s = ch.s;
    const veks::solver::SolverParams& p = ch.p;
    s.it += 1;
    s.time = p.dt * s.it;
    physics::ApplyBoundaryConditions(s, p, ch.hq, ch.io);
    physics::SolveContinuity(s, p);
    physics::ComputeDepthMeans(s);
    physics::ComputeStreamlineCurvature(s, p);
    physics::ComputeEddyViscosity(s, p, ch.io);
    const veks::solver::Field next = s.h_new;
    s.h_new = s.h;
    physics::SolveMomentumXi(s, p);
    physics::SolveMomentumEta(s, p);
    s.h_new = next;
    physics::AdvanceTimeLevel(s, p, ch.io);
    veks::solver::ComputeContravariantVelocity(s);
}

void Step(Channel& ch, Coupling coupling)
{
    if (coupling == Coupling::Old)
        OldCouplingStep(ch);
    else
        ch.step();
}

// Node coordinates of the sample project's grid.
struct GridNodes {
    int mx = 0, ny = 0;
    std::vector<double> x, y;  // node (i, j) at (i - 1) + mx (j - 1)
};

GridNodes SampleGrid()
{
    std::ifstream in(std::string(VEKS_SOURCE_DIR) + "/data/sample/Sample.file/calcdata.txt");
    GridNodes g;
    char comma;
    std::string line;
    std::getline(in, line);
    std::istringstream(line) >> g.mx >> comma >> g.ny;
    std::getline(in, line);  // captions
    g.x.resize(static_cast<std::size_t>(g.mx * g.ny));
    g.y.resize(g.x.size());
    while (std::getline(in, line)) {
        std::istringstream row(line);
        int i = 0, j = 0;
        double x = 0.0, y = 0.0;
        if (row >> i >> comma >> j >> comma >> x >> comma >> y) {
            g.x[static_cast<std::size_t>(i - 1 + g.mx * (j - 1))] = x;
            g.y[static_cast<std::size_t>(i - 1 + g.mx * (j - 1))] = y;
        }
    }
    return g;
}

constexpr double kDepth = 1.5;   // [m]
constexpr double kSlope = 1e-4;  // bed slope
constexpr double kN = 0.03;

// A deep, slow flow of uniform depth over a bed that is level across and falls along the
// centre line; the outlet held at that depth. The straight channel is 9 m wide on 1.5 m
// lateral spacing; the sample's grid is the curved one of the bundled project.
std::unique_ptr<Channel> DeepFlow(bool sampleGrid, double dt)
{
    const GridNodes g = sampleGrid ? SampleGrid() : GridNodes{};
    auto ch = sampleGrid ? std::make_unique<Channel>(g.mx, g.ny, 20.0, 3.7, kSlope, kN)
                         : std::make_unique<Channel>(41, 7, 10.0, 1.5, kSlope, kN);
    auto& s = ch->s;
    if (sampleGrid) {
        ch->reshape(
            [&](int i, int j, double& x, double& y) {
                x = g.x[static_cast<std::size_t>(i - 1 + g.mx * (j - 1))];
                y = g.y[static_cast<std::size_t>(i - 1 + g.mx * (j - 1))];
            },
            [](double, double) { return 0.0; });
        const int jc = s.ny / 2;
        for (int i = 1; i <= s.mx; ++i) {
            double along = 0.0;
            for (int k = 1; k < i; ++k)
                along += std::hypot(s.x[s.node(k + 1, jc)] - s.x[s.node(k, jc)],
                                    s.y[s.node(k + 1, jc)] - s.y[s.node(k, jc)]);
            for (int j = 1; j <= s.ny; ++j)
                s.z[s.node(i, j)] = 10.0 - kSlope * along;
        }
        ch->cellBed();
    }
    ch->p.dt = dt;
    double width = 0.0;
    for (int j = 1; j <= s.ny - 1; ++j)
        width += std::hypot(s.x[s.node(s.mx, j + 1)] - s.x[s.node(s.mx, j)],
                            s.y[s.node(s.mx, j + 1)] - s.y[s.node(s.mx, j)]);
    const double q = std::pow(kDepth, 5.0 / 3.0) * std::sqrt(kSlope) / kN;
    ch->constantHydrograph(s.zb[s.cell(s.mx - 1, 1)] + kDepth, q * width);
    ch->uniform(kDepth, q);
    return ch;
}

// Adds amplitude times a sloshing mode across the channel (one sign on the right half, the
// other on the left) to the depth of the interior cells.
void Disturb(Channel& ch, double amplitude)
{
    const int cells = ch.s.ny - 1;
    for (int j = 1; j <= cells; ++j) {
        const double mode = std::cos(M_PI * (j - 0.5) / cells);
        for (int i = 2; i <= ch.s.mx - 2; ++i) {
            const std::size_t c = ch.s.cell(i, j);
            ch.s.h[c] += amplitude * mode;
            ch.s.h_new[c] = ch.s.h[c];
        }
    }
}

// Largest level difference of the interior cells between two runs [m].
double LargestDifference(const Channel& a, const Channel& b)
{
    double largest = 0.0;
    for (int j = 1; j <= a.s.ny - 1; ++j)
        for (int i = 2; i <= a.s.mx - 2; ++i)
            largest = std::max(largest,
                               std::fabs(a.s.h[a.s.cell(i, j)] - b.s.h[b.s.cell(i, j)]));
    return largest;
}

// Growth of a 1e-10 m lateral disturbance over the given time: the level difference to an
// undisturbed twin run, over the initial amplitude.
double Growth(bool sampleGrid, double dt, Coupling coupling, double seconds)
{
    const double amplitude = 1e-10;
    auto calm = DeepFlow(sampleGrid, dt);
    auto disturbed = DeepFlow(sampleGrid, dt);
    Disturb(*disturbed, amplitude);
    const int steps = static_cast<int>(seconds / dt + 0.5);
    for (int k = 0; k < steps; ++k) {
        Step(*calm, coupling);
        Step(*disturbed, coupling);
    }
    if (calm->s.ierr != 0 || disturbed->s.ierr != 0)  // grown beyond what the run bears
        return std::numeric_limits<double>::infinity();
    return LargestDifference(*calm, *disturbed) / amplitude;
}

struct WaveCase {
    const char* name;
    bool sampleGrid;
    double courant;       // sqrt(g h) dt / dy
    bool oldGrows;        // at 0.1 friction and advection still held the old coupling
};

class LateralWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(LateralWave, DisturbanceDecaysWithTheNewLevelAndGrewWithTheOld)
{
    const WaveCase c = GetParam();
    const double dy = c.sampleGrid ? 3.714 : 1.5;  // lateral spacing [m]
    const double dt = c.courant * dy / std::sqrt(9.8 * kDepth);
    const double seconds = 600.0;
    const double now = Growth(c.sampleGrid, dt, Coupling::ForwardBackward, seconds);
    const double before = Growth(c.sampleGrid, dt, Coupling::Old, seconds);
    // Ten minutes: the new coupling damps the disturbance at every Courant number; the old
    // one lets it grow from 0.15 on (by many orders of magnitude from 0.2 on).
    std::printf("%-12s Courant %.3f  growth %.3g, old coupling %.3g\n", c.name, c.courant, now,
                before);
    EXPECT_LT(now, 0.2) << "old coupling " << before;
    if (c.oldGrows) {
        EXPECT_GT(before, 1.0) << "now " << now;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Couplings, LateralWave,
    ::testing::Values(WaveCase{"Straight010", false, 0.1, false},
                      WaveCase{"Straight015", false, 0.15, true},
                      WaveCase{"Straight020", false, 0.2, true},
                      WaveCase{"Straight026", false, 0.256, true},
                      WaveCase{"Straight030", false, 0.3, true},
                      WaveCase{"Sample010", true, 0.1, false},
                      WaveCase{"Sample015", true, 0.15, true},
                      WaveCase{"Sample020", true, 0.2, true},
                      WaveCase{"Sample030", true, 0.3, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The straight prismatic channel 9 m wide on 1.5 m lateral spacing, 600 m long, slope
// 1/1000, n = 0.03, 9.49 m3/s (normal depth 1.0 m) under an outlet held 1.5 m deep: an M1
// backwater 1.3 to 1.5 m deep, at dt 0.1 s (lateral Courant number 0.25), with 1 mm sand.
struct Backwater : Channel {
    static constexpr double kQ = 9.0 * 1.0540925533894598;  // q = h^(5/3) sqrt(I) / n at 1 m

    Backwater() : Channel(61, 7, 10.0, 1.5, 0.001, 0.03)
    {
        p.dt = 0.1;
        p.iform = 1;
        constantHydrograph(s.zb[s.cell(60, 1)] + 1.5, kQ);
        uniform(1.5, kQ / 9.0);
        run(18000);  // half an hour of flow alone: the profile settles
    }
    // Water level of cell (i, j) [m].
    double level(int i, int j) const { return s.zb[s.cell(i, j)] + s.h[s.cell(i, j)]; }
    // Level along the centre line, the mean of the two middle cell rows [m].
    double centre(int i) const { return 0.5 * (level(i, 3) + level(i, 4)); }
};

// The M1 profile of a wide channel by the gradually-varied-flow equation
//   dh/dx = (S0 - n^2 q^2 / h^(10/3)) / (1 - q^2 / (g h^3)),
// integrated upstream from the outlet depth by Runge-Kutta in 0.1 m steps; depth at the
// distance upstream of the start [m].
double GvfDepth(double hOutlet, double q, double distance)
{
    auto slope = [&](double h) {
        const double sf = 0.03 * 0.03 * q * q / std::pow(h, 10.0 / 3.0);
        return (0.001 - sf) / (1.0 - q * q / (9.8 * h * h * h));
    };
    double h = hOutlet;
    const int steps = static_cast<int>(distance / 0.1 + 0.5);
    const double dx = -distance / steps;
    for (int k = 0; k < steps; ++k) {
        const double k1 = slope(h), k2 = slope(h + 0.5 * dx * k1);
        const double k3 = slope(h + 0.5 * dx * k2), k4 = slope(h + dx * k3);
        h += dx * (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
    }
    return h;
}

}  // namespace

TEST(Backwater, FlowFollowsTheGraduallyVariedProfile)
{
    Backwater ch;
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    // Cell centres upstream of the held outlet column 60: 5 mm, the first-order scheme on
    // 10 m cells; the inflow column and the one after it are left out.
    for (int i = 3; i <= 58; ++i) {
        const double h = GvfDepth(1.5, Backwater::kQ / 9.0, (60 - i) * 10.0);
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(ch.s.h[ch.s.cell(i, j)], h, 0.005) << i << "," << j;
    }
}

TEST(Backwater, BedHourKeepsTheSurfaceSmoothAndDepositsEverywhere)
{
    Backwater ch;
    ch.p.ibed = 1;
    ch.p.n_bed0 = ch.s.it + 1;
    ch.run(36000, true);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    const int mx = ch.s.mx;
    for (int i = 2; i <= mx - 2; ++i) {
        // The surface falls towards the outlet, without wiggles, and stays level across.
        if (i < mx - 2) {
            EXPECT_LT(ch.centre(i + 1), ch.centre(i)) << i;
        }
        // The inflow column's level follows the surface, so column 2 is as smooth as the rest.
        if (i < mx - 2) {
            EXPECT_LT(std::fabs(ch.centre(i + 1) - 2.0 * ch.centre(i) + ch.centre(i - 1)), 5e-4)
                << i;
        }
        double lo = ch.level(i, 1), hi = lo;
        for (int j = 2; j <= 6; ++j) {
            lo = std::min(lo, ch.level(i, j));
            hi = std::max(hi, ch.level(i, j));
        }
        EXPECT_LT(hi - lo, 1e-3) << "column " << i;
    }
    // The decelerating flow deposits in every updated cell, with no false bar across.
    for (int i = 2; i <= mx - 3; ++i)
        for (int j = 1; j <= 6; ++j)
            EXPECT_GT(ch.s.zb[ch.s.cell(i, j)] - ch.s.zb0[ch.s.cell(i, j)], 0.0) << i << "," << j;
}
