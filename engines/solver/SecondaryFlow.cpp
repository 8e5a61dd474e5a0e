#include "SecondaryFlow.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "StepRegion.h"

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

// Branch-free, so that the loops over the nodes and the cells vectorise.
[[gnu::always_inline]] inline void SetIntensity(const Intensities& out, std::size_t k, double u,
                                                double v, double J, double r, double xix,
                                                double xiy, double etax, double etay)
{
    const double uu = u * u, vv = v * v;
    const double inverse = 1.0 / (r * J);
    const bool moving = uu + vv > kTinyRadius * kTinyRadius;
    const double sc2 = moving ? 2.0 * u * v * inverse : 0.0;
    const double cs = (moving ? uu - vv : uu + vv) * inverse;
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

// The arrays of the secondary-flow step.
struct SecondaryArrays {
    const double *u, *v, *J, *Jc, *r, *h, *n, *xix, *xiy, *etax, *etay, *xixC, *xiyC, *etaxC,
        *etayC;
    Intensities node, cell;
    std::size_t W;
};

// Intensities of the nodes k0..k1-1 of a row.
VEKS_ROW_KERNEL void NodeIntensities(const SecondaryArrays a, std::size_t k0, std::size_t k1)
{
#pragma omp simd
    for (std::size_t k = k0; k < k1; ++k)
        SetIntensity(a.node, k, a.u[k], a.v[k], a.J[k], a.r[k], a.xix[k], a.xiy[k], a.etax[k],
                     a.etay[k]);
}

// Intensities of the cells k0..k1-1 of a row, from the means of their corners.
VEKS_ROW_KERNEL void CellIntensities(const SecondaryArrays a, std::size_t k0, std::size_t k1)
{
    const std::size_t W = a.W;
    auto mean = [&](const double* x, std::size_t k) {
        return 0.25 * (x[k] + x[k + 1] + x[k + W] + x[k + W + 1]);
    };
#pragma omp simd
    for (std::size_t k = k0; k < k1; ++k)
        SetIntensity(a.cell, k, mean(a.u, k), mean(a.v, k), a.Jc[k], mean(a.r, k), a.xixC[k],
                     a.xiyC[k], a.etaxC[k], a.etayC[k]);
}

// Whether the radius r0 has the sign of r1 (a NaN product counts as the same sign).
inline bool SameSign(double r0, double r1)
{
    return !(r0 * r1 <= 0.0);
}

// The face values of one direction.
struct FaceArrays {
    const double *hf13, *mx, *my;
    double* out;
};

// Xi-faces f0..f1-1 of a row between cells B = f - 1 and A = f; C and D the nodes f + W and
// f. South for row 1, North for row ny - 1, where the node depth takes the two cells beside
// the face alone.
template <bool South, bool North>
VEKS_ROW_KERNEL void XiFaces(const SecondaryArrays a, const FaceArrays o, double hst,
                               double kappa, std::size_t f0, std::size_t f1)
{
    const std::size_t W = a.W;
    const double *h = a.h, *r = a.r;
#pragma omp simd
    for (std::size_t f = f0; f < f1; ++f) {
        const double hf = 0.5 * (h[f - 1] + h[f]);
        const double r0 = r[f];
        const bool active = SameSign(r0, r[f + W]) & SameSign(r0, r[f + 1])
                            & SameSign(r0, r[f + 1 + W]) & SameSign(r0, r[f - 1])
                            & SameSign(r0, r[f - 1 + W]) & (hf > hst);
        const double hA = h[f], hB = h[f - 1];
        const double hC = North ? 0.5 * (h[f - 1] + h[f])
                                : 0.25 * (h[f - 1] + h[f] + h[f + W - 1] + h[f + W]);
        const double hD = South ? 0.5 * (h[f - 1] + h[f])
                                : 0.25 * (h[f - W - 1] + h[f - W] + h[f - 1] + h[f]);
        const std::size_t C = f + W, D = f;
        const double PA = hA * hA * a.cell.Pxi[f], QA = hA * hA * a.cell.Qxi[f];
        const double PB = hB * hB * a.cell.Pxi[f - 1], QB = hB * hB * a.cell.Qxi[f - 1];
        const double PC = hC * hC * a.node.Peta[C], QC = hC * hC * a.node.Qeta[C];
        const double PD = hD * hD * a.node.Peta[D], QD = hD * hD * a.node.Qeta[D];
        // Roughness of the cells beside the face, valid in both roughness modes.
        const double nf = 0.5 * (a.n[f - 1] + a.n[f]);
        const double value = Strength(nf, kappa, o.hf13[f])
                             * (o.my[f] * ((PC - PD) + (PA - PB))
                                - o.mx[f] * ((QA - QB) + (QC - QD)));
        o.out[f] = active ? value : 0.0;
    }
}

// Eta-face f between cells D = f - W and C = f; A and B the nodes f + 1 and f. West for the
// face of column 1, where the node depth of B takes the two cells beside the face alone.
template <bool West>
[[gnu::always_inline]] inline void EtaFace(const SecondaryArrays& a, const FaceArrays& o,
                                           double hst, double kappa, std::size_t f)
{
    const std::size_t W = a.W;
    const double *h = a.h, *r = a.r;
    const double hf = 0.5 * (h[f - W] + h[f]);
    const double r0 = r[f];
    const bool active = SameSign(r0, r[f + W]) & SameSign(r0, r[f + 1])
                        & SameSign(r0, r[f + 1 + W]) & SameSign(r0, r[f - W])
                        & SameSign(r0, r[f + 1 - W]) & (hf > hst);
    const double hA = 0.25 * (h[f - W] + h[f - W + 1] + h[f] + h[f + 1]);
    const double hB = West ? 0.5 * (h[f - W] + h[f])
                           : 0.25 * (h[f - W - 1] + h[f - 1] + h[f - W] + h[f]);
    const double hC = h[f], hD = h[f - W];
    const std::size_t A = f + 1, B = f;
    const double PA = hA * hA * a.node.Pxi[A], QA = hA * hA * a.node.Qxi[A];
    const double PB = hB * hB * a.node.Pxi[B], QB = hB * hB * a.node.Qxi[B];
    const double PC = hC * hC * a.cell.Peta[f], QC = hC * hC * a.cell.Qeta[f];
    const double PD = hD * hD * a.cell.Peta[f - W], QD = hD * hD * a.cell.Qeta[f - W];
    const double nf = 0.5 * (a.n[f - W] + a.n[f]);
    const double value = Strength(nf, kappa, o.hf13[f])
                         * (o.my[f] * ((PC - PD) + (PA - PB)) - o.mx[f] * ((QA - QB) + (QC - QD)));
    o.out[f] = active ? value : 0.0;
}

// Eta-faces f0..f1-1 of a row, f0 in column 1.
VEKS_ROW_KERNEL void EtaFaces(const SecondaryArrays a, const FaceArrays o, double hst,
                                double kappa, std::size_t f0, std::size_t f1)
{
    EtaFace<true>(a, o, hst, kappa, f0);
#pragma omp simd
    for (std::size_t f = f0 + 1; f < f1; ++f)
        EtaFace<false>(a, o, hst, kappa, f);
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
    const SecondaryArrays a{
        s.u.data(),      s.v.data(),      s.J.data(),      s.Jc.data(),    r.data(),
        s.h.data(),      s.n.data(),      s.xi_x.data(),   s.xi_y.data(),  s.eta_x.data(),
        s.eta_y.data(),  s.xix_c.data(),  s.xiy_c.data(),  s.etax_c.data(), s.etay_c.data(),
        {s.work[3].data(), s.work[4].data(), s.work[5].data(), s.work[6].data()},
        {s.work[7].data(), s.work[8].data(), s.work[9].data(), s.work[10].data()},
        W};
    const FaceArrays xiFaces{s.hf13_xi.data(), s.xix_fxi.data(), s.xiy_fxi.data(),
                             s.sfxi.data()};
    const FaceArrays etaFaces{s.hf13_eta.data(), s.etax_feta.data(), s.etay_feta.data(),
                              s.sfeta.data()};
    OnStepThreads(s.size(), [&] {
        // Radii of the nodes; 0 on the straight nodes and on row 0 and column 0.
#pragma omp for schedule(static)
        for (int j = 0; j <= ny; ++j) {
            const std::size_t k0 = s.node(0, j), k1 = s.node(mx + 1, j);
            const double* curv = s.curv.data();
            r[k0] = 0.0;
#pragma omp simd
            for (std::size_t k = k0 + 1; k < k1; ++k)
                r[k] = j > 0 && std::fabs(curv[k]) >= kTinyRadius ? 1.0 / curv[k] : 0.0;
        }
        // The intensities of row j: those of its nodes and of the cells above them.
        auto intensities = [&](int j) {
            NodeIntensities(a, s.node(1, j), s.node(mx + 1, j));
            if (j < ny)
                CellIntensities(a, s.cell(1, j), s.cell(mx, j));
        };
        // xi-faces (i, j), i = 1..mx-1, and eta-faces (i, j), i = 1..mx-1, which read nothing
        // that the xi-faces write, from the intensities of the rows j - 1..j + 1: each row
        // right after the intensities of the row past it.
        auto faces = [&](int j) {
            if (j == ny)
                return;
            const std::size_t f0 = s.face(1, j), f1 = s.face(mx, j);
            const bool south = j == 1, north = j == ny - 1;
            if (south && north)
                XiFaces<true, true>(a, xiFaces, p.hst, p.kappa, f0, f1);
            else if (south)
                XiFaces<true, false>(a, xiFaces, p.hst, p.kappa, f0, f1);
            else if (north)
                XiFaces<false, true>(a, xiFaces, p.hst, p.kappa, f0, f1);
            else
                XiFaces<false, false>(a, xiFaces, p.hst, p.kappa, f0, f1);
            EtaFaces(a, etaFaces, p.hst, p.kappa, f0, f1);
        };
        RowsOneBehind(1, ny, intensities, faces);
    });
}

}  // namespace veks::solver::physics
