/*
 * Each test sets up a MixCase through numbered parameter lines, runs the solver in it and judges
 * the bed from one of two sources. Most read the result blocks written by the run, where Dzb and
 * the helpers built on it turn node values into bed changes and volumes. The others pass a
 * callback to the run and read the solver arrays directly, acting only at the end time when they
 * need the final state. SetBedChange gives the common bed run, and tests that need other values
 * set those lines again after it. The expected values come from formulas coded here, from mirror
 * or turned grids, or from a second run.
 */
#include "MixCase.h"

#include "MixState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

// Bed change of uniform sand over the whole field against independent estimates: the balance
// of an equilibrium supply, the erosion of a starved inlet against the transport formula,
// deposition and erosion under raised and lowered outlets, turned grids and rigid beds.
namespace {

// Nodes across the channel, passed to NodeValue to find a node in a block, so a grid read through
// it has to have this many rows. Row 6 is the centre line.
constexpr int kNj = 11;
constexpr double kSand = 0.002;

// The bed is held until 3600 s so that the flow can settle first, then moves until 5400 s. That
// leaves 1800 s of bed change, the duration used in the erosion estimate. qsRatio is the supplied
// over the equilibrium sediment discharge: 0 starves the inlet, 1 balances it, 2 doubles the
// supply.
void SetBedChange(const MixCase& c, double qsRatio)
{
    c.setLine(2, "2");
    c.setLine(5, "3600.0");
    c.setLine(6, "5400.0");
    c.setLine(12, "0.002");
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", qsRatio);
    c.setLine(20, text);
}

// Bed change since the start at a node, positive for deposition and negative for erosion.
double Dzb(const ResultFile::Block& b, int i, int j)
{
    return NodeValue(b, kNj, i, j, 6);
}

// Takes absolute values, so a raised node counts as much as a lowered one and the result has no
// sign.
double LargestChange(const ResultFile::Block& b, int i)
{
    double largest = 0.0;
    for (int j = 1; j <= kNj; ++j)
        largest = std::max(largest, std::fabs(Dzb(b, i, j)));
    return largest;
}

// Bulk volume of the bed lowering of node columns first..last [m3], nodes weighted by the
// area they stand for.
double ErodedVolume(const ResultFile::Block& b, const ChannelSpec& s, int first, int last)
{
    // Deposition is cut to zero by the min, so it does not offset erosion elsewhere. End sections
    // and bank rows stand for half a cell each way: a corner node lowered by 0.01 m adds 0.25 *
    // 0.01 * dx * dy, an inner one four times that.
    double volume = 0.0;
    for (int i = first; i <= last; ++i) {
        const double wi = (i == 1 || i == s.ni) ? 0.5 : 1.0;
        for (int j = 1; j <= kNj; ++j) {
            const double wj = (j == 1 || j == kNj) ? 0.5 : 1.0;
            volume -= std::min(Dzb(b, i, j), 0.0) * wi * wj * s.dx * s.dy;
        }
    }
    return volume;
}

// Bed load of the channel [m3/s] by Ashida and Michiue with Iwagaki's critical shear, from
// the mean depth and speed of the middle reach.
double ChannelBedLoad(const ResultFile::Block& b, const ChannelSpec& s)
{
    double h = 0.0, u = 0.0;
    int count = 0;
    // Inlet, outlet and bank rows are left out, so the means describe the nearly uniform flow: 21
    // sections of 9 rows, 189 nodes.
    for (int i = 10; i <= 30; ++i) {
        for (int j = 2; j <= kNj - 1; ++j) {
            h += NodeValue(b, kNj, i, j, 4);
            u += std::hypot(NodeValue(b, kNj, i, j, 2), NodeValue(b, kNj, i, j, 3));
            ++count;
        }
    }
    h /= count;
    u /= count;
    const double g = 9.81, rs = 1.65;
    // Manning's law solved for the friction velocity: with u = h^(2/3) * sqrt(I) / n, sqrt(g * h *
    // I) becomes u * n * sqrt(g) / h^(1/6), so no slope is needed.
    const double us = u * s.n * std::sqrt(g) / std::pow(h, 1.0 / 6.0);
    const double tau = us * us / (rs * g * kSand);
    const double dcm = kSand * 100.0;
    // This branch of the critical shear formula takes the diameter in cm and gives cm2/s2, hence
    // the factor 1e-4. For 0.2 cm it yields about 13.9 cm2/s2, or 0.00139 m2/s2. Another grain
    // size may need another branch.
    const double ucm2 = 134.6 * std::pow(dcm, 31.0 / 22.0) * 1e-4;
    // The hiding correction for a grain equal to the mean size. log10(19) squared is about 1.635,
    // so the factor is near 1.003 and hardly changes the critical value.
    const double uc2 = 1.64 * ucm2 / std::pow(std::log10(19.0), 2.0);
    const double tauc = uc2 / (rs * g * kSand);
    // Volume of grains per unit width, without pores. The formula applies only while tau is above
    // tauc, which the test's flow has to satisfy.
    const double qb = 17.0 * std::sqrt(rs * g * kSand * kSand * kSand) * std::pow(tau, 1.5)
                      * (1.0 - tauc / tau) * (1.0 - std::sqrt(uc2) / us);
    return qb * (kNj - 1) * s.dy;
}

TEST(MixsolveSediment, EquilibriumSupplyKeepsTheBed)
{
    MixCase c;
    SetBedChange(c, 1.0);
    ASSERT_EQ(c.run(), 0);
    const ResultFile result = c.result();
    // Makes sure that the last block is the end of the bed change and not an earlier output. The
    // sections next to both ends are left out of the check below.
    ASSERT_EQ(result.blocks.back().time, 5400.0);
    for (int i = 3; i <= 37; ++i)
        EXPECT_LE(LargestChange(result.blocks.back(), i), 0.002) << i;
}

// Uniform flow under an equilibrium supply over eight hours: the bed stays where it was from
// the inlet to the outlet, and mirror nodes across the channel change alike. The outlet level
// is the one of the flow's own normal depth, taken from a run of the flow alone.
TEST(MixsolveSediment, UniformFlowKeepsItsBedAndItsSymmetry)
{
    MixCase flow;
    const ChannelSpec& s = flow.spec();
    double depth = 0.0;
    ASSERT_EQ(flow.run(nullptr,
                       [&](veks::mixsolve::MixRun& r) {
                           // The callback is entered repeatedly during a run, and only the state
                           // at the end time counts.
                           if (r.p.TIME < r.p.TEND)
                               return;
                           // Starting again from zero keeps the sum right if the callback is
                           // entered more than once at the end time. Sections 5 to 15 are 11
                           // terms, each already divided by 11.
                           depth = 0.0;
                           for (int i = 5; i <= 15; ++i)
                               depth += r.a.H(i, r.JC) / 11.0;
                       }),
              0);
    ASSERT_NEAR(depth, flow.normalDepth(s.q), 0.03);

    MixCase c;
    SetBedChange(c, 1.0);
    // Replaces the end time of SetBedChange: 32400 - 3600 = 28800 s, the eight hours of bed
    // change.
    c.setLine(6, "32400.0");
    c.setLine(21, "2.0");
    // The initial bed falls from zero at the inlet by slope times length, so its height at the
    // outlet plus the measured depth is the level. The theoretical normal depth may differ by up
    // to 0.03 m, and that error would itself cause backwater and bed change.
    c.setHydrograph({{-s.slope * (s.ni - 1) * s.dx + depth, s.q}}, 0);
    double largest = 0.0, asymmetry = 0.0, uneven = 0.0;
    ASSERT_EQ(c.run(nullptr,
                    [&](veks::mixsolve::MixRun& r) {
                        if (r.p.TIME < r.p.TEND)
                            return;
                        const veks::mixsolve::MixArrays& a = r.a;
                        for (int i = 1; i <= r.NX - 1; ++i) {
                            uneven = std::max(uneven, std::fabs(a.H(i, r.JC) - depth));
                            for (int j = 1; j <= r.NY; ++j) {
                                const double dz = a.ZB(i, j) - a.ZBINI(i, j);
                                // Row j and row NY + 1 - j lie at equal distances from the two
                                // banks. The centre row maps to itself and adds nothing.
                                const int m = r.NY + 1 - j;
                                largest = std::max(largest, std::fabs(dz));
                                asymmetry = std::max(
                                    asymmetry, std::fabs(dz - (a.ZB(i, m) - a.ZBINI(i, m))));
                            }
                        }
                    }),
              0);
    EXPECT_LE(uneven, 0.005);
    EXPECT_LE(largest, 0.0005);
    EXPECT_LE(asymmetry, 0.0001);
}

TEST(MixsolveSediment, StarvedInletErodesWhatTheFlowCarriesAway)
{
    MixCase c;
    SetBedChange(c, 0.0);
    ASSERT_EQ(c.run(), 0);
    const ResultFile result = c.result();
    const ResultFile::Block& last = result.blocks.back();
    const ChannelSpec& s = c.spec();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_LT(Dzb(last, i, 6), 0.0) << i;
        // Compares neighbouring sections from 1 to 5: erosion has to fade strictly downstream from
        // the starved inlet.
        EXPECT_GT(LargestChange(last, i), LargestChange(last, i + 1)) << i;
    }
    // The lower half has not yet felt the missing supply, so the eroded volume can be summed over
    // the upper half alone.
    for (int i = s.ni / 2; i <= s.ni; ++i)
        EXPECT_LT(LargestChange(last, i), 0.001) << i;
    // The block at the moment the bed starts to move, so the transport is estimated from settled
    // flow over the initial bed. The time check guards the fixed index against a change of the
    // output interval.
    const ResultFile::Block& start = result.blocks[6];
    ASSERT_EQ(start.time, 3600.0);
    // Grain volume carried off in the 1800 s of bed change, divided by the solid share 0.6 to give
    // bulk volume, since ErodedVolume measures the bed with its pores. With no supply, all of it
    // has to come from the bed.
    const double expected = ChannelBedLoad(start, s) * 1800.0 / 0.6;
    EXPECT_GT(expected, 50.0);
    EXPECT_NEAR(ErodedVolume(last, s, 1, s.ni / 2), expected, 0.15 * expected);
}

TEST(MixsolveSediment, OversupplyAndOutletLevelsDepositAndErode)
{
    {
        MixCase c;
        SetBedChange(c, 2.0);
        ASSERT_EQ(c.run(), 0);
        const ResultFile result = c.result();
        const ResultFile::Block& last = result.blocks.back();
        for (int i = 2; i <= 4; ++i)
            for (int j = 2; j <= kNj - 1; ++j)
                EXPECT_GT(Dzb(last, i, j), 0.0) << i << " " << j;
    }
    // A raised outlet slows the flow and makes it drop sand, a lowered one speeds it up and
    // scours. Supply stays at equilibrium, so the outlet level alone drives the change.
    for (const double shift : {0.5, -0.25}) {
        MixCase c;
        SetBedChange(c, 1.0);
        c.setHydrograph({{c.normalLevel(c.spec().q) + shift, c.spec().q}}, 0);
        ASSERT_EQ(c.run(), 0);
        const ResultFile result = c.result();
        const ResultFile::Block& last = result.blocks.back();
        if (shift > 0.0) {
            for (int i = 27; i <= 39; ++i) {
                EXPECT_GT(Dzb(last, i, 6), 0.0) << i;
                for (int j = 1; j <= kNj; ++j)
                    EXPECT_GE(Dzb(last, i, j), 0.0) << i << " " << j;
            }
        } else {
            for (int i = 35; i <= 39; ++i)
                EXPECT_LT(Dzb(last, i, 6), 0.0) << i;
        }
    }
}

TEST(MixsolveSediment, TurnedGridsChangeTheBedAlike)
{
    // Returns the last block by value, since the case and its result end with the lambda. EXPECT
    // is used because an ASSERT cannot leave a function that returns a value.
    auto field = [](double turn) {
        ChannelSpec spec;
        spec.turn = turn;
        MixCase c(spec);
        SetBedChange(c, 0.0);
        EXPECT_EQ(c.run(), 0) << turn;
        return c.result().blocks.back();
    };
    const ResultFile::Block original = field(0.0);
    double largest = 0.0;
    for (int i = 1; i <= 40; ++i)
        largest = std::max(largest, LargestChange(original, i));
    // Bed change is a scalar, so the nodes compare directly by index without turning any
    // components back. The tolerance is 5 % of the largest change on the unturned grid.
    for (const double turn : {90.0, 180.0}) {
        const ResultFile::Block turned = field(turn);
        for (int i = 1; i <= 40; ++i)
            for (int j = 1; j <= kNj; ++j)
                EXPECT_NEAR(Dzb(turned, i, j), Dzb(original, i, j), 0.05 * largest)
                    << turn << ": " << i << " " << j;
    }
}

// A left-hand 90 degree bend of centre-line radius 60 m between straight reaches, its nodes
// 10 m apart on the straights and 9.42 m on the arc.
void PlaceInBend(const ChannelSpec& s, int i, int j, double& x, double& y)
{
    const int arcStart = 21;
    const int arcEnd = 31;
    const double radius = 60.0;
    const double arcStep = std::numbers::pi / 2.0 * radius / (arcEnd - arcStart);
    // Distance from the centre line, zero in the middle row. Positive offsets lie on the inner
    // side of the bend and shorten the radius.
    const double offset = (j - 1) * s.dy - 0.5 * (s.nj - 1) * s.dy;
    const double a = (arcStart - 1) * s.dx;
    // Clamping gives angle 0 on the upstream straight and a full 90 degrees on the downstream one,
    // so one formula covers all three reaches. The rest of the way is added along the tangent:
    // section 1 goes back 20 * dx, section 36 goes 5 * dx past the arc.
    const int along = std::clamp(i, arcStart, arcEnd) - arcStart;
    const double angle = along * arcStep / radius;
    x = a + (radius - offset) * std::sin(angle);
    y = radius - (radius - offset) * std::cos(angle);
    const double beyond = i < arcStart ? (i - arcStart) * s.dx : std::max(i - arcEnd, 0) * s.dx;
    x += beyond * std::cos(angle);
    y += beyond * std::sin(angle);
}

// Both ends of the bend are rigid, so no sand enters or leaves within the run: what the bed
// loses in one place it gains in another, node areas taken from the grid's own cells.
TEST(MixsolveSediment, ClosedBendKeepsItsSand)
{
    ChannelSpec spec;
    spec.ni = 60;
    spec.dx = 10.0;
    // The lambda refers to spec itself, so spec has to outlive the MixCase built from it.
    spec.place = [&spec](int i, int j, double& x, double& y) { PlaceInBend(spec, i, j, x, y); };
    // Flag 0 marks a rigid section. The arc, sections 21 to 31, lies well within the movable part.
    spec.flag = [](int i, int) { return i <= 6 || i > 40 ? 0 : 1; };
    MixCase c(spec);
    c.setLine(2, "2");
    c.setLine(5, "1800.0");
    c.setLine(6, "5400.0");
    c.setLine(12, "0.002");
    c.setLine(20, "0.0");
    std::vector<double> zb, zbStart, area;
    int nx = 0, ny = 0;
    ASSERT_EQ(c.run(nullptr,
                    [&](veks::mixsolve::MixRun& r) {
                        // The first call keeps the starting bed, while zb is overwritten on each
                        // call and ends as the final bed.
                        if (zbStart.empty())
                            zbStart.assign(r.a.ZB.values().begin(), r.a.ZB.values().end());
                        zb.assign(r.a.ZB.values().begin(), r.a.ZB.values().end());
                        nx = r.NX;
                        ny = r.NY;
                    }),
              0);
    // Node (i, j) of the engine, 2 <= i <= ni and 2 <= j <= nj, stands for the grid cell
    // between sections i - 1, i and lines j - 1, j.
    auto corner = [&](int i, int j) {
        double x = 0.0, y = 0.0;
        spec.place(i, j, x, y);
        return std::pair(x, y);
    };
    double eroded = 0.0, deposited = 0.0, edges = 0.0;
    for (int i = 2; i <= nx - 1; ++i) {
        for (int j = 2; j <= ny - 1; ++j) {
            const auto [x1, y1] = corner(i - 1, j - 1);
            const auto [x2, y2] = corner(i, j - 1);
            const auto [x3, y3] = corner(i, j);
            const auto [x4, y4] = corner(i - 1, j);
            // Half the cross product of the diagonals, which holds for the skewed cells of the arc
            // too. A 10 by 4 m rectangle gives 0.5 * |10 * 4 + 10 * 4| = 40 m2.
            const double cellArea = 0.5 * std::fabs((x3 - x1) * (y4 - y2) - (x4 - x2) * (y3 - y1));
            // Flat position in the solver array: i runs fastest and each row holds NX + 2 entries.
            // It has to follow the layout of Array2.
            const std::size_t n = static_cast<std::size_t>(i + (nx + 2) * j);
            const double volume = (zb[n] - zbStart[n]) * cellArea;
            (volume < 0.0 ? eroded : deposited) += std::fabs(volume);
            // The last four columns must not move, which shows that no sand reached the outlet.
            if (i >= nx - 4)
                edges = std::max(edges, std::fabs(zb[n] - zbStart[n]));
        }
    }
    // Without a minimum of real erosion the balance below would hold trivially on a bed that never
    // moved.
    EXPECT_GT(eroded, 100.0);
    EXPECT_LT(edges, 1e-4);
    EXPECT_NEAR(deposited, eroded, 0.01 * eroded);
}

TEST(MixsolveSediment, RigidBedIsNeverLowered)
{
    ChannelSpec upper;
    upper.flag = [](int i, int) { return i <= 10 ? 0 : 1; };
    {
        MixCase c(upper);
        SetBedChange(c, 0.0);
        ASSERT_EQ(c.run(), 0);
        const ResultFile result = c.result();
        const ResultFile::Block& last = result.blocks.back();
        for (int i = 1; i <= 9; ++i)
            for (int j = 1; j <= kNj; ++j)
                EXPECT_GE(Dzb(last, i, j), -1e-9) << i << " " << j;
        // Just below the rigid reach the bed has to erode, which shows that the sections above
        // were held by their flag and not by a lack of transport.
        for (int i = 11; i <= 13; ++i)
            EXPECT_LT(Dzb(last, i, 6), -0.0005) << i;
    }
    ChannelSpec rigid;
    rigid.flag = [](int, int) { return 0; };
    MixCase c(rigid);
    SetBedChange(c, 0.0);
    ASSERT_EQ(c.run(), 0);
    const ResultFile result = c.result();
        const ResultFile::Block& last = result.blocks.back();
    for (int i = 1; i <= 40; ++i)
        EXPECT_LE(LargestChange(last, i), 1e-5) << i;
}

}  // namespace

namespace {

using veks::mixsolve::MixRun;

// Depth-averaged equilibrium concentration of uniform sand of diameter d under friction
// velocity us, by Rubey's settling velocity and the chosen pick-up formula.
double EquilibriumConcentration(double us, double d, int pickUp)
{
    const double g = 9.81, rs = 1.65, nu = 1.004e-6;
    const double A = 36.0 * nu * nu / (rs * g * d * d * d);
    // Settling velocity in m/s, about 0.025 for 0.2 mm sand.
    const double w0 = std::sqrt(rs * g * d) * (std::sqrt(2.0 / 3.0 + A) - std::sqrt(A));
    const double tau = us * us / (rs * g * d);
    double E = 0.0;
    // The bracket turns negative when the shear is too weak to lift the grains, and no clamp is
    // applied here, so callers need a shear above that limit.
    if (pickUp == 2) {
        E = 0.008
            * (0.14 / (rs + 1.0) * (14.0 * std::sqrt(tau) - 0.9 / std::sqrt(tau))
               - w0 / std::sqrt(rs * g * d))
            * std::sqrt(rs * g * d);
    } else {
        E = 5.55e-3 * std::pow(us / (2.0 * w0) * std::exp(-w0 / us), 1.61) / (rs + 1.0) * w0;
    }
    // The concentration at the bed, E / w0, falls off exponentially with height, and (1 -
    // exp(-beta)) / beta is its mean over the depth. At the cap of 6.9, exp(-beta) is about 0.001.
    const double beta = std::min(w0 / (0.3 * us), 6.9);
    return (1.0 - std::exp(-beta)) * E / w0 / beta;
}

TEST(MixsolveSediment, SuspendedLoadStaysAtTheLocalEquilibrium)
{
    for (const int pickUp : {1, 2}) {
        MixCase c;
        SetBedChange(c, 1.0);
        c.setLine(12, "0.0002");
        c.setLine(17, "2");
        c.setLine(18, std::to_string(pickUp));
        double worst = 0.0, least = 1.0, largestSum = 0.0, mean = 0.0;
        ASSERT_EQ(c.run(nullptr,
                        [&](MixRun& r) {
                            if (r.p.TIME < r.p.TEND)
                                return;
                            const auto& a = r.a;
                            for (int i = 3; i <= r.NX - 1; ++i) {
                                for (int j = 2; j <= r.NY - 1; ++j) {
                                    // Velocities sit at the corners of a cell and concentration
                                    // inside it, so the four corners are averaged first.
                                    auto mean4 = [&](const auto& f) {
                                        return 0.25 * (f(i - 1, j - 1) + f(i, j - 1) + f(i - 1, j)
                                                       + f(i, j));
                                    };
                                    const double h = 0.5 * (a.RDY(i, j) + a.RDY(i, j - 1));
                                    const double us =
                                        std::hypot(mean4(a.UCFL), mean4(a.VCFL)) * a.CMN(i, j)
                                        * std::sqrt(9.81) / std::pow(h, 1.0 / 6.0);
                                    const double ce = EquilibriumConcentration(us, 0.0002, pickUp);
                                    worst = std::max(worst, std::fabs(a.CAPR(i, j, 1) / ce - 1.0));
                                    least = std::min(least, a.CAPR(i, j, 1));
                                    largestSum = std::max(largestSum, a.CAPR(i, j, 1));
                                    mean += ce;
                                }
                            }
                        }),
                  0);
        // mean is a plain sum of the expected concentrations. A positive value proves that the
        // loop ran, since the starting values of the other figures would pass by themselves.
        EXPECT_GT(mean, 0.0) << pickUp;
        EXPECT_LE(worst, 0.03) << pickUp;
        EXPECT_GE(least, 0.0) << pickUp;
        EXPECT_LE(largestSum, 1.0) << pickUp;
    }
}

// By the second formula in EquilibriumConcentration, 2 mm sand is lifted only when tau exceeds
// about 1.3. Below that, switching suspended load on must leave the bed as it was.
TEST(MixsolveSediment, CoarseSandWithoutPickUpChangesTheBedAsBedLoadAlone)
{
    auto bed = [](int transport) {
        MixCase c;
        SetBedChange(c, 0.0);
        c.setLine(17, std::to_string(transport));
        c.setLine(18, "2");
        std::vector<double> zb;
        EXPECT_EQ(c.run(nullptr,
                        [&](MixRun& r) {
                            if (r.p.TIME >= r.p.TEND)
                                zb.assign(r.a.ZB.values().begin(), r.a.ZB.values().end());
                        }),
                  0);
        return zb;
    };
    const std::vector<double> bedLoad = bed(1);
    // Two empty vectors would compare equal, so the end state has to have been captured.
    ASSERT_FALSE(bedLoad.empty());
    // Exact equality of doubles is meant: suspended load has to add nothing at all, not merely
    // little.
    EXPECT_EQ(bed(2), bedLoad);
}

}  // namespace
