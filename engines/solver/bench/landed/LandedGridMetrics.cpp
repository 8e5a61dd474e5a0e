#include "LandedStep.h"

#include <cmath>

namespace veks::solver::landed {

void ComputeContravariantVelocity(SolverState& s)
{
    const int mx = s.mx;
    const int ny = s.ny;
    for (int j = 1; j <= ny; ++j) {
        const int jl = j == 1 ? 1 : j - 1;
        const int jh = j == ny ? ny - 1 : j;
        for (int i = 1; i <= mx; ++i) {
            const int il = i == 1 ? 1 : i - 1;
            const int ih = i == mx ? mx - 1 : i;
            const std::size_t k = s.node(i, j);
            // Mean of the two xi-faces (cell rows jl, jh) and the two eta-faces
            // (cell columns il, ih) that meet at the node.
            const double Um = (s.U[s.face(i, jl)] + s.U[s.face(i, jh)]) * 0.5;
            const double Vm = (s.V[s.face(il, j)] + s.V[s.face(ih, j)]) * 0.5;
            const double qxim = (s.qxi[s.face(i, jl)] + s.qxi[s.face(i, jh)]) * 0.5;
            const double qetam = (s.qeta[s.face(il, j)] + s.qeta[s.face(ih, j)]) * 0.5;
            s.u[k] = s.x_xi[k] * Um + s.x_eta[k] * Vm;
            s.v[k] = s.y_xi[k] * Um + s.y_eta[k] * Vm;
            s.qx[k] = s.x_xi[k] * qxim + s.x_eta[k] * qetam;
            s.qy[k] = s.y_xi[k] * qxim + s.y_eta[k] * qetam;
            s.speed[k] = std::sqrt(s.u[k] * s.u[k] + s.v[k] * s.v[k]);
        }
    }
}

}  // namespace veks::solver::landed
