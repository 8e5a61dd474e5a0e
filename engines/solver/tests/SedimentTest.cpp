#include "PhysicsTestGrid.h"

#include "BedEvolution.h"
#include "BedLoad.h"
#include "DepthMeans.h"
#include "SecondaryFlow.h"
#include "SuspendedLoad.h"

#include <gtest/gtest.h>

#include <cmath>

using veks::solver::test::Channel;
namespace physics = veks::solver::physics;

namespace {

// The straight channel of the flow tests (400 m x 25 m, slope 1/1000, n = 0.03, 25 m3/s)
// settled to uniform flow, with an erodible bed of 1 mm sand (Meyer-Peter-Mueller,
// tau* = 0.59 against tau*c = 0.034) switched on from the next step.
struct SandChannel : Channel {
    double hn = std::pow(0.03 * 1.0 / std::sqrt(0.001), 0.6);
    double outletBed = 0.0;

    SandChannel() : Channel(41, 6, 10.0, 5.0, 0.001, 0.03)
    {
        outletBed = s.zb[s.cell(40, 1)];
        constantHydrograph(outletBed + hn, 25.0);
        uniform(hn, 1.0);
        run(2000);
        p.ibed = 1;
        p.iform = 1;
        p.n_bed0 = s.it + 1;
    }
    void outletLevel(double H) { hq.hq_level[1] = hq.hq_level[2] = hq.hq_level[3] = H; }
    // Sum of the bed change over the cells i = from..to of every row [m].
    double bedChange(int from, int to) const
    {
        double sum = 0.0;
        for (int j = 1; j <= s.ny - 1; ++j)
            for (int i = from; i <= to; ++i)
                sum += s.zb[s.cell(i, j)] - s.zb0[s.cell(i, j)];
        return sum;
    }
};

}  // namespace

TEST(Bed, UniformFlowLeavesBedUnchanged)
{
    SandChannel ch;
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    ch.run(2000, true);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    // Equal face fluxes: no divergence away from the ends, where the flat inflow level and
    // the held outlet columns disturb the flow a little.
    for (int j = 1; j <= 5; ++j)
        for (int i = 6; i <= 36; ++i)
            EXPECT_NEAR(ch.s.zb[ch.s.cell(i, j)], ch.s.zb0[ch.s.cell(i, j)], 1e-6)
                << i << "," << j;
    EXPECT_GT(ch.s.qbx[ch.s.node(20, 3)], 1e-4);  // the sand does move
    EXPECT_EQ(ch.s.qbx[ch.s.node(20, 1)], 0.0);   // bank rows carry nothing
    EXPECT_EQ(ch.s.qbx[ch.s.node(20, 6)], 0.0);
}

TEST(Bed, BackwaterDepositsAndDrawdownErodes)
{
    SandChannel up;
    up.outletLevel(up.outletBed + up.hn + 0.5);
    up.run(2000, true);
    ASSERT_EQ(up.s.ierr, 0) << up.log.str();
    EXPECT_GT(up.bedChange(3, 37), 0.01);

    SandChannel down;
    down.outletLevel(down.outletBed + 0.5 * down.hn);
    down.run(2000, true);
    ASSERT_EQ(down.s.ierr, 0) << down.log.str();
    EXPECT_LT(down.bedChange(3, 37), -0.01);
}

TEST(Bed, SedimentBalanceOfTheUpdatedCellsCloses)
{
    // Backwater: the bed of the updated cells i = 2..mx-3 changes by exactly what bed load
    // brings through face 2 and takes out through face mx-2, over 1 - porosity, with the
    // Adams-Bashforth weights (a forward first step). Round-off only.
    SandChannel ch;
    ch.outletLevel(ch.outletBed + ch.hn + 0.5);
    const int mx = ch.s.mx;
    auto stored = [&] {
        double sum = 0.0;
        for (int j = 1; j <= ch.s.ny - 1; ++j) {
            for (int i = 2; i <= mx - 3; ++i) {
                const auto& J = ch.s.J;
                const double Jc = 0.25 * (J[ch.s.node(i, j)] + J[ch.s.node(i + 1, j)]
                                          + J[ch.s.node(i, j + 1)] + J[ch.s.node(i + 1, j + 1)]);
                sum += ch.s.zb[ch.s.cell(i, j)] / Jc;
            }
        }
        return sum;
    };
    auto through = [&](int i) {
        double sum = 0.0;
        for (int j = 1; j <= ch.s.ny - 1; ++j) {
            sum += ch.s.qbxi[ch.s.face(i, j)]
                   / (0.5 * (ch.s.J[ch.s.node(i, j)] + ch.s.J[ch.s.node(i, j + 1)]));
        }
        return sum;
    };
    const double before = stored();
    double expected = 0.0, previous = 0.0;
    for (int k = 1; k <= 500; ++k) {
        ch.step(true);
        const double net = (through(2) - through(mx - 2)) / (1.0 - ch.p.lambda) * ch.p.dt;
        expected += k == 1 ? net : 1.5 * net - 0.5 * previous;
        previous = net;
    }
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    ASSERT_GT(std::fabs(expected), 1.0);  // m3 of bed: the reach does change
    EXPECT_NEAR(stored() - before, expected, 1e-9 * std::fabs(before));
}

TEST(Bed, NonErodibleCellsNeverGoBelowTheirFloor)
{
    SandChannel ch;
    for (int j = 1; j <= 5; ++j)
        for (int i = 30; i <= 37; ++i)
            ch.s.bedflag[ch.s.cell(i, j)] = 0;
    ch.outletLevel(ch.outletBed + 0.5 * ch.hn);
    ch.run(2000, true);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    for (int j = 1; j <= 5; ++j)
        for (int i = 30; i <= 37; ++i)
            EXPECT_GE(ch.s.zb[ch.s.cell(i, j)], ch.s.zb0[ch.s.cell(i, j)]) << i << "," << j;
    EXPECT_LT(ch.bedChange(3, 29), -0.01);  // upstream the drawdown still erodes
}

TEST(Bed, FirstBedStepAfterLateStartIsForwardStep)
{
    // The first bed step takes its increment once, also when the bed starts late.
    SandChannel ch;
    ch.outletLevel(ch.outletBed + 0.5 * ch.hn);
    ch.run(400);
    ch.p.n_bed0 = ch.s.it + 1;
    ch.step(true);
    const std::size_t c = ch.s.cell(30, 3);
    EXPECT_LT(ch.s.dz[c], -1e-8);
    EXPECT_NEAR(ch.s.zb[c] - ch.s.zb0[c], ch.s.dz[c], 1e-12);
}

TEST(Bed, ClosedCellsKeepTheirBedAndTheOthersUpdate)
{
    SandChannel ch;
    ch.s.mask[ch.s.cell(10, 3)] = 1.0;
    ch.outletLevel(ch.outletBed + 0.5 * ch.hn);
    ch.run(50, true);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    EXPECT_EQ(ch.s.zb[ch.s.cell(10, 3)], ch.s.zb0[ch.s.cell(10, 3)]);
    EXPECT_NE(ch.s.zb[ch.s.cell(30, 3)], ch.s.zb0[ch.s.cell(30, 3)]);
}

TEST(Bed, FormulaZeroLeavesBedLoadUntouched)
{
    SandChannel ch;
    ch.p.iform = 0;
    for (std::size_t k = 0; k < ch.s.size(); ++k)
        ch.s.qbx[k] = 7.0;
    physics::ComputeBedLoad(ch.s, ch.p);
    for (double q : ch.s.qbx)
        EXPECT_EQ(q, 7.0);
}

TEST(Bed, SecondaryFlowIsZeroInStraightChannel)
{
    SandChannel ch;
    ch.p.isecflow = 1;
    ch.run(20, true);
    for (double f : ch.s.sfxi)
        EXPECT_EQ(f, 0.0);
    for (double f : ch.s.sfeta)
        EXPECT_EQ(f, 0.0);
}

TEST(Bed, SecondaryFlowUsesCellRoughness)
{
    // A bend: the per-node roughness marker (-1) must not enter the strength, so both modes
    // give the same terms.
    Channel ch(21, 8, 5.0, 2.0, 0.0, 0.03);
    ch.reshape(
        [](int i, int j, double& x, double& y) {
            const double a = 0.02 * (i - 1), r = 100.0 + 2.0 * (j - 1);
            x = r * std::sin(a);
            y = 100.0 - r * std::cos(a);
        },
        [](double, double) { return 0.0; });
    ch.uniform(1.0, 0.0);
    for (int j = 1; j <= ch.s.ny; ++j) {
        for (int i = 1; i <= ch.s.mx; ++i) {
            const std::size_t k = ch.s.node(i, j);
            const double r = std::hypot(ch.s.x[k], ch.s.y[k] - 100.0);
            ch.s.u[k] = (ch.s.y[k] - 100.0) / r * -1.0;
            ch.s.v[k] = ch.s.x[k] / r;
            ch.s.curv[k] = -1.0 / r;
        }
    }
    ch.p.n_case = 0.03;
    physics::ComputeDepthMeans(ch.s);
    physics::ComputeSecondaryFlow(ch.s, ch.p);
    const veks::solver::Field uniformMode = ch.s.sfxi;
    ch.p.n_case = -1.0;
    ch.p.irough = 2;
    physics::ComputeSecondaryFlow(ch.s, ch.p);
    EXPECT_EQ(ch.s.sfxi, uniformMode);
    EXPECT_NE(ch.s.sfxi[ch.s.face(10, 4)], 0.0);
    EXPECT_TRUE(std::isfinite(ch.s.sfxi[ch.s.face(10, 4)]));
}

TEST(Suspended, OffChangesNothingAndRestoredExchangeDoesNotFeedBed)
{
    SandChannel ch;
    ch.p.iform = 0;  // no bed load: only the exchange could move the bed
    ch.p.isus = 0;
    for (std::size_t k = 0; k < ch.s.size(); ++k) {
        ch.s.c[k] = 0.002;
        ch.s.cbe[k] = 0.01;  // as a continued run restores them
        ch.s.cb[k] = 0.0;
    }
    ch.s.w0 = 0.1;
    ch.run(20, true);
    for (int j = 1; j <= 5; ++j) {
        for (int i = 1; i <= 40; ++i) {
            EXPECT_EQ(ch.s.zb[ch.s.cell(i, j)], ch.s.zb0[ch.s.cell(i, j)]);
            EXPECT_EQ(ch.s.c[ch.s.cell(i, j)], 0.002);
        }
    }
}

TEST(Suspended, ContinuedRunKeepsRestoredConcentration)
{
    SandChannel ch;
    ch.p.d = 0.0002;  // fine sand, so that it goes into suspension
    ch.p.icont = 1;
    for (std::size_t k = 0; k < ch.s.size(); ++k)
        ch.s.c[k] = 0.0123;
    physics::InitSuspendedLoad(ch.s, ch.p);
    EXPECT_GT(ch.s.w0, 0.0);
    EXPECT_EQ(ch.s.c[ch.s.cell(20, 3)], 0.0123);
    EXPECT_EQ(ch.s.c_new[ch.s.cell(20, 3)], 0.0123);
    // A fresh run starts at the local equilibrium instead.
    ch.p.icont = 0;
    physics::InitSuspendedLoad(ch.s, ch.p);
    EXPECT_GT(ch.s.c[ch.s.cell(20, 3)], 0.0);
    EXPECT_LT(ch.s.c[ch.s.cell(20, 3)], 0.0123);
}

TEST(Suspended, UniformFlowStaysNearEquilibrium)
{
    // Equilibrium start, uniform flow: pick-up and deposition balance, the bed hardly moves
    // and no concentration goes negative.
    SandChannel ch;
    ch.p.d = 0.0002;
    ch.p.isus = 1;
    ch.p.iform = 0;
    physics::InitSuspendedLoad(ch.s, ch.p);
    const double c0 = ch.s.c[ch.s.cell(20, 3)];
    ASSERT_GT(c0, 0.0);
    ch.run(400, true);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    for (double c : ch.s.c)
        EXPECT_GE(c, 0.0);
    EXPECT_NEAR(ch.s.c[ch.s.cell(20, 3)], c0, 0.05 * c0);
    EXPECT_NEAR(ch.s.zb[ch.s.cell(20, 3)], ch.s.zb0[ch.s.cell(20, 3)], 1e-3);
}

TEST(Suspended, FirstTransportStepAfterLateStartIsForwardStep)
{
    SandChannel ch;  // the bed starts at step 2001
    ch.p.d = 0.0002;
    ch.p.isus = 1;
    physics::InitSuspendedLoad(ch.s, ch.p);
    const std::size_t c = ch.s.cell(20, 3);
    ch.s.c[c] *= 1.5;  // away from equilibrium, so that the step changes it
    const double before = ch.s.c[c];
    ch.step(true);
    ASSERT_NE(ch.s.dc[c], 0.0);
    EXPECT_NEAR(ch.s.c[c] - before, ch.s.dc[c], 1e-15);
}

TEST(Suspended, StiffExchangeInShallowWaterStaysAtEquilibrium)
{
    // 2 cm of slow water over fine sand: deposition would relax c at dt w0 beta / h of about
    // 3 per step, which the explicit step cannot follow. Such cells hold the equilibrium
    // cbe (1 - exp(-beta)) / beta, and nothing grows without bound.
    Channel ch(12, 5, 10.0, 5.0, 0.0, 0.03);
    ch.p.d = 0.0002;
    ch.p.isus = 1;
    ch.p.ibed = 1;
    ch.uniform(0.02, 0.0);
    for (std::size_t k = 0; k < ch.s.size(); ++k)
        ch.s.u[k] = 0.2;
    physics::InitSuspendedLoad(ch.s, ch.p);
    for (std::size_t k = 0; k < ch.s.size(); ++k)
        ch.s.c[k] *= 3.0;
    for (int step = 1; step <= 50; ++step) {
        ch.s.it = step;
        physics::ComputeSuspendedLoad(ch.s, ch.p);
    }
    const std::size_t c = ch.s.cell(6, 2);
    ASSERT_GT(ch.s.cbe[c], 0.0);
    const double ustar = std::sqrt(9.800000190734863 * 0.03 * 0.03 * 0.2 * 0.2
                                   / std::pow(0.02, 0.3333333432674408));
    const double beta = 6.0 * ch.s.w0 / (0.4 * ustar);
    EXPECT_NEAR(ch.s.c[c], ch.s.cbe[c] * (1.0 - std::exp(-beta)) / beta, 1e-12);
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 12; ++i)
            EXPECT_LT(ch.s.c[ch.s.cell(i, j)], 10.0 * ch.s.cbe[c]) << i << "," << j;
}

TEST(Bed, UniformFlowKeepsTheBedForEightHours)
{
    // The inflow column takes the level of the surface of columns 2 and 3, in uniform flow
    // that of the bed slope, so that it feeds the sediment the flow carries; a flat inflow
    // level fed 1.5 % more and the reach aggraded from there.
    SandChannel ch;
    const int hour = static_cast<int>(3600.0 / ch.p.dt + 0.5);
    auto largestChange = [&] {
        double largest = 0.0;
        for (int j = 1; j <= ch.s.ny - 1; ++j)
            for (int i = 2; i <= ch.s.mx - 3; ++i)
                largest = std::max(largest, std::fabs(ch.s.zb[ch.s.cell(i, j)]
                                                      - ch.s.zb0[ch.s.cell(i, j)]));
        return largest;
    };
    ch.run(4 * hour, true);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    const double fourHours = largestChange();
    ch.run(4 * hour, true);
    ASSERT_EQ(ch.s.ierr, 0) << ch.log.str();
    const double eightHours = largestChange();
    std::printf("bed change %.3g m after 4 h, %.3g m after 8 h (depth %.3f m)\n", fourHours,
                eightHours, ch.hn);
    EXPECT_LT(eightHours, 0.0005 * ch.hn);
    EXPECT_LE(eightHours, fourHours * 1.01);
    // The extrapolated inflow level of uniform flow is that of the bed slope to the last bit.
    EXPECT_EQ(eightHours, 0.0);
}
