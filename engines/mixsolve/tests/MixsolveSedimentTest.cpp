#include "MixCase.h"

#include "MixState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Bed change of uniform sand over the whole field against independent estimates: the balance
// of an equilibrium supply, the erosion of a starved inlet against the transport formula,
// deposition and erosion under raised and lowered outlets, turned grids and rigid beds.
namespace {

constexpr int kNj = 11;
constexpr double kSand = 0.002;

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

double Dzb(const ResultFile::Block& b, int i, int j)
{
    return NodeValue(b, kNj, i, j, 6);
}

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
    const double us = u * s.n * std::sqrt(g) / std::pow(h, 1.0 / 6.0);
    const double tau = us * us / (rs * g * kSand);
    const double dcm = kSand * 100.0;
    const double ucm2 = 134.6 * std::pow(dcm, 31.0 / 22.0) * 1e-4;
    const double uc2 = 1.64 * ucm2 / std::pow(std::log10(19.0), 2.0);
    const double tauc = uc2 / (rs * g * kSand);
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
    ASSERT_EQ(result.blocks.back().time, 5400.0);
    for (int i = 3; i <= 37; ++i)
        EXPECT_LE(LargestChange(result.blocks.back(), i), 0.002) << i;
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
        EXPECT_GT(LargestChange(last, i), LargestChange(last, i + 1)) << i;
    }
    for (int i = s.ni / 2; i <= s.ni; ++i)
        EXPECT_LT(LargestChange(last, i), 0.001) << i;
    const ResultFile::Block& start = result.blocks[6];
    ASSERT_EQ(start.time, 3600.0);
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
    for (const double turn : {90.0, 180.0}) {
        const ResultFile::Block turned = field(turn);
        for (int i = 1; i <= 40; ++i)
            for (int j = 1; j <= kNj; ++j)
                EXPECT_NEAR(Dzb(turned, i, j), Dzb(original, i, j), 0.05 * largest)
                    << turn << ": " << i << " " << j;
    }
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
        for (int i = 11; i <= 13; ++i)
            EXPECT_LT(Dzb(last, i, 6), -0.001) << i;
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
    const double w0 = std::sqrt(rs * g * d) * (std::sqrt(2.0 / 3.0 + A) - std::sqrt(A));
    const double tau = us * us / (rs * g * d);
    double E = 0.0;
    if (pickUp == 2) {
        E = 0.008
            * (0.14 / (rs + 1.0) * (14.0 * std::sqrt(tau) - 0.9 / std::sqrt(tau))
               - w0 / std::sqrt(rs * g * d))
            * std::sqrt(rs * g * d);
    } else {
        E = 5.55e-3 * std::pow(us / (2.0 * w0) * std::exp(-w0 / us), 1.61) / (rs + 1.0) * w0;
    }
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
        EXPECT_GT(mean, 0.0) << pickUp;
        EXPECT_LE(worst, 0.03) << pickUp;
        EXPECT_GE(least, 0.0) << pickUp;
        EXPECT_LE(largestSum, 1.0) << pickUp;
    }
}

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
                                zb = r.a.ZB.values();
                        }),
                  0);
        return zb;
    };
    const std::vector<double> bedLoad = bed(1);
    ASSERT_FALSE(bedLoad.empty());
    EXPECT_EQ(bed(2), bedLoad);
}

}  // namespace
