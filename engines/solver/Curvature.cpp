#include "Curvature.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "StepRegion.h"

#include <cmath>

namespace veks::solver::physics {

namespace {

// Difference of the node array a at node k along a grid line whose neighbours lie step
// elements away: one-sided at the first and last node.
template <Side side>
[[gnu::always_inline]] inline double Along(const double* a, std::size_t k, std::size_t step)
{
    if constexpr (side == kFirst)
        return a[k + step] - a[k];
    else if constexpr (side == kLast)
        return a[k] - a[k - step];
    else
        return 0.5 * (a[k + step] - a[k - step]);
}

// The curvature of node k goes to curv[k - base].
struct CurvatureArrays {
    const double *u, *v, *xi_x, *xi_y, *eta_x, *eta_y, *curvw;
    double* curv;
    std::size_t W, base;
    double invRmin;
};

// Curvature of node k, branch-free, so that the loop over the inner nodes of a row vectorises.
template <Side column, Side row>
[[gnu::always_inline]] inline void CurvatureAt(const CurvatureArrays& a, std::size_t k)
{
    const double uu = a.u[k];
    const double vv = a.v[k];
    const double S = std::sqrt(uu * uu + vv * vv);
    const double u_xi = Along<column>(a.u, k, 1);
    const double v_xi = Along<column>(a.v, k, 1);
    const double u_eta = Along<row>(a.u, k, a.W);
    const double v_eta = Along<row>(a.v, k, a.W);
    const double u_x = a.xi_x[k] * u_xi + a.eta_x[k] * u_eta;
    const double u_y = a.xi_y[k] * u_xi + a.eta_y[k] * u_eta;
    const double v_x = a.xi_x[k] * v_xi + a.eta_x[k] * v_eta;
    const double v_y = a.xi_y[k] * v_xi + a.eta_y[k] * v_eta;
    const double bend =
        -(uu * uu * v_x - uu * vv * u_x + uu * vv * v_y - vv * vv * u_y) / (S * S * S);
    double c = S > kTinySpeedCurv ? bend : 0.0;
    c = std::fabs(c) > a.invRmin ? 0.0 : c;
    a.curv[k - a.base] = c * a.curvw[k];
}

// The nodes k0..k1 of a row, k0 in column 1 and k1 in column mx (mx >= 2).
template <Side row>
VEKS_ROW_KERNEL void CurvatureRow(const CurvatureArrays a, std::size_t k0, std::size_t k1)
{
    CurvatureAt<kFirst, row>(a, k0);
#pragma omp simd
    for (std::size_t k = k0 + 1; k < k1; ++k)
        CurvatureAt<kInner, row>(a, k);
    CurvatureAt<kLast, row>(a, k1);
}

}  // namespace

void StreamlineCurvatureOfRow(SolverState& s, const SolverParams& p, int j)
{
    StreamlineCurvatureOfRow(s, p, j, s.curv.data() + s.node(0, j));
}

void StreamlineCurvatureOfRow(const SolverState& s, const SolverParams& p, int j, double* row)
{
    const CurvatureArrays a{s.u.data(),     s.v.data(),     s.xi_x.data(),
                            s.xi_y.data(),  s.eta_x.data(), s.eta_y.data(),
                            s.curvw.data(), row,            static_cast<std::size_t>(s.mx + 1),
                            s.node(0, j),   p.inv_rmin};
    const std::size_t k0 = s.node(1, j), k1 = s.node(s.mx, j);
    if (j == 1)
        CurvatureRow<kFirst>(a, k0, k1);
    else if (j == s.ny)
        CurvatureRow<kLast>(a, k0, k1);
    else
        CurvatureRow<kInner>(a, k0, k1);
}

// Curvature of the streamline through a node, from the velocity gradient:
//   c = -(u^2 v_x - u v u_x + u v v_y - v^2 u_y) / S^3,  S = |(u, v)|
// with the Cartesian derivatives from grid-line differences (one-sided at the ends):
//   u_x = xi_x u_xi + eta_x u_eta,  u_y = xi_y u_xi + eta_y u_eta.
// A clockwise streamline has positive c. Curvatures sharper than 1/Rmin are set to 0.
void ComputeStreamlineCurvature(SolverState& s, const SolverParams& p)
{
    OnStepThreads(s, [&] {
#pragma omp for schedule(static)
        for (int j = 1; j <= s.ny; ++j)
            StreamlineCurvatureOfRow(s, p, j);
    });
}

}  // namespace veks::solver::physics
