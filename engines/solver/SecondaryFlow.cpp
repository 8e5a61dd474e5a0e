#include "SecondaryFlow.h"

#include "PhysicsConstants.h"
#include "StepRegion.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::physics {

namespace {

// Intensity of the secondary-flow stress at one location per unit of h^2, for the metric
// pairs of both grid directions:
//   P = B (2 s c m_y + (c^2 - s^2) m_x), Q = B (2 c s m_x - (c^2 - s^2) m_y)
// with B = h^2 |V|^2 / (r J) and (c, s) = (u, v) / |V| the flow direction, so that
//   B 2 s c = h^2 2 u v / (r J),  B (c^2 - s^2) = h^2 (u^2 - v^2) / (r J).
// Still water (|V| at most 1e-7) takes the direction (1, 0).
struct Intensities {
    double* Pxi;
    double* Qxi;
    double* Peta;
    double* Qeta;
};

void SetIntensity(const Intensities& out, std::size_t k, double u, double v, double J, double r,
                  double xix, double xiy, double etax, double etay)
{
    const double uu = u * u, vv = v * v;
    const double inverse = 1.0 / (r * J);
    double sc2, cs;
    if (uu + vv > kTinyRadius * kTinyRadius) {
        sc2 = 2.0 * u * v * inverse;
        cs = (uu - vv) * inverse;
    } else {
        sc2 = 0.0;
        cs = (uu + vv) * inverse;
    }
    out.Pxi[k] = sc2 * xiy + cs * xix;
    out.Qxi[k] = sc2 * xix - cs * xiy;
    out.Peta[k] = sc2 * etay + cs * etax;
    out.Qeta[k] = sc2 * etax - cs * etay;
}

// N = 5 x - 15.6 x^2 + 37.5 x^3 with x = sqrt(g) n / (kappa hf^(1/6)); hf13 = hf^(-1/3).
double Strength(double n, double kappa, double hf13)
{
    const double x = kSqrtGravity * n * std::sqrt(hf13) / kappa;
    return 5.0 * x - kSecondary2 * x * x + kSecondary3 * x * x * x;
}

}  // namespace

// Contravariant component of the divergence of the secondary-flow stress
//   N (h^2 |V|^2 / r) [[-sin 2t, cos 2t], [cos 2t, sin 2t]]
// in conservative form with unit spacing:
//   face = N (m_y,f ((P_C - P_D) + (P_A - P_B)) - m_x,f ((Q_A - Q_B) + (Q_C - Q_D)))
// A, B along xi and C, D along eta, each P and Q its intensity times its depth squared.
// Zero where the curvature changes sign around the face. The intensities of the nodes and
// the cells are computed once; every face then combines four of them.
void ComputeSecondaryFlow(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const std::size_t W = static_cast<std::size_t>(mx + 1);
    auto& r = s.work[0];
    const Intensities node{s.work[3].data(), s.work[4].data(), s.work[5].data(),
                           s.work[6].data()};
    const Intensities cell{s.work[7].data(), s.work[8].data(), s.work[9].data(),
                           s.work[10].data()};
    OnStepThreads(s.size(), [&] {
        // Radii of the nodes; 0 on the straight nodes and on row 0 and column 0.
#pragma omp for schedule(static)
        for (int j = 0; j <= ny; ++j) {
            for (int i = 0; i <= mx; ++i) {
                const std::size_t k = s.node(i, j);
                r[k] = i > 0 && j > 0 && std::fabs(s.curv[k]) >= kTinyRadius ? 1.0 / s.curv[k]
                                                                             : 0.0;
            }
        }
#pragma omp for schedule(static)
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= mx; ++i) {
                const std::size_t k = s.node(i, j);
                SetIntensity(node, k, s.u[k], s.v[k], s.J[k], r[k], s.xi_x[k], s.xi_y[k],
                             s.eta_x[k], s.eta_y[k]);
                if (i < mx && j < ny) {
                    SetIntensity(cell, k, s.cellMean(s.u, i, j), s.cellMean(s.v, i, j), s.Jc[k],
                                 s.cellMean(r, i, j), s.xix_c[k], s.xiy_c[k], s.etax_c[k],
                                 s.etay_c[k]);
                }
            }
        }
        const double* h = s.h.data();
        // Whether the radius of node k has the sign of its five neighbours at the given offsets.
        auto sameSign = [&](std::size_t k, std::initializer_list<std::size_t> offsets) {
            const double r0 = r[k];
            for (const std::size_t o : offsets)
                if (r0 * r[k + o] <= 0.0)
                    return false;
            return true;
        };
        const std::size_t up = W, down = 0 - W, east = 1, west = 0 - std::size_t{1};

        // xi-faces (i, j) between cells B = (i-1, j) and A = (i, j); C and D the nodes (i, j+1)
        // and (i, j).
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 1; i <= mx - 1; ++i) {
                const std::size_t f = s.face(i, j);
                double value = 0.0;
                const double hf = 0.5 * (h[f - 1] + h[f]);
                if (sameSign(f, {up, east, east + up, west, west + up}) && hf > p.hst) {
                    const double hA = h[f], hB = h[f - 1];
                    const double hC = j == ny - 1
                                          ? 0.5 * (h[f - 1] + h[f])
                                          : 0.25 * (h[f - 1] + h[f] + h[f + W - 1] + h[f + W]);
                    const double hD = j == 1 ? 0.5 * (h[f - 1] + h[f])
                                             : 0.25 * (h[f - W - 1] + h[f - W] + h[f - 1] + h[f]);
                    const std::size_t C = f + W, D = f;
                    const double PA = hA * hA * cell.Pxi[f], QA = hA * hA * cell.Qxi[f];
                    const double PB = hB * hB * cell.Pxi[f - 1], QB = hB * hB * cell.Qxi[f - 1];
                    const double PC = hC * hC * node.Peta[C], QC = hC * hC * node.Qeta[C];
                    const double PD = hD * hD * node.Peta[D], QD = hD * hD * node.Qeta[D];
                    // Roughness of the cells beside the face, valid in both roughness modes.
                    const double nf = 0.5 * (s.n[f - 1] + s.n[f]);
                    value = Strength(nf, p.kappa, s.hf13_xi[f])
                            * (s.xiy_fxi[f] * ((PC - PD) + (PA - PB))
                               - s.xix_fxi[f] * ((QA - QB) + (QC - QD)));
                }
                s.sfxi[f] = value;
            }
        }

        // eta-faces (i, j) between cells D = (i, j-1) and C = (i, j); A and B the nodes (i+1, j)
        // and (i, j).
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 1; i <= mx - 1; ++i) {
                const std::size_t f = s.face(i, j);
                double value = 0.0;
                const double hf = 0.5 * (h[f - W] + h[f]);
                if (sameSign(f, {up, east, east + up, down, east + down}) && hf > p.hst) {
                    const double hA = 0.25 * (h[f - W] + h[f - W + 1] + h[f] + h[f + 1]);
                    const double hB = i == 1 ? 0.5 * (h[f - W] + h[f])
                                             : 0.25 * (h[f - W - 1] + h[f - 1] + h[f - W] + h[f]);
                    const double hC = h[f], hD = h[f - W];
                    const std::size_t A = f + 1, B = f;
                    const double PA = hA * hA * node.Pxi[A], QA = hA * hA * node.Qxi[A];
                    const double PB = hB * hB * node.Pxi[B], QB = hB * hB * node.Qxi[B];
                    const double PC = hC * hC * cell.Peta[f], QC = hC * hC * cell.Qeta[f];
                    const double PD = hD * hD * cell.Peta[f - W], QD = hD * hD * cell.Qeta[f - W];
                    const double nf = 0.5 * (s.n[f - W] + s.n[f]);
                    value = Strength(nf, p.kappa, s.hf13_eta[f])
                            * (s.etay_feta[f] * ((PC - PD) + (PA - PB))
                               - s.etax_feta[f] * ((QA - QB) + (QC - QD)));
                }
                s.sfeta[f] = value;
            }
        }
    });
}

}  // namespace veks::solver::physics
