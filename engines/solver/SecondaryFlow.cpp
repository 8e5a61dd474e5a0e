#include "SecondaryFlow.h"

#include "Curvature.h"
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
// The intensities of one row of nodes or cells, node or cell i at i.
struct Intensities {
    double* Pxi;
    double* Qxi;
    double* Peta;
    double* Qeta;
};

// Branch-free, so that the loops over the nodes and the cells vectorise.
[[gnu::always_inline]] inline void SetIntensity(const Intensities& out, std::size_t i, double u,
                                                double v, double J, double r, double xix,
                                                double xiy, double etax, double etay)
{
    const double uu = u * u, vv = v * v;
    const double inverse = 1.0 / (r * J);
    const bool moving = uu + vv > kTinyRadius * kTinyRadius;
    const double sc2 = moving ? 2.0 * u * v * inverse : 0.0;
    const double cs = (moving ? uu - vv : uu + vv) * inverse;
    out.Pxi[i] = sc2 * xiy + cs * xix;
    out.Qxi[i] = sc2 * xix - cs * xiy;
    out.Peta[i] = sc2 * etay + cs * etax;
    out.Qeta[i] = sc2 * etax - cs * etay;
}

// N = 5 x - 15.6 x^2 + 37.5 x^3 with x = sqrt(g) n / (kappa hf^(1/6)); hf13 = hf^(-1/3).
double Strength(double n, double kappa, double hf13)
{
    const double x = kSqrtGravity * n * std::sqrt(hf13) / kappa;
    return 5.0 * x - kSecondary2 * x * x + kSecondary3 * x * x * x;
}

// The grid arrays of the secondary-flow step.
struct SecondaryArrays {
    const double *u, *v, *J, *Jc, *h, *n, *xix, *xiy, *etax, *etay, *xixC, *xiyC, *etaxC,
        *etayC;
    std::size_t W;
};

// Radii of the nodes of row j from their curvatures curv, node i at r[i] and curv[i]; 0 on the
// straight nodes, on row 0 and in the columns 0 and mx + 1 beside the row.
VEKS_ROW_KERNEL void RowRadii(const double* curv, double* r, int j, int mx)
{
    r[0] = r[mx + 1] = 0.0;
#pragma omp simd
    for (int i = 1; i <= mx; ++i)
        r[i] = j > 0 && std::fabs(curv[i]) >= kTinyRadius ? 1.0 / curv[i] : 0.0;
}

// Intensities of the nodes 1..mx of row j with their radii r.
VEKS_ROW_KERNEL void NodeIntensities(const SecondaryArrays a, const double* r,
                                     const Intensities out, int j, int mx)
{
    const std::size_t base = a.W * static_cast<std::size_t>(j);
#pragma omp simd
    for (int i = 1; i <= mx; ++i) {
        const std::size_t k = base + static_cast<std::size_t>(i);
        SetIntensity(out, i, a.u[k], a.v[k], a.J[k], r[i], a.xix[k], a.xiy[k], a.etax[k],
                     a.etay[k]);
    }
}

// Intensities of the cells 1..mx-1 of row j from the means of their corners, with the radii
// r0 of node row j and r1 of node row j + 1.
VEKS_ROW_KERNEL void CellIntensities(const SecondaryArrays a, const double* r0, const double* r1,
                                     const Intensities out, int j, int mx)
{
    const std::size_t W = a.W, base = W * static_cast<std::size_t>(j);
    auto mean = [&](const double* x, std::size_t k) {
        return 0.25 * (x[k] + x[k + 1] + x[k + W] + x[k + W + 1]);
    };
#pragma omp simd
    for (int i = 1; i <= mx - 1; ++i) {
        const std::size_t k = base + static_cast<std::size_t>(i);
        const double r = 0.25 * (r0[i] + r0[i + 1] + r1[i] + r1[i + 1]);
        SetIntensity(out, i, mean(a.u, k), mean(a.v, k), a.Jc[k], r, a.xixC[k], a.xiyC[k],
                     a.etaxC[k], a.etayC[k]);
    }
}

// Cell intensities of 0 for the cells whose faces are all inactive (cell row 0, cell column
// 0), which the face loops read and discard.
void ZeroIntensities(const Intensities out, int from, int to)
{
    for (int i = from; i <= to; ++i)
        out.Pxi[i] = out.Qxi[i] = out.Peta[i] = out.Qeta[i] = 0.0;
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

// What the faces of row j read of the rows beside it: the radii of node rows j - 1, j and
// j + 1, the node intensities of node rows j and j + 1, the cell intensities of cell rows
// j - 1 and j; element i in column i.
struct FaceRows {
    const double *rS, *r, *rN;
    Intensities node, nodeN, cellS, cell;
};

// Xi-faces i = 1..mx-1 of row j between cells B = i - 1 and A = i; C and D the nodes i of rows
// j + 1 and j. South for row 1, North for row ny - 1, where the node depth takes the two cells
// beside the face alone.
template <bool South, bool North>
VEKS_ROW_KERNEL void XiFaces(const SecondaryArrays a, const FaceRows b, const FaceArrays o,
                             double hst, double kappa, int j, int mx)
{
    const std::size_t W = a.W, base = W * static_cast<std::size_t>(j);
    const double* h = a.h;
    const double *r = b.r, *rN = b.rN;
#pragma omp simd
    for (int i = 1; i <= mx - 1; ++i) {
        const std::size_t f = base + static_cast<std::size_t>(i);
        const double hf = 0.5 * (h[f - 1] + h[f]);
        const double r0 = r[i];
        const bool active = SameSign(r0, rN[i]) & SameSign(r0, r[i + 1])
                            & SameSign(r0, rN[i + 1]) & SameSign(r0, r[i - 1])
                            & SameSign(r0, rN[i - 1]) & (hf > hst);
        const double hA = h[f], hB = h[f - 1];
        const double hC = North ? 0.5 * (h[f - 1] + h[f])
                                : 0.25 * (h[f - 1] + h[f] + h[f + W - 1] + h[f + W]);
        const double hD = South ? 0.5 * (h[f - 1] + h[f])
                                : 0.25 * (h[f - W - 1] + h[f - W] + h[f - 1] + h[f]);
        const double PA = hA * hA * b.cell.Pxi[i], QA = hA * hA * b.cell.Qxi[i];
        const double PB = hB * hB * b.cell.Pxi[i - 1], QB = hB * hB * b.cell.Qxi[i - 1];
        const double PC = hC * hC * b.nodeN.Peta[i], QC = hC * hC * b.nodeN.Qeta[i];
        const double PD = hD * hD * b.node.Peta[i], QD = hD * hD * b.node.Qeta[i];
        // Roughness of the cells beside the face, valid in both roughness modes.
        const double nf = 0.5 * (a.n[f - 1] + a.n[f]);
        const double value = Strength(nf, kappa, o.hf13[f])
                             * (o.my[f] * ((PC - PD) + (PA - PB))
                                - o.mx[f] * ((QA - QB) + (QC - QD)));
        o.out[f] = active ? value : 0.0;
    }
}

// Eta-face i of row j between cells D (row j - 1) and C (row j); A and B the nodes i + 1 and
// i. West for the face of column 1, where the node depth of B takes the two cells beside the
// face alone.
template <bool West>
[[gnu::always_inline]] inline void EtaFace(const SecondaryArrays& a, const FaceRows& b,
                                           const FaceArrays& o, double hst, double kappa,
                                           std::size_t base, int i)
{
    const std::size_t W = a.W, f = base + static_cast<std::size_t>(i);
    const double* h = a.h;
    const double *rS = b.rS, *r = b.r, *rN = b.rN;
    const double hf = 0.5 * (h[f - W] + h[f]);
    const double r0 = r[i];
    const bool active = SameSign(r0, rN[i]) & SameSign(r0, r[i + 1])
                        & SameSign(r0, rN[i + 1]) & SameSign(r0, rS[i])
                        & SameSign(r0, rS[i + 1]) & (hf > hst);
    const double hA = 0.25 * (h[f - W] + h[f - W + 1] + h[f] + h[f + 1]);
    const double hB = West ? 0.5 * (h[f - W] + h[f])
                           : 0.25 * (h[f - W - 1] + h[f - 1] + h[f - W] + h[f]);
    const double hC = h[f], hD = h[f - W];
    const double PA = hA * hA * b.node.Pxi[i + 1], QA = hA * hA * b.node.Qxi[i + 1];
    const double PB = hB * hB * b.node.Pxi[i], QB = hB * hB * b.node.Qxi[i];
    const double PC = hC * hC * b.cell.Peta[i], QC = hC * hC * b.cell.Qeta[i];
    const double PD = hD * hD * b.cellS.Peta[i], QD = hD * hD * b.cellS.Qeta[i];
    const double nf = 0.5 * (a.n[f - W] + a.n[f]);
    const double value = Strength(nf, kappa, o.hf13[f])
                         * (o.my[f] * ((PC - PD) + (PA - PB)) - o.mx[f] * ((QA - QB) + (QC - QD)));
    o.out[f] = active ? value : 0.0;
}

// Eta-faces i = 1..mx-1 of row j (the first of them in any case).
VEKS_ROW_KERNEL void EtaFaces(const SecondaryArrays a, const FaceRows b, const FaceArrays o,
                              double hst, double kappa, int j, int mx)
{
    const std::size_t base = a.W * static_cast<std::size_t>(j);
    EtaFace<true>(a, b, o, hst, kappa, base, 1);
#pragma omp simd
    for (int i = 2; i <= mx - 1; ++i)
        EtaFace<false>(a, b, o, hst, kappa, base, i);
}

// The calling thread's rows of radii and intensities, each a ring over the rows of the grid:
// radii of three node rows, intensities of two node rows and of two cell rows; and a row for
// the curvature of a node row beside the thread's. Slots 0..2 are the stresses'.
struct RowRing {
    SolverState& s;
    double* radii(int j) const { return ThreadRow(s, 3 + j % 3); }
    Intensities at(int first, int j) const
    {
        const int slot = first + 4 * (j % 2);
        return {ThreadRow(s, slot), ThreadRow(s, slot + 1), ThreadRow(s, slot + 2),
                ThreadRow(s, slot + 3)};
    }
    Intensities node(int j) const { return at(6, j); }
    Intensities cell(int j) const { return at(14, j); }
    double* curvature() const { return ThreadRow(s, 22); }
};
static_assert(SolverState::kThreadRows >= 23, "the secondary flow needs 23 rows");

}  // namespace

struct SecondaryFlowBand::Rows {
    SecondaryArrays a;
    FaceArrays xi, eta;
    RowRing ring;
};

SecondaryFlowBand::SecondaryFlowBand(SolverState& s, const SolverParams& p, int j0, int j1,
                                     bool curvatureOfAll)
    : m_s(s), m_p(p), m_j0(j0), m_j1(j1), m_all(curvatureOfAll)
{
    if (j0 >= j1)
        return;
    // Row j0 - 1 below the thread's first: row 0 has no radii.
    besideRadii(j0 - 1);
}

SecondaryFlowBand::Rows SecondaryFlowBand::rows() const
{
    SolverState& s = m_s;
    return {{s.u.data(), s.v.data(), s.J.data(), s.Jc.data(), s.h.data(), s.n.data(),
             s.xi_x.data(), s.xi_y.data(), s.eta_x.data(), s.eta_y.data(), s.xix_c.data(),
             s.xiy_c.data(), s.etax_c.data(), s.etay_c.data(),
             static_cast<std::size_t>(s.mx + 1)},
            {s.hf13_xi.data(), s.xix_fxi.data(), s.xiy_fxi.data(), s.sfxi.data()},
            {s.hf13_eta.data(), s.etax_feta.data(), s.etay_feta.data(), s.sfeta.data()},
            {s}};
}

// The radii of a node row of a neighbour's: from the curvature where all of it is known, else
// from a curvature of the row of the thread's own, which gives the same values.
void SecondaryFlowBand::besideRadii(int j)
{
    const RowRing ring{m_s};
    const double* curv = m_s.curv.data() + m_s.node(0, j);
    if (j > 0 && !m_all) {
        StreamlineCurvatureOfRow(m_s, m_p, j, ring.curvature());
        curv = ring.curvature();
    }
    RowRadii(curv, ring.radii(j), j, m_s.mx);
}

void SecondaryFlowBand::row(int j)
{
    RowRadii(m_s.curv.data() + m_s.node(0, j), RowRing{m_s}.radii(j), j, m_s.mx);
    ahead(j);
}

void SecondaryFlowBand::finish()
{
    if (m_j0 >= m_j1 || m_j1 > m_s.ny)
        return;
    // Row j1 above the thread's last.
    besideRadii(m_j1);
    ahead(m_j1);
}

// With the radii of node row j: the intensities of node row j and of cell row j - 1, then the
// faces of row j - 1 where it is the thread's.
void SecondaryFlowBand::ahead(int j)
{
    const Rows b = rows();
    const SolverState& s = m_s;
    const int mx = s.mx;
    const int ny = s.ny;
    NodeIntensities(b.a, b.ring.radii(j), b.ring.node(j), j, mx);
    const int c = j - 1;
    if (c == 0) {
        ZeroIntensities(b.ring.cell(0), 0, mx);
    } else {
        ZeroIntensities(b.ring.cell(c), 0, 0);
        CellIntensities(b.a, b.ring.radii(c), b.ring.radii(j), b.ring.cell(c), c, mx);
    }
    if (c < m_j0 || c < 1 || c > ny - 1)
        return;
    const FaceRows rows{b.ring.radii(c - 1), b.ring.radii(c), b.ring.radii(c + 1),
                        b.ring.node(c),      b.ring.node(c + 1), b.ring.cell(c - 1),
                        b.ring.cell(c)};
    const double hst = m_p.hst, kappa = m_p.kappa;
    const bool south = c == 1, north = c == ny - 1;
    if (south && north)
        XiFaces<true, true>(b.a, rows, b.xi, hst, kappa, c, mx);
    else if (south)
        XiFaces<true, false>(b.a, rows, b.xi, hst, kappa, c, mx);
    else if (north)
        XiFaces<false, true>(b.a, rows, b.xi, hst, kappa, c, mx);
    else
        XiFaces<false, false>(b.a, rows, b.xi, hst, kappa, c, mx);
    EtaFaces(b.a, rows, b.eta, hst, kappa, c, mx);
}

// Contravariant component of the divergence of the secondary-flow stress
//   N (h^2 |V|^2 / r) [[-sin 2t, cos 2t], [cos 2t, sin 2t]]
// in conservative form with unit spacing:
//   face = N (m_y,f ((P_C - P_D) + (P_A - P_B)) - m_x,f ((Q_A - Q_B) + (Q_C - Q_D)))
// A, B along xi and C, D along eta, each P and Q its intensity times its depth squared.
// Zero where the curvature changes sign around the face. The intensities of the nodes and
// the cells are computed once; every face then combines four of them.
void ComputeSecondaryFlow(SolverState& s, const SolverParams& p)
{
    OnStepThreads(s, [&] {
        const auto [j0, j1] = RowsOfThread(1, s.ny);
        SecondaryFlowBand band(s, p, j0, j1, true);
        for (int j = j0; j < j1; ++j)
            band.row(j);
        band.finish();
#pragma omp barrier
    });
}

}  // namespace veks::solver::physics
