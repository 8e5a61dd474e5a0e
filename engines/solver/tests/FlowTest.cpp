#include "PhysicsTestGrid.h"

#include <gtest/gtest.h>

#include <cmath>

using veks::solver::test::Channel;

namespace {

// Manning normal depth of a wide rectangular channel: q = h^(5/3) sqrt(I) / n.
double NormalDepth(double q, double n, double I)
{
    return std::pow(n * q / std::sqrt(I), 0.6);
}

// The straight test channel, 400 m long, 25 m wide, slope 1/1000, n = 0.03: outlet level at
// the normal depth of Q, the reach starting 10 % deeper at rest.
struct UniformChannel : Channel {
    UniformChannel(double Q, int idown) : Channel(41, 6, 10.0, 5.0, 0.001, 0.03)
    {
        const double hn = NormalDepth(Q / 25.0, 0.03, 0.001);
        p.idown = idown;
        constantHydrograph(s.zb[s.cell(40, 1)] + hn, Q);
        uniform(1.1 * hn, 0.0);
    }
};

}  // namespace

TEST(Flow, LakeAtRestStaysAtRest)
{
    // An uneven bed with an island above the water; flat level 10.5 m, no inflow.
    Channel ch(21, 8, 10.0, 5.0, 0.0, 0.03);
    ch.reshape(
        [](int i, int j, double& x, double& y) {
            x = (i - 1) * 10.0 + 2.0 * std::sin(0.3 * j);
            y = (j - 1) * 5.0 + 0.5 * std::cos(0.2 * i);
        },
        [](double x, double y) {
            const double island = std::hypot(x - 100.0, y - 15.0) < 8.0 ? 11.0 : 0.0;
            return std::max(island, 10.0 - 0.5 * std::sin(0.05 * x) * std::cos(0.2 * y));
        });
    ch.constantHydrograph(10.5, 0.0);
    ch.still(10.5);
    ch.run(400);
    ASSERT_EQ(ch.s.ierr, 0);
    for (int j = 1; j <= ch.s.ny - 1; ++j) {
        for (int i = 1; i <= ch.s.mx - 1; ++i) {
            const std::size_t c = ch.s.cell(i, j);
            if (ch.s.h[c] > 0.0) {
                EXPECT_NEAR(ch.s.h[c] + ch.s.zb[c], 10.5, 1e-10) << i << "," << j;
            }
            EXPECT_NEAR(ch.s.qxi[ch.s.face(i, j)], 0.0, 1e-12);
            EXPECT_NEAR(ch.s.qeta[ch.s.face(i, j)], 0.0, 1e-12);
        }
    }
}

TEST(Flow, UniformFlowSettlesToManningDepth)
{
    const double Q = 25.0;
    UniformChannel ch(Q, 1);
    ch.run(16000);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    const double hn = NormalDepth(Q / 25.0, 0.03, 0.001);
    const double un = Q / 25.0 / hn;
    // Away from the ends: 0.5 % (the friction exponent -0.333333 differs from -1/3).
    for (int i = 5; i <= 35; ++i) {
        for (int j = 1; j <= 5; ++j) {
            EXPECT_NEAR(ch.s.h[ch.s.cell(i, j)], hn, 0.005 * hn) << i << "," << j;
            EXPECT_NEAR(ch.s.u[ch.s.node(i, j)], un, 0.005 * un) << i << "," << j;
            EXPECT_NEAR(ch.s.v[ch.s.node(i, j)], 0.0, 1e-9);
        }
    }
    // Steady state: every section carries the inflow within 0.1 %.
    for (int i = 1; i <= ch.s.mx; ++i)
        EXPECT_NEAR(ch.sectionDischarge(i), Q, 0.001 * Q) << "section " << i;
}

TEST(Flow, MassBalanceClosesToRoundOff)
{
    // A filling transient: the interior volume changes by exactly what its end faces carry
    // (Adams-Bashforth weights 1.5 and -0.5 on the net inflow, a forward step first).
    UniformChannel ch(25.0, 1);
    const int mx = ch.s.mx;
    double expected = ch.interiorVolume();
    double previous = 0.0;
    for (int k = 1; k <= 600; ++k) {
        const double net = ch.sectionDischarge(2) - ch.sectionDischarge(mx - 1);
        expected += ch.p.dt * (k == 1 ? net : 1.5 * net - 0.5 * previous);
        previous = net;
        ch.step();
    }
    ASSERT_EQ(ch.s.ierr, 0);
    EXPECT_NEAR(ch.interiorVolume(), expected, 1e-9 * expected);
}

TEST(Flow, DischargeStepMovesReachToNewNormalDepth)
{
    // Outlet by uniform-flow depth, which must be free to rise with the discharge.
    UniformChannel ch(25.0, 2);
    ch.hq.n_hq = 4;
    ch.hq.hq_nstep = 8000;
    const double flows[] = {0.0, 25.0, 25.0, 40.0, 40.0, 40.0};
    for (int k = 1; k <= 5; ++k)
        ch.hq.hq_flow[k] = flows[k];
    ch.run(7800);
    ASSERT_EQ(ch.s.ierr, 0);
    const double h25 = NormalDepth(1.0, 0.03, 0.001);
    EXPECT_NEAR(ch.s.h[ch.s.cell(20, 3)], h25, 0.005 * h25);
    ch.run(24200);  // to the end of the hydrograph, 4000 s after the rise
    ASSERT_EQ(ch.s.ierr, 0);
    const double h40 = NormalDepth(40.0 / 25.0, 0.03, 0.001);
    for (int i = 5; i <= 35; ++i)
        EXPECT_NEAR(ch.s.h[ch.s.cell(i, 3)], h40, 0.005 * h40) << "cell " << i;
    EXPECT_NEAR(ch.sectionDischarge(20), 40.0, 0.04);
}

TEST(Flow, UniformOutletFromADryStartReachesNormalDepth)
{
    // A dry reach fills from the inflow; once water leaves through the dry outlet, the
    // uniform-flow outlet must take it up, or the reach stays drawn down to a free overfall.
    const double Q = 25.0;
    Channel ch(41, 6, 10.0, 5.0, 0.001, 0.03);
    ch.p.idown = 2;
    ch.constantHydrograph(0.0, Q);
    ch.uniform(0.0, 0.0);
    ch.run(12000);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    // 0.5 %, as for the uniform flow above; the outlet column itself is held at that depth.
    const double hn = NormalDepth(Q / 25.0, 0.03, 0.001);
    for (int i = 5; i <= 40; ++i)
        EXPECT_NEAR(ch.s.h[ch.s.cell(i, 3)], hn, 0.005 * hn) << "cell " << i;
}

TEST(Flow, ClosedStructureColumnStopsTheFlow)
{
    // A gate across the channel at cell column 20; the reach starts at rest at the outlet
    // level and the inflow ponds behind the gate.
    UniformChannel ch(5.0, 1);
    ch.hq.hq_level[1] = ch.hq.hq_level[2] = ch.hq.hq_level[3] = 10.0 - 0.395 + 1.0;
    ch.still(10.0 - 0.395 + 1.0);
    for (int j = 1; j <= ch.s.ny - 1; ++j) {
        ch.s.mask[ch.s.cell(20, j)] = 1.0;
        ch.s.h[ch.s.cell(20, j)] = ch.s.h_new[ch.s.cell(20, j)] = 0.0;
    }
    const double volumeBefore = ch.interiorVolume();
    ch.run(4000);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    for (int j = 1; j <= ch.s.ny - 1; ++j) {
        EXPECT_EQ(ch.s.qxi[ch.s.face(20, j)], 0.0);
        EXPECT_EQ(ch.s.qxi[ch.s.face(21, j)], 0.0);
        EXPECT_EQ(ch.s.h[ch.s.cell(20, j)], 0.0);
    }
    // Nothing passes: downstream of the gate the reach stays at rest, upstream it keeps all
    // that came in. Step 1 starts from rest, so the inflow of 5 m3/s enters from step 2 on,
    // first with the Adams-Bashforth weight 1.5: 5 x 0.25 x (1.5 + 3998) m3, to round-off.
    EXPECT_NEAR(ch.sectionDischarge(30), 0.0, 1e-9);
    EXPECT_NEAR(ch.interiorVolume() - volumeBefore, 4999.375, 1e-6);
}

TEST(Flow, DamBreakMatchesStoker)
{
    // Frictionless flat channel, depths 1.0 and 0.5 m: the middle state of the analytic
    // solution is h = 0.7278 m, u = 0.9190 m/s; 1 % for the first-order scheme.
    Channel ch(201, 4, 1.0, 1.0, 0.0, 0.0);
    ch.p.dt = 0.02;
    ch.p.alpha = 0.0;
    ch.constantHydrograph(10.5, 0.0);
    for (int j = 0; j <= ch.s.ny; ++j) {
        for (int i = 0; i <= ch.s.mx; ++i) {
            const std::size_t c = ch.s.cell(i, j);
            ch.s.h[c] = ch.s.h_new[c] = i < 100 ? 1.0 : 0.5;
        }
    }
    ch.uniform(-1.0, 0.0);
    ch.run(500);
    ASSERT_EQ(ch.s.ierr, 0);
    for (int i = 95; i <= 115; i += 5) {
        EXPECT_NEAR(ch.s.h[ch.s.cell(i, 2)], 0.7278, 0.01 * 0.7278) << i;
        EXPECT_NEAR(ch.s.u[ch.s.node(i, 2)], 0.9190, 0.01 * 0.9190) << i;
    }
}
