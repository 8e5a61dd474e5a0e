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

// A straight channel of 40 m x 25 m cells... 400 m long, 25 m wide, slope 1/1000.
Channel MakeUniformChannel(double Q, int idown)
{
    Channel ch(41, 6, 10.0, 5.0, 0.001, 0.03);
    const double hn = NormalDepth(Q / 25.0, 0.03, 0.001);
    const double outletBed = ch.s.zb[ch.s.cell(40, 1)];
    ch.p.idown = idown;
    ch.constantHydrograph(outletBed + hn, Q);
    ch.uniform(1.1 * hn, 0.0);
    return ch;
}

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
    Channel ch = MakeUniformChannel(Q, 1);
    ch.run(8000);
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
