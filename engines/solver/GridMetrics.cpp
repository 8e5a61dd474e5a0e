/*
 * Derives the geometry of a curvilinear grid from its node coordinates and, with it, turns
 * staggered face velocities into Cartesian node velocities. ComputeGridMetrics fills the node
 * arrays first and then the face and cell means taken from them, so x and y must be set before it
 * runs. The orientation check reads the J it leaves, and the node velocities read its coordinate
 * derivatives, so both come after it. The velocity part works row by row, either over the whole
 * grid or for a single row called from another loop.
 */
#include "GridMetrics.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "StepRegion.h"

#include <cmath>

namespace veks::solver {

namespace {

double Norm2(double x, double y)
{
    return x * x + y * y;
}

double Dot(double xx, double xy, double ex, double ey)
{
    return xx * ex + xy * ey;
}

// Cell and face means of J and the inverse metrics and the products of the face means, which
// every step needs and which stay as they are for the whole run.
void DeriveMeans(SolverState& s)
{
    const int mx = s.mx;
    const int ny = s.ny;
    // Means of the two end nodes k0 and k1 of a face, stored at index f. J is averaged as it
    // stands, the reciprocal of the determinant, so Jf is not the reciprocal of a mean
    // determinant.
    auto face = [&](std::size_t k0, std::size_t k1, std::size_t f, Field& Jf,
                    Field& xx, Field& xy, Field& ex,
                    Field& ey) {
        Jf[f] = 0.5 * (s.J[k0] + s.J[k1]);
        xx[f] = 0.5 * (s.xi_x[k0] + s.xi_x[k1]);
        xy[f] = 0.5 * (s.xi_y[k0] + s.xi_y[k1]);
        ex[f] = 0.5 * (s.eta_x[k0] + s.eta_x[k1]);
        ey[f] = 0.5 * (s.eta_y[k0] + s.eta_y[k1]);
    };
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= mx; ++i) {
            const std::size_t k = s.node(i, j);
            s.invJ[k] = 1.0 / s.J[k];
            // The xi-face k joins node (i, j) to (i, j + 1), so row ny has none and its entries
            // stay untouched.
            if (j < ny) {
                face(k, s.node(i, j + 1), k, s.Jf_xi, s.xix_fxi, s.xiy_fxi, s.etax_fxi,
                     s.etay_fxi);
                s.invJf_xi[k] = 1.0 / s.Jf_xi[k];
                s.g11_fxi[k] = Norm2(s.xix_fxi[k], s.xiy_fxi[k]);
                // A product of the averaged metrics, not an average of the nodes' products; the
                // two differ where the grid bends.
                s.g12_fxi[k] = Dot(s.xix_fxi[k], s.xiy_fxi[k], s.etax_fxi[k], s.etay_fxi[k]);
            }
            // The eta-face k joins node (i, j) to (i + 1, j), so column mx has none.
            if (i < mx) {
                face(k, s.node(i + 1, j), k, s.Jf_eta, s.xix_feta, s.xiy_feta, s.etax_feta,
                     s.etay_feta);
                s.invJf_eta[k] = 1.0 / s.Jf_eta[k];
                s.g22_feta[k] = Norm2(s.etax_feta[k], s.etay_feta[k]);
                s.g12_feta[k] = Dot(s.xix_feta[k], s.xiy_feta[k], s.etax_feta[k], s.etay_feta[k]);
            }
            if (i < mx && j < ny) {
                s.Jc[k] = s.cellMean(s.J, i, j);
                s.invJc[k] = 1.0 / s.Jc[k];
                s.xix_c[k] = s.cellMean(s.xi_x, i, j);
                s.xiy_c[k] = s.cellMean(s.xi_y, i, j);
                s.etax_c[k] = s.cellMean(s.eta_x, i, j);
                s.etay_c[k] = s.cellMean(s.eta_y, i, j);
            }
        }
    }
}

}  // namespace

// Returns the first node in row order whose determinant is exactly 0, or nothing. The loop still
// runs to its end and divides by that 0, so a caller has to look at the result before using the
// metrics. Needs mx and ny of at least 2, as the one-sided differences read a neighbour.
std::optional<std::pair<int, int>> ComputeGridMetrics(SolverState& s)
{
    const int mx = s.mx;
    const int ny = s.ny;
    std::optional<std::pair<int, int>> degenerate;
    // Differences on the unit computational plane: central inside, one-sided (not halved)
    // at the first and last node of a line.
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= mx; ++i) {
            const std::size_t k = s.node(i, j);
            double dxi_x, dxi_y, deta_x, deta_y;
            if (i == 1) {
                dxi_x = s.x[s.node(2, j)] - s.x[k];
                dxi_y = s.y[s.node(2, j)] - s.y[k];
            } else if (i == mx) {
                dxi_x = s.x[k] - s.x[s.node(mx - 1, j)];
                dxi_y = s.y[k] - s.y[s.node(mx - 1, j)];
            } else {
                dxi_x = (s.x[s.node(i + 1, j)] - s.x[s.node(i - 1, j)]) * 0.5;
                dxi_y = (s.y[s.node(i + 1, j)] - s.y[s.node(i - 1, j)]) * 0.5;
            }
            if (j == 1) {
                deta_x = s.x[s.node(i, 2)] - s.x[k];
                deta_y = s.y[s.node(i, 2)] - s.y[k];
            } else if (j == ny) {
                deta_x = s.x[k] - s.x[s.node(i, ny - 1)];
                deta_y = s.y[k] - s.y[s.node(i, ny - 1)];
            } else {
                deta_x = (s.x[s.node(i, j + 1)] - s.x[s.node(i, j - 1)]) * 0.5;
                deta_y = (s.y[s.node(i, j + 1)] - s.y[s.node(i, j - 1)]) * 0.5;
            }
            s.x_xi[k] = dxi_x;
            s.y_xi[k] = dxi_y;
            s.x_eta[k] = deta_x;
            s.y_eta[k] = deta_y;
            // On a rectangular grid with 2 m along xi and 5 m along eta, det is 2 * 5 = 10 and J
            // is 0.1, which gives xi_x = 5 * 0.1 = 0.5 and eta_y = 2 * 0.1 = 0.2, the reciprocals
            // of the spacings.
            const double det = dxi_x * deta_y - deta_x * dxi_y;
            if (det == 0.0 && !degenerate)
                degenerate = std::make_pair(i, j);
            const double jac = 1.0 / det;
            s.J[k] = jac;
            s.xi_x[k] = deta_y * jac;
            s.xi_y[k] = -(deta_x * jac);
            s.eta_x[k] = -(dxi_y * jac);
            s.eta_y[k] = dxi_x * jac;
        }
    }
    // Only after the full loop, since the means of node (i, j) read the nodes of column i + 1 and
    // row j + 1.
    DeriveMeans(s);
    return degenerate;
}

// Takes the sign of J at node (1, 1) as the reference and reports the first node that departs from
// it as the fold. With one sign throughout, a negative one means a mirrored grid.
GridOrientation CheckGridOrientation(const SolverState& s)
{
    const bool positive = s.J[s.node(1, 1)] > 0.0;
    for (int j = 1; j <= s.ny; ++j) {
        for (int i = 1; i <= s.mx; ++i) {
            if ((s.J[s.node(i, j)] > 0.0) != positive)
                return {GridOrientation::Folded, i, j};
        }
    }
    if (positive)
        return {};
    return {GridOrientation::Mirrored, 1, 1};
}

double CentreLineSpacing(const SolverState& s, int i)
{
    // The middle row: ny = 5 gives 3.1 and so row 3, ny = 4 gives 2.6 and so row 2, the lower of
    // the two middle rows. The spacing reads column i + 1, so i may be at most mx - 1.
    const int jc = static_cast<int>(0.5 * s.ny + 0.6);
    const double dx = s.x[s.node(i + 1, jc)] - s.x[s.node(i, jc)];
    const double dy = s.y[s.node(i + 1, jc)] - s.y[s.node(i, jc)];
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

struct NodeVelocityArrays {
    const double *U, *V, *qxi, *qeta, *x_xi, *x_eta, *y_xi, *y_eta;
    double *u, *v, *qx, *qy, *speed;
};

// Node k from the mean of the two xi-faces k - south, k - north (cell rows) and the two
// eta-faces (cell columns) that meet at it; at the first and last node of a row the single
// cell column beside it counts twice.
template <Side side>
[[gnu::always_inline]] inline void NodeVelocityAt(const NodeVelocityArrays& a, std::size_t k,
                                                  std::size_t south, std::size_t north)
{
    // At the first node both offsets are 0 and at the last both are 1, so the same face is read
    // twice and no index leaves the row's cells.
    const std::size_t west = side == kFirst ? 0 : 1, east = side == kLast ? 1 : 0;
    const double Um = (a.U[k - south] + a.U[k - north]) * 0.5;
    const double Vm = (a.V[k - west] + a.V[k - east]) * 0.5;
    const double qxim = (a.qxi[k - south] + a.qxi[k - north]) * 0.5;
    const double qetam = (a.qeta[k - west] + a.qeta[k - east]) * 0.5;
    const double u = a.x_xi[k] * Um + a.x_eta[k] * Vm;
    const double v = a.y_xi[k] * Um + a.y_eta[k] * Vm;
    a.u[k] = u;
    a.v[k] = v;
    // The discharge vector comes from the averaged face discharges, not from u, v and a node
    // depth.
    a.qx[k] = a.x_xi[k] * qxim + a.x_eta[k] * qetam;
    a.qy[k] = a.y_xi[k] * qxim + a.y_eta[k] * qetam;
    a.speed[k] = std::sqrt(u * u + v * v);
}

// The nodes k0..k1 of a row, k0 in column 1 and k1 in column mx (mx >= 2).
VEKS_ROW_KERNEL void NodeVelocityRow(const NodeVelocityArrays a, std::size_t k0, std::size_t k1,
                                     std::size_t south, std::size_t north)
{
    NodeVelocityAt<kFirst>(a, k0, south, north);
#pragma omp simd
    for (std::size_t k = k0 + 1; k < k1; ++k)
        NodeVelocityAt<kInner>(a, k, south, north);
    NodeVelocityAt<kLast>(a, k1, south, north);
}

// The node velocities of row j.
void NodeVelocities(SolverState& s, int j)
{
    const std::size_t W = static_cast<std::size_t>(s.mx + 1);
    const NodeVelocityArrays a{s.U.data(),    s.V.data(),     s.qxi.data(), s.qeta.data(),
                               s.x_xi.data(), s.x_eta.data(), s.y_xi.data(), s.y_eta.data(),
                               s.u.data(),    s.v.data(),     s.qx.data(),  s.qy.data(),
                               s.speed.data()};
    // The xi-faces of cell rows j - 1 and j, row 1 twice at the first, ny - 1 at the last.
    const std::size_t south = j == 1 ? 0 : W, north = j == s.ny ? W : 0;
    NodeVelocityRow(a, s.node(1, j), s.node(s.mx, j), south, north);
}

}  // namespace

// The unused parameters give it the shape of a row routine called beside another loop. It reads
// face values of rows j - 1 and j alone, so it can run one row behind the face velocities.
void NodeVelocitiesOfRow(SolverState& s, const SolverParams&, int j)
{
    NodeVelocities(s, j);
}

void ComputeContravariantVelocity(SolverState& s)
{
    // Each row writes only its own nodes and reads only face arrays, so the rows can be shared out
    // among threads in any order.
    OnStepThreads(s, [&] {
#pragma omp for schedule(static)
        for (int j = 1; j <= s.ny; ++j)
            NodeVelocities(s, j);
    });
}

}  // namespace veks::solver
