#include "PhysicsTestGrid.h"

#include "BedLoad.h"
#include "BoundaryConditions.h"
#include "Continuity.h"
#include "Curvature.h"
#include "DepthMeans.h"
#include "EddyViscosity.h"
#include "Momentum.h"
#include "PhysicsConstants.h"
#include "Sediment.h"
#include "SuspendedLoad.h"

#include "Sediment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

using veks::solver::test::Channel;
namespace physics = veks::solver::physics;

namespace {

// Unit-spaced grid with x = 20..30 and y = 0..10 (node (i, j) at (19 + i, j - 1)).
struct Square : Channel {
    Square() : Channel(11, 11, 1.0, 1.0, 0.0, 0.03)
    {
        reshape(
            [](int i, int j, double& x, double& y) {
                x = 19.0 + i;
                y = j - 1.0;
            },
            [](double, double) { return 0.0; });
    }
    void velocity(double (*u)(double, double), double (*v)(double, double))
    {
        for (int j = 1; j <= s.ny; ++j) {
            for (int i = 1; i <= s.mx; ++i) {
                const std::size_t k = s.node(i, j);
                s.u[k] = u(s.x[k], s.y[k]);
                s.v[k] = v(s.x[k], s.y[k]);
            }
        }
    }
};

}  // namespace

// --- Streamline curvature ------------------------------------------------------------------

struct CurvatureCase {
    const char* name;
    double inv_rmin;
    int i, j;
    double expected;  // NaN: -1/r of the node
};

class CurvatureTable : public testing::TestWithParam<CurvatureCase> {};

TEST_P(CurvatureTable, SolidBodyRotation)
{
    // u = -y, v = x: counterclockwise rotation about the origin, curvature -1/r.
    const CurvatureCase& c = GetParam();
    Square sq;
    sq.velocity([](double, double y) { return -y; }, [](double x, double) { return x; });
    sq.p.inv_rmin = c.inv_rmin;
    physics::ComputeStreamlineCurvature(sq.s, sq.p);
    const std::size_t k = sq.s.node(c.i, c.j);
    const double expected =
        std::isnan(c.expected) ? -1.0 / std::hypot(sq.s.x[k], sq.s.y[k]) : c.expected;
    EXPECT_NEAR(sq.s.curv[k], expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Curvature, CurvatureTable,
    testing::Values(CurvatureCase{"Interior", 1.0, 6, 6, NAN},
                    CurvatureCase{"FirstCornerOneSided", 1.0, 1, 1, NAN},
                    CurvatureCase{"LastCornerOneSided", 1.0, 11, 11, NAN},
                    // Rmin 50 m: |c| = 0.039 is sharper and is set to 0, not limited.
                    CurvatureCase{"SharperThanRminIsZero", 0.02, 6, 6, 0.0},
                    CurvatureCase{"GentlerThanRminKept", 0.05, 6, 6, NAN},
                    CurvatureCase{"NoRminGivesZero", 0.0, 6, 6, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Curvature, CurvatureEqualToTheRminLimitIsKept)
{
    // Only curvatures sharper than 1/Rmin are cut: with 1/Rmin set to |c| itself, c stays.
    Square sq;
    sq.velocity([](double, double y) { return -y; }, [](double x, double) { return x; });
    sq.p.inv_rmin = 1.0;
    physics::ComputeStreamlineCurvature(sq.s, sq.p);
    const std::size_t k = sq.s.node(6, 6);
    const double c = sq.s.curv[k];
    sq.p.inv_rmin = std::fabs(c);
    physics::ComputeStreamlineCurvature(sq.s, sq.p);
    EXPECT_EQ(sq.s.curv[k], c);
    sq.p.inv_rmin = std::nextafter(std::fabs(c), 0.0);
    physics::ComputeStreamlineCurvature(sq.s, sq.p);
    EXPECT_EQ(sq.s.curv[k], 0.0);
}

TEST(Curvature, StraightAndStillFlowGiveZero)
{
    Square sq;
    sq.p.inv_rmin = 1.0;
    sq.velocity([](double, double) { return 1.5; }, [](double, double) { return 0.0; });
    physics::ComputeStreamlineCurvature(sq.s, sq.p);
    for (double c : sq.s.curv)
        EXPECT_EQ(c, 0.0);
    sq.velocity([](double, double y) { return -y * 1e-17; },
                [](double x, double) { return x * 1e-17; });
    physics::ComputeStreamlineCurvature(sq.s, sq.p);
    EXPECT_EQ(sq.s.curv[sq.s.node(6, 6)], 0.0);  // speed below 1e-15 m/s
}

// --- Eddy viscosity ------------------------------------------------------------------------

namespace {

// Still-water stresses at node (3, 3) of a uniformly wet channel with node velocity (u, v).
struct EddyNode : Channel {
    EddyNode(double depth, double u, double v, double alpha) : Channel(5, 5, 10.0, 5.0, 0.0, 0.03)
    {
        p.alpha = alpha;
        uniform(depth, 0.0);
        for (std::size_t k = 0; k < s.size(); ++k) {
            s.u[k] = u;
            s.v[k] = v;
        }
        physics::ComputeEddyViscosity(s, p, io);
    }
    double txx() const { return s.txx[s.node(3, 3)]; }
};

}  // namespace

TEST(EddyViscosity, DryNodeHasNoStress)
{
    EddyNode e(0.005, 1.0, 0.0, 0.2);  // every cell at or below hst
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(e.s.txx[e.s.node(i, j)], 0.0);
}

TEST(EddyViscosity, RunawayVelocityCappedInMagnitude)
{
    // u* enters as n^2 g (uu^2 + vv^2); 15 m/s counts as 10, -15 m/s as -10.
    EXPECT_EQ(EddyNode(1.0, 15.0, 0.0, 0.2).txx(), EddyNode(1.0, 10.0, 0.0, 0.2).txx());
    EXPECT_EQ(EddyNode(1.0, -15.0, 0.0, 0.2).txx(), EddyNode(1.0, -10.0, 0.0, 0.2).txx());
    EXPECT_EQ(EddyNode(1.0, 0.0, -15.0, 0.2).txx(), EddyNode(1.0, 0.0, 10.0, 0.2).txx());
}

TEST(EddyViscosity, ZeroAlphaLeavesTurbulentEnergyOnDiagonal)
{
    EddyNode e(1.0, 2.0, 0.0, 0.0);
    const double s2 = 0.03 * 0.03 * 9.800000190734863 * 4.0 * std::pow(1.0, -0.33333298563957214);
    EXPECT_DOUBLE_EQ(e.txx(), -0.6666666865348816 * 2.069999933242798 * s2);
    EXPECT_DOUBLE_EQ(e.s.tyy[e.s.node(3, 3)], e.txx());
    EXPECT_EQ(e.s.txy[e.s.node(3, 3)], 0.0);
    // Edges and corners copy their interior neighbours.
    EXPECT_EQ(e.s.txx[e.s.node(1, 1)], e.s.txx[e.s.node(2, 2)]);
    EXPECT_EQ(e.s.txx[e.s.node(5, 5)], e.s.txx[e.s.node(4, 4)]);
    EXPECT_EQ(e.s.ierr, 0);
}

TEST(EddyViscosity, ExcessOrNonFiniteFrictionVelocityAborts)
{
    // n = 0.03, hm = 0.01 m would need u* ^2 > 100000 far beyond the 10 m/s cap, so use a
    // huge roughness for the excess and a NaN velocity for the non-finite case.
    EddyNode big(1.0, 10.0, 10.0, 0.2);
    EXPECT_EQ(big.s.ierr, 0);
    EddyNode bad(1.0, 0.0, 0.0, 0.2);
    bad.s.n[bad.s.cell(3, 3)] = 1000.0;
    for (std::size_t k = 0; k < bad.s.size(); ++k)
        bad.s.u[k] = 10.0;
    physics::ComputeEddyViscosity(bad.s, bad.p, bad.io);
    EXPECT_EQ(bad.s.ierr, 1);
    EXPECT_NE(bad.log.str().find("sub visco. dummy gt 1.0e+5    3    3"), std::string::npos)
        << bad.log.str();

    EddyNode nan(1.0, 0.0, 0.0, 0.2);
    nan.s.u[nan.s.node(3, 3)] = std::numeric_limits<double>::quiet_NaN();
    physics::ComputeEddyViscosity(nan.s, nan.p, nan.io);
    EXPECT_EQ(nan.s.ierr, 1);
    EXPECT_NE(nan.log.str().find("sub visco. dummy gt 1.0e+5    3    3            NaN"),
              std::string::npos)
        << nan.log.str();
}

TEST(EddyViscosity, FrictionVelocityAtTheLimitDoesNotAbort)
{
    // n = 1 and 10 m/s give n^2 g u^2 = 980; over the depth hm found here hm^-1/3 makes s2
    // exactly 100000, which passes; a depth one step of the last digit smaller aborts.
    const double a = veks::solver::kGravity * 100.0;
    auto s2 = [&](double depth) { return a * veks::solver::FrictionDepthFactor(depth); };
    double hm = std::pow(a / 100000.0, 3.0);
    while (s2(hm) > 100000.0)
        hm = std::nextafter(hm, 1.0);
    while (s2(std::nextafter(hm, 0.0)) <= 100000.0)
        hm = std::nextafter(hm, 0.0);
    ASSERT_EQ(s2(hm), 100000.0);
    for (const double depth : {hm, std::nextafter(hm, 0.0)}) {
        Channel ch(5, 5, 10.0, 5.0, 0.0, 1.0);
        ch.p.hst = 1e-7;
        ch.p.alpha = 0.0;
        ch.uniform(depth, 0.0);
        for (std::size_t k = 0; k < ch.s.size(); ++k) {
            ch.s.u[k] = 10.0;
            ch.s.v[k] = 0.0;
        }
        physics::ComputeEddyViscosity(ch.s, ch.p, ch.io);
        if (depth == hm) {
            EXPECT_EQ(ch.s.ierr, 0) << ch.log.str();
            const double ustar = std::sqrt(100000.0);
            EXPECT_DOUBLE_EQ(ch.s.txx[ch.s.node(3, 3)],
                             -0.6666666865348816 * 2.069999933242798 * ustar * ustar);
        } else {
            EXPECT_EQ(ch.s.ierr, 1);
        }
    }
}

// --- Continuity and advance ----------------------------------------------------------------

TEST(Continuity, ForwardStepFirstThenAdamsBashforthAndDryCellsClipped)
{
    Channel ch(6, 3, 10.0, 10.0, 0.0, 0.03);
    ch.uniform(1.0, 0.0);
    const std::size_t c = ch.s.cell(3, 1);
    const std::size_t east = ch.s.face(4, 1);
    // A unit volume flux of 1 m3/s out of a 100 m2 cell: dh = -0.01 m per second.
    ch.s.qxi[east] = 1.0 * (0.5 * (ch.s.J[ch.s.node(4, 1)] + ch.s.J[ch.s.node(4, 2)]));
    ch.p.dt = 1.0;
    ch.s.it = 1;
    physics::SolveContinuity(ch.s, ch.p);
    EXPECT_NEAR(ch.s.h_new[c], 1.0 - 0.01, 1e-15);
    ch.s.it = 2;
    ch.s.qxi[east] *= 3.0;
    physics::SolveContinuity(ch.s, ch.p);
    EXPECT_NEAR(ch.s.h_new[c], 1.0 + 1.5 * (-0.03) - 0.5 * (-0.01), 1e-15);
    // A cell that would go to -0.01 m ends at 0; its next step is h + 1.5 dh.
    ch.s.h[c] = 0.02;
    physics::SolveContinuity(ch.s, ch.p);
    EXPECT_EQ(ch.s.h_new[c], 0.0);
    EXPECT_EQ(ch.s.dh_prev[c], 0.0);
    ch.s.h[c] = 1.0;
    physics::SolveContinuity(ch.s, ch.p);
    EXPECT_NEAR(ch.s.h_new[c], 1.0 + 1.5 * (-0.03), 1e-15);
}

struct AdvanceCase {
    const char* name;
    double depth;  // of cells (2, 1) and (3, 1), so of the xi-face (3, 1)
    bool aborts;
    const char* logLine;
};

class AdvanceTable : public testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceTable, FaceDepthAbort)
{
    const AdvanceCase& c = GetParam();
    Channel ch(6, 3, 10.0, 10.0, 0.0, 0.03);
    ch.uniform(1.0, 0.0);
    for (int i = 2; i <= 3; ++i)
        ch.s.h_new[ch.s.cell(i, 1)] = c.depth;
    physics::AdvanceTimeLevel(ch.s, ch.p, ch.io);
    EXPECT_EQ(ch.s.ierr, c.aborts ? 1 : 0);
    EXPECT_EQ(ch.log.str(), c.logLine);
    if (c.aborts) {
        std::string consoleLine = c.logLine;
        consoleLine[0] = 's';  // the console line starts in lower case
        EXPECT_EQ(ch.console.str(), consoleLine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Advance, AdvanceTable,
    testing::Values(AdvanceCase{"Exactly1000Passes", 1000.0, false, ""},
                    AdvanceCase{"Over1000Aborts", 1000.001, true,
                                "Sub next. worning large depth(m)    3    1      0.100E+04\n"},
                    AdvanceCase{"Large", 1234.5, true,
                                "Sub next. worning large depth(m)    3    1      0.123E+04\n"},
                    AdvanceCase{"NaNAborts", std::numeric_limits<double>::quiet_NaN(), true,
                                "Sub next. worning large depth(m)    2    1            NaN\n"},
                    AdvanceCase{"InfinityAborts", std::numeric_limits<double>::infinity(), true,
                                "Sub next. worning large depth(m)    2    1       Infinity\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Continuity, AdvanceVelocitiesAndNonFiniteDischarge)
{
    Channel ch(6, 3, 10.0, 10.0, 0.0, 0.03);
    ch.p.hst = 0.05;
    ch.uniform(0.05, 0.0);
    ch.s.qxi_new[ch.s.face(3, 1)] = 0.1;
    ch.s.qeta_new[ch.s.face(3, 1)] = 0.7;
    physics::AdvanceTimeLevel(ch.s, ch.p, ch.io);
    EXPECT_DOUBLE_EQ(ch.s.U[ch.s.face(3, 1)], 0.1 / 0.05);  // a face depth equal to hst flows
    EXPECT_EQ(ch.s.V[ch.s.face(3, 1)], 0.0);                // bank face j = 1
    EXPECT_EQ(ch.s.h[ch.s.cell(3, 3)], ch.s.h_new[ch.s.cell(3, 2)]);
    ch.s.qxi_new[ch.s.face(4, 2)] = std::numeric_limits<double>::infinity();
    physics::AdvanceTimeLevel(ch.s, ch.p, ch.io);
    EXPECT_EQ(ch.s.ierr, 1);
    EXPECT_EQ(ch.log.str(), "Sub next. worning non-finite discharge    4    2       Infinity\n");
}

// --- Boundary conditions -------------------------------------------------------------------

TEST(Boundary, HydrographInterpolatesWithinRows)
{
    Channel ch(8, 4, 10.0, 5.0, 0.001, 0.03);
    ch.uniform(1.0, 0.0);
    ch.hq.hq_nstep = 4;
    ch.hq.hq_flow[1] = 10.0;
    ch.hq.hq_flow[2] = 30.0;
    ch.hq.hq_flow[3] = 30.0;
    const double expected[] = {15.0, 20.0, 25.0, 30.0, 30.0};
    for (const double q : expected) {
        ch.s.it += 1;
        physics::ApplyBoundaryConditions(ch.s, ch.p, ch.hq, ch.io);
        EXPECT_DOUBLE_EQ(ch.s.q_in, q) << "step " << ch.s.it;
    }
    EXPECT_EQ(ch.s.hq_row, 2);
    EXPECT_EQ(ch.s.hq_step, 1);
}

TEST(Boundary, LastStepOfTheHydrographReadsNoRowBehindTheCopy)
{
    // Two rows of 2 steps and the copy of row 2 as row 3: step 4 reaches row 3, the end of
    // the table. What lies behind it must not enter, not even times a weight of 0.
    Channel ch(8, 4, 10.0, 5.0, 0.001, 0.03);
    ch.uniform(1.0, 0.0);
    ch.hq.n_hq = 2;
    ch.hq.hq_nstep = 2;
    const double levels[] = {0.0, 11.0, 11.5, 11.5};
    const double flows[] = {0.0, 10.0, 20.0, 20.0};
    for (int k = 1; k <= 3; ++k) {
        ch.hq.hq_level[k] = levels[k];
        ch.hq.hq_flow[k] = flows[k];
    }
    ch.hq.hq_level[4] = ch.hq.hq_flow[4] = std::numeric_limits<double>::quiet_NaN();
    for (int step = 1; step <= 4; ++step) {
        ch.s.it = step;
        physics::ApplyBoundaryConditions(ch.s, ch.p, ch.hq, ch.io);
    }
    EXPECT_EQ(ch.s.hq_row, 3);
    EXPECT_EQ(ch.s.q_in, 20.0);
    // The outlet takes the level of row 3: 11.5 m over the bed of the last cell column.
    const std::size_t last = ch.s.cell(7, 2);
    EXPECT_DOUBLE_EQ(ch.s.h_new[last], 11.5 - ch.s.zb[last]);
}

struct InflowCase {
    const char* name;
    double q_in;      // [m3/s]
    double depth[3];  // of the inflow cells j = 1..3
};

class InflowTable : public testing::TestWithParam<InflowCase> {};

TEST_P(InflowTable, FacesCarryTheHydrographDischarge)
{
    const InflowCase& c = GetParam();
    Channel ch(8, 4, 10.0, 5.0, 0.001, 0.03);
    ch.uniform(1.0, 0.0);
    ch.s.zb[ch.s.cell(1, 2)] -= 0.1;  // the lowest inflow cell
    for (int j = 1; j <= 3; ++j)
        ch.s.h[ch.s.cell(1, j)] = c.depth[j - 1];
    physics::DistributeInflow(ch.s, c.q_in);
    double total = 0.0;
    for (int j = 1; j <= 3; ++j) {
        total += ch.s.qxi_new[ch.s.face(1, j)]
                 / (0.5 * (ch.s.J[ch.s.node(1, j)] + ch.s.J[ch.s.node(1, j + 1)]));
    }
    EXPECT_NEAR(total, c.q_in, 1e-12 * (1.0 + c.q_in));
    for (int j = 1; j <= 3; ++j)
        EXPECT_TRUE(std::isfinite(ch.s.qxi_new[ch.s.face(1, j)]));
    if (c.depth[0] == 0.0 && c.depth[1] == 0.0 && c.depth[2] == 0.0 && c.q_in > 0.0) {
        EXPECT_GT(ch.s.qxi_new[ch.s.face(1, 2)], 0.0);  // a dry column takes it at its lowest
        EXPECT_EQ(ch.s.qxi_new[ch.s.face(1, 1)], 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boundary, InflowTable,
    testing::Values(InflowCase{"Ordinary", 25.0, {1.0, 1.2, 0.8}},
                    InflowCase{"ZeroDischargeZeroFaces", 0.0, {1.0, 1.2, 0.8}},
                    InflowCase{"CoefficientAbove999", 5.0e5, {0.1, 0.1, 0.1}},
                    InflowCase{"DryColumnStillTakesInflow", 25.0, {0.0, 0.0, 0.0}}),
    [](const auto& info) { return std::string(info.param.name); });

class UniformOutletTable : public testing::TestWithParam<double> {};

TEST_P(UniformOutletTable, DepthCanRiseAndWidthIsTheFaceLength)
{
    // The outlet cells hold 0.3 m but the discharge needs the normal depth of 1 m2/s; the
    // channel is turned by the parameter's angle, so that the outlet faces lie askew in x, y.
    const double angle = GetParam();
    Channel ch(8, 4, 10.0, 5.0, 0.001, 0.03);
    ch.reshape(
        [angle](int i, int j, double& x, double& y) {
            const double a = (i - 1) * 10.0, b = (j - 1) * 5.0;
            x = a * std::cos(angle) - b * std::sin(angle);
            y = a * std::sin(angle) + b * std::cos(angle);
        },
        [](double, double) { return 10.0; });
    ch.p.idown = 2;
    ch.uniform(0.3, 1.0);
    // 1 m2/s along the channel: qxi = q / dx on every face whatever the turn.
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 8; ++i)
            ch.s.qxi_new[ch.s.face(i, j)] = 1.0 / 10.0;
    ch.constantHydrograph(0.0, 15.0);
    ch.s.it = 1;
    physics::ApplyBoundaryConditions(ch.s, ch.p, ch.hq, ch.io);
    const double hn = std::pow(0.03 * 1.0 / std::sqrt(0.001), 0.6);
    const std::size_t last = ch.s.cell(7, 2);
    EXPECT_NEAR(ch.s.h_new[last], hn, 1e-5 * hn);
    // The bisection itself: given more than enough depth it falls to the normal depth.
    EXPECT_NEAR(physics::DownstreamUniformDepth(3.0, 5.0, 0.03, 0.001, 5.0), hn, 1e-5);
    EXPECT_EQ(physics::DownstreamUniformDepth(0.7, 0.0, 0.03, 0.001, 5.0), 0.7);
}

INSTANTIATE_TEST_SUITE_P(Boundary, UniformOutletTable, testing::Values(0.0, 0.7853981633974483),
                         [](const auto& info) {
                             return std::string(info.param == 0.0 ? "Straight" : "Turned45");
                         });

// --- Sediment constants --------------------------------------------------------------------

struct GrainCase {
    const char* name;
    double d;         // [m]
    double tauStarC;  // critical Shields number
    double w0;        // settling velocity [m/s], 0: not checked
};

class GrainTable : public testing::TestWithParam<GrainCase> {};

TEST_P(GrainTable, CriticalShieldsAndSettlingVelocity)
{
    const GrainCase& c = GetParam();
    EXPECT_NEAR(veks::engines::CriticalShields(c.d, 2.65, veks::solver::kGravity), c.tauStarC, 5e-5);
    if (c.w0 > 0.0) {
        EXPECT_NEAR(veks::engines::SettlingVelocity(c.d, 2.65, veks::solver::kGravity, veks::solver::kRubey36Nu2), c.w0, 5e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Sediment, GrainTable,
                         testing::Values(GrainCase{"Sand1mm", 0.001, 0.03401, 0.0980},
                                         GrainCase{"Gravel10mm", 0.01, 0.05003, 0.0},
                                         // 0.303 cm lies below the widened band limit 0.303000003
                                         // and so in the second band, 134.6 d^(31/22).
                                         GrainCase{"BandLimitWidened", 0.00303, 0.0510738, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Boundary, DrySecondColumnGivesTheFloorAlsoBelowTheDatum)
{
    // A dry reach whose bed lies 5 m below the datum: the inflow column takes the lowest bed
    // plus hst, so every one of its cells is dry, and the inflow enters at its lowest cell.
    Channel ch(8, 4, 10.0, 5.0, 0.001, 0.03, -5.0);
    ch.uniform(0.0, 0.0);
    ch.s.zb[ch.s.cell(1, 2)] -= 0.1;
    ch.constantHydrograph(-10.0, 25.0);
    ch.s.it = 1;
    physics::ApplyBoundaryConditions(ch.s, ch.p, ch.hq, ch.io);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(ch.s.h_new[ch.s.cell(1, j)], 0.0) << j;
    EXPECT_GT(ch.s.qxi_new[ch.s.face(1, 2)], 0.0);
    EXPECT_EQ(ch.s.qxi_new[ch.s.face(1, 1)], 0.0);
}

TEST(Boundary, FreeOutletAndLevelsBelowTheBed)
{
    // Free outlet (type 9): three contributing cells of depths 1, 1 and 2 m over a 10 m bed
    // give 10 + 0.9 x 4/3 = 11.2 m; a cell whose bed lies above that level gets depth 0.
    Channel ch(8, 5, 10.0, 5.0, 0.0, 0.03);
    ch.p.idown = 9;
    ch.uniform(1.0, 0.0);
    const double depths[] = {1.0, 1.0, 2.0, 0.0};
    for (int j = 1; j <= 4; ++j) {
        for (int i = 6; i <= 8; ++i)
            ch.s.zb[ch.s.cell(i, j)] = j == 4 ? 12.0 : 10.0;
        ch.s.h[ch.s.cell(7, j)] = depths[j - 1];    // the counted column mx - 1
        ch.s.h_new[ch.s.cell(8, j)] = depths[j - 1];  // the level left by the last step
    }
    ch.s.it = 1;
    physics::ApplyBoundaryConditions(ch.s, ch.p, ch.hq, ch.io);
    for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(ch.s.h_new[ch.s.cell(7, j)], 1.2, 1e-6) << j;
    EXPECT_EQ(ch.s.h_new[ch.s.cell(7, 4)], 0.0);
    EXPECT_EQ(ch.s.h_new[ch.s.cell(8, 4)], 0.0);
}

TEST(Boundary, UniformOutletWithoutWaterFallsBackToLowestBed)
{
    Channel ch(8, 4, 10.0, 5.0, 0.001, 0.03);
    ch.p.idown = 2;
    ch.uniform(0.0, 0.0);
    ch.s.it = 1;
    physics::ApplyBoundaryConditions(ch.s, ch.p, ch.hq, ch.io);
    EXPECT_NE(ch.console.str().find("下流端水位が設定できません。"), std::string::npos);
    // The lowest bed plus hst leaves depth hst, which counts as dry.
    EXPECT_EQ(ch.s.h_new[ch.s.cell(7, 1)], 0.0);

    // The third line gives that level in free format, every digit kept.
    Channel odd(8, 4, 10.0, 5.0, 0.001, 0.03);
    odd.p.idown = 2;
    odd.uniform(0.0, 0.0);
    for (int j = 1; j <= 3; ++j)
        odd.s.zb[odd.s.cell(8, j)] = 12.3456789 + 0.1 * j;
    odd.s.it = 1;
    physics::ApplyBoundaryConditions(odd.s, odd.p, odd.hq, odd.io);
    std::istringstream lines(odd.console.str());
    std::string line;
    for (int k = 0; k < 3; ++k)
        std::getline(lines, line);
    EXPECT_EQ(std::stod(line), odd.s.zb[odd.s.cell(8, 1)] + odd.p.hst) << line;
}

// --- Momentum ------------------------------------------------------------------------------

TEST(Momentum, StructureLinesCloseTheirFaces)
{
    // Flow along the channel over a cross slope of the water surface, so that both kinds of
    // face would carry water; type 1 closes the xi-face, 2 the eta-face, 3 both.
    Channel ch(8, 5, 10.0, 5.0, 0.001, 0.03);
    ch.uniform(1.0, 1.0);
    for (int j = 0; j <= 5; ++j)
        for (int i = 0; i <= 8; ++i)
            ch.s.h[ch.s.cell(i, j)] = ch.s.h_new[ch.s.cell(i, j)] = 1.0 + 0.1 * j;
    ch.s.it = 1;
    physics::ComputeDepthMeans(ch.s);
    ch.p.n_line = 3;
    const int lines[3][3] = {{4, 2, 1}, {5, 3, 3}, {3, 3, 2}};
    for (int k = 1; k <= 3; ++k) {
        ch.p.line_i[k] = lines[k - 1][0];
        ch.p.line_j[k] = lines[k - 1][1];
        ch.p.line_type[k] = lines[k - 1][2];
    }
    physics::SolveMomentumXi(ch.s, ch.p);
    physics::SolveMomentumEta(ch.s, ch.p);
    auto xi = [&](int i, int j) { return ch.s.qxi_new[ch.s.face(i, j)]; };
    auto eta = [&](int i, int j) { return ch.s.qeta_new[ch.s.face(i, j)]; };
    EXPECT_EQ(xi(4, 2), 0.0);
    EXPECT_NE(eta(4, 2), 0.0);
    EXPECT_EQ(xi(5, 3), 0.0);
    EXPECT_EQ(eta(5, 3), 0.0);
    EXPECT_NE(xi(3, 3), 0.0);
    EXPECT_EQ(eta(3, 3), 0.0);
    EXPECT_NE(xi(4, 3), 0.0);
    EXPECT_NE(eta(4, 3), 0.0);
}
