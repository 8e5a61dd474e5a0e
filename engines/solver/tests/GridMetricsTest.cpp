/*
 * Checks the grid metrics and the node velocities derived from them on small rectangular grids,
 * where the expected values can be worked out by hand. Each test fills node coordinates, computes
 * the metrics and, for velocities, sets face values before the conversion, which scales them by
 * the metrics.
 */
#include "GridMetrics.h"

#include <gtest/gtest.h>

using namespace veks::solver;

namespace {

SolverState RectangularGrid(int mx, int ny, double dx, double dy)
{
    SolverState s;
    s.allocate(mx, ny);
    for (int i = 1; i <= mx; ++i) {
        for (int j = 1; j <= ny; ++j) {
            s.x[s.node(i, j)] = (i - 1) * dx;
            s.y[s.node(i, j)] = (j - 1) * dy;
        }
    }
    return s;
}

TEST(GridMetrics, RectangularGridHasConstantMetricsUpToTheEdges)
{
    SolverState s = RectangularGrid(4, 3, 10.0, 5.0);
    ASSERT_FALSE(ComputeGridMetrics(s).has_value());
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const std::size_t k = s.node(i, j);
            // Differences of these whole-number coordinates are exact, so equality is strict; the
            // inverses below allow for rounding.
            EXPECT_EQ(s.x_xi[k], 10.0);
            EXPECT_EQ(s.y_eta[k], 5.0);
            EXPECT_EQ(s.x_eta[k], 0.0);
            EXPECT_EQ(s.y_xi[k], 0.0);
            EXPECT_DOUBLE_EQ(s.J[k], 1.0 / 50.0);
            EXPECT_DOUBLE_EQ(s.xi_x[k], 0.1);
            EXPECT_DOUBLE_EQ(s.eta_y[k], 0.2);
            EXPECT_EQ(s.xi_y[k], 0.0);
            EXPECT_EQ(s.eta_x[k], 0.0);
        }
    }
}

TEST(GridMetrics, MirroredGridGivesNegativeJacobianAndCoincidentNodesAreReported)
{
    // The negative lateral spacing makes the Jacobian 1 / (10 x -5) = -0.02, which is accepted
    // rather than reported.
    SolverState s = RectangularGrid(3, 3, 10.0, -5.0);
    ASSERT_FALSE(ComputeGridMetrics(s).has_value());
    EXPECT_LT(s.J[s.node(2, 2)], 0.0);

    SolverState d = RectangularGrid(3, 3, 10.0, 5.0);
    // With nodes 2 and 3 of row 1 both moved onto node 1, the differences along the row vanish at
    // (1, 1), so the cell area there is zero and no inverse exists.
    d.x[d.node(2, 1)] = d.x[d.node(1, 1)];
    d.x[d.node(3, 1)] = d.x[d.node(1, 1)];
    const auto bad = ComputeGridMetrics(d);
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(*bad, std::make_pair(1, 1));
}

TEST(ContravariantVelocity, UniformFaceVelocityGivesNodeVelocityEverywhere)
{
    SolverState s = RectangularGrid(4, 3, 10.0, 5.0);
    ComputeGridMetrics(s);
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 2; ++j) {
            // Times dx = 10 this gives u = 0.5, and the flux below gives qx = 0.25.
            s.U[s.face(i, j)] = 0.05;
            s.qxi[s.face(i, j)] = 0.025;
        }
    }
    ComputeContravariantVelocity(s);
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const std::size_t k = s.node(i, j);
            EXPECT_DOUBLE_EQ(s.u[k], 0.5) << i << " " << j;
            EXPECT_EQ(s.v[k], 0.0);
            EXPECT_DOUBLE_EQ(s.qx[k], 0.25);
            EXPECT_DOUBLE_EQ(s.speed[k], 0.5);
        }
    }
}

TEST(ContravariantVelocity, EdgeNodesRepeatTheirOnlyFace)
{
    SolverState s = RectangularGrid(3, 3, 10.0, 5.0);
    ComputeGridMetrics(s);
    s.U[s.face(2, 1)] = 0.1;
    s.U[s.face(2, 2)] = 0.3;
    // Differs from its neighbour so that a wrong average shows: mixing both faces at node (3, 3)
    // would give 0.3 x 5 = 1.5 instead of 0.4 x 5 = 2.
    s.V[s.face(1, 3)] = 0.2;
    s.V[s.face(2, 3)] = 0.4;
    ComputeContravariantVelocity(s);
    EXPECT_DOUBLE_EQ(s.u[s.node(2, 2)], 2.0);  // mean of 0.1 and 0.3, times dx
    EXPECT_DOUBLE_EQ(s.u[s.node(2, 3)], 3.0);  // row 3 uses face row 2 twice
    EXPECT_DOUBLE_EQ(s.v[s.node(3, 3)], 2.0);  // column 3 uses face column 2 twice
}

}  // namespace
