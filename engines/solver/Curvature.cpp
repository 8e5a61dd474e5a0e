#include "Curvature.h"

#include "PhysicsConstants.h"
#include "StepRegion.h"

#include <cmath>

namespace veks::solver::physics {

// Curvature of the streamline through a node, from the velocity gradient:
//   c = -(u^2 v_x - u v u_x + u v v_y - v^2 u_y) / S^3,  S = |(u, v)|
// with the Cartesian derivatives from grid-line differences (one-sided at the ends):
//   u_x = xi_x u_xi + eta_x u_eta,  u_y = xi_y u_xi + eta_y u_eta.
// A clockwise streamline has positive c. Curvatures sharper than 1/Rmin are set to 0.
void ComputeStreamlineCurvature(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const auto& u = s.u;
    const auto& v = s.v;
    // Difference along a grid line of the node array a, one-sided at the first and last node.
    auto along = [](const Field& a, std::size_t lo, std::size_t at, std::size_t hi,
                    bool first, bool last) {
        if (first)
            return a[hi] - a[at];
        if (last)
            return a[at] - a[lo];
        return 0.5 * (a[hi] - a[lo]);
    };
    OnStepThreads(s.size(), [&] {
#pragma omp for schedule(static)
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= mx; ++i) {
                const std::size_t k = s.node(i, j);
                const double uu = u[k];
                const double vv = v[k];
                const double S = std::sqrt(uu * uu + vv * vv);
                double c = 0.0;
                if (S > kTinySpeedCurv) {
                    const std::size_t iw = s.node(i > 1 ? i - 1 : i, j);
                    const std::size_t ie = s.node(i < mx ? i + 1 : i, j);
                    const std::size_t js = s.node(i, j > 1 ? j - 1 : j);
                    const std::size_t jn = s.node(i, j < ny ? j + 1 : j);
                    const double u_xi = along(u, iw, k, ie, i == 1, i == mx);
                    const double v_xi = along(v, iw, k, ie, i == 1, i == mx);
                    const double u_eta = along(u, js, k, jn, j == 1, j == ny);
                    const double v_eta = along(v, js, k, jn, j == 1, j == ny);
                    const double u_x = s.xi_x[k] * u_xi + s.eta_x[k] * u_eta;
                    const double u_y = s.xi_y[k] * u_xi + s.eta_y[k] * u_eta;
                    const double v_x = s.xi_x[k] * v_xi + s.eta_x[k] * v_eta;
                    const double v_y = s.xi_y[k] * v_xi + s.eta_y[k] * v_eta;
                    c = -(uu * uu * v_x - uu * vv * u_x + uu * vv * v_y - vv * vv * u_y)
                        / (S * S * S);
                }
                if (std::fabs(c) > p.inv_rmin)
                    c = 0.0;
                s.curv[k] = c * s.curvw[k];
            }
        }
    });
}

}  // namespace veks::solver::physics
