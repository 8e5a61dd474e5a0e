#include "BedEvolution.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "StepRegion.h"

#include <algorithm>

namespace veks::solver::physics {

namespace {

struct ExnerArrays {
    const double *qbxi, *qbeta, *Jc, *JfXi, *JfEta, *cbe, *cb, *zb, *zb0, *hNew, *mask;
    const int* bedflag;
    double *dz, *dzPrev, *zbNew;
    double *rowDz, *rowZb;  // the row in hand, cell k at k - base
    std::size_t W, base;
    double L, w0, dt, hst;
};

// The Exner step of cell k into the row's scratch arrays, branch-free; First on the first bed
// step, Exchange while the suspended load is computed.
template <bool First, bool Exchange>
[[gnu::always_inline]] inline void ExnerAt(const ExnerArrays& a, std::size_t k)
{
    const double Jc = a.Jc[k];
    const double Jn = a.JfEta[k + a.W], Js = a.JfEta[k];
    const double Je = a.JfXi[k + 1], Jw = a.JfXi[k];
    const double X = Exchange ? (a.cbe[k] - a.cb[k]) * a.w0 * a.L / Jc : 0.0;
    const double dz = -(X + (a.qbeta[k + a.W] / Jn - a.qbeta[k] / Js) * a.L
                        + (a.qbxi[k + 1] / Je - a.qbxi[k] / Jw) * a.L)
                      * Jc * a.dt;
    const double prev = First ? dz : a.dzPrev[k];
    const double zb = a.zb[k];
    const double znew = zb + 1.5 * dz - 0.5 * prev;
    a.rowDz[k - a.base] = dz;
    a.rowZb[k - a.base] = (a.hNew[k] <= a.hst) & (znew > zb) ? zb : znew;
}

// Cells k0..k1-1 of a row; a closed cell keeps what it has. The flux cut alone lets a fixed
// bed drop below its floor by one step's erosion, the extrapolated increment or the suspended
// pick-up: there the bed stops at the floor.
template <bool First, bool Exchange>
VEKS_ROW_KERNEL void ExnerRow(const ExnerArrays a, std::size_t k0, std::size_t k1)
{
#pragma omp simd
    for (std::size_t k = k0; k < k1; ++k)
        ExnerAt<First, Exchange>(a, k);
    for (std::size_t k = k0; k < k1; ++k) {
        if (a.mask[k] != 0.0)
            continue;
        a.dz[k] = a.dzPrev[k] = a.rowDz[k - a.base];
        const double zb = a.zb[k], zb0 = a.zb0[k], znew = a.rowZb[k - a.base];
        a.zbNew[k] = a.bedflag[k] == 0 && znew < zb0 && znew < zb ? std::min(zb, zb0) : znew;
    }
}

template <bool First>
void ExnerRowOf(bool exchange, const ExnerArrays& a, std::size_t k0, std::size_t k1)
{
    if (exchange)
        ExnerRow<First, true>(a, k0, k1);
    else
        ExnerRow<First, false>(a, k0, k1);
}

// 3. A face gives nothing away from a non-erodible cell at its floor or from a cell at the
// maximum scour; inflows are never cut. A positive flux q leaves the cell behind the face
// (iu, ju), any other the cell (i, j).
void Cut(const SolverState& s, const SolverParams& p, double& q, int iu, int ju, int i, int j)
{
    auto rise = [&](int ic, int jc) { return s.zb[s.cell(ic, jc)] - s.zb0[s.cell(ic, jc)]; };
    auto fixedAtFloor = [&](int ic, int jc) {
        return s.bedflag[s.cell(ic, jc)] == 0 && rise(ic, jc) < kFloorMargin;
    };
    auto scoured = [&](int ic, int jc) { return rise(ic, jc) < -p.scour_max; };
    auto blocked = [&](int ic, int jc) { return fixedAtFloor(ic, jc) || scoured(ic, jc); };
    if ((q > 0.0 && blocked(iu, ju)) || (q <= 0.0 && blocked(i, j)))
        q = 0.0;
}

// The closed cells and the downstream end of the face fluxes, once all rows have theirs.
void FinishFaceFluxes(SolverState& s)
{
    const int mx = s.mx;
    const int ny = s.ny;
    // A closed cell exchanges no sediment, as its faces carry no water.
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= mx - 1; ++i) {
            if (s.mask[s.cell(i, j)] == 0.0)
                continue;
            s.qbxi[s.face(i, j)] = s.qbxi[s.face(i + 1, j)] = 0.0;
            s.qbeta[s.face(i, j)] = s.qbeta[s.face(i, j + 1)] = 0.0;
        }
    }
    // 4. Downstream extrapolation.
    for (int j = 1; j <= ny - 1; ++j)
        s.qbxi[s.face(mx - 1, j)] = s.qbxi[s.face(mx, j)] = s.qbxi[s.face(mx - 2, j)];
    for (int j = 1; j <= ny; ++j) {
        const double q = s.qbeta[s.face(mx - 3, j)];
        s.qbeta[s.face(mx - 2, j)] = s.qbeta[s.face(mx - 1, j)] = s.qbeta[s.face(mx, j)] = q;
    }
}

// 5-7. The Exner step and the new bed of row j (1..ny-1).
void AdvanceBedRow(SolverState& s, const SolverParams& p, int j)
{
    const int mx = s.mx;
    const bool first = s.it == std::max(1, p.n_bed0);
    ExnerArrays row{s.qbxi.data(),     s.qbeta.data(),   s.Jc.data(),
                    s.Jf_xi.data(),    s.Jf_eta.data(),  s.cbe.data(),
                    s.cb.data(),       s.zb.data(),      s.zb0.data(),
                    s.h_new.data(),    s.mask.data(),    s.bedflag.data(),
                    s.dz.data(),       s.dz_prev.data(), s.zb_new.data(),
                    ThreadRow(s, 2),   ThreadRow(s, 3),  static_cast<std::size_t>(mx + 1),
                    s.cell(0, j),      1.0 / (1.0 - p.lambda), s.w0, p.dt, p.hst};
    // 5. Exner step. The exchange with the suspended load counts only while it is computed.
    // 6-7. The inflow column stays at its initial bed; the updated columns take the new
    // bed, row j as soon as its Exner step, which reads the bed of row j alone, is done.
    const std::size_t k0 = s.cell(1, j), k1 = s.cell(mx - 1, j);
    if (first)
        ExnerRowOf<true>(p.isus != 0, row, k0, k1);
    else
        ExnerRowOf<false>(p.isus != 0, row, k0, k1);
    s.zb_new[s.cell(1, j)] = s.zb0[s.cell(1, j)];
    for (int i = 1; i <= mx - 3; ++i) {
        const std::size_t k = s.cell(i, j);
        if (s.mask[k] == 0.0 || i == 1)
            s.zb[k] = s.zb_new[k];
    }
}

void AdvanceBed(SolverState& s, const SolverParams& p)
{
#pragma omp for schedule(static)
    for (int j = 1; j <= s.ny - 1; ++j)
        AdvanceBedRow(s, p, j);
}

}  // namespace

// 1-2. Contravariant face fluxes, product of the face means, then 3 on the faces of the row,
// whose cuts read each its own face's flux alone.
void BedFaceFluxesOfRow(SolverState& s, const SolverParams& p, int j)
{
    const int mx = s.mx;
    auto mean2 = [](const Field& a, std::size_t k1, std::size_t k2) {
        return 0.5 * (a[k1] + a[k2]);
    };
    for (int i = 1; i <= mx - 1; ++i) {
        const std::size_t k1 = s.node(i, j), k2 = s.node(i + 1, j);
        s.qbeta[s.face(i, j)] = mean2(s.qby, k1, k2) * mean2(s.eta_y, k1, k2)
                                + mean2(s.qbx, k1, k2) * mean2(s.eta_x, k1, k2);
    }
    if (j == s.ny)
        return;
    for (int i = 1; i <= mx; ++i) {
        const std::size_t k1 = s.node(i, j), k2 = s.node(i, j + 1);
        s.qbxi[s.face(i, j)] = mean2(s.qby, k1, k2) * mean2(s.xi_y, k1, k2)
                               + mean2(s.qbx, k1, k2) * mean2(s.xi_x, k1, k2);
    }
    for (int i = 2; i <= mx - 1; ++i) {
        Cut(s, p, s.qbeta[s.face(i, j)], i, j - 1, i, j);
        Cut(s, p, s.qbxi[s.face(i, j)], i - 1, j, i, j);
    }
}

void UpdateBedElevationFromFaces(SolverState& s, const SolverParams& p)
{
    OnStepThreads(s, [&] {
        OnOneThread([&] { FinishFaceFluxes(s); });
        AdvanceBed(s, p);
    });
}

void FinishBedFaceFluxes(SolverState& s)
{
    OnStepThreads(s, [&] {
#pragma omp single nowait
        FinishFaceFluxes(s);
    });
}

void AdvanceBedOfRow(SolverState& s, const SolverParams& p, int j)
{
    AdvanceBedRow(s, p, j);
}

// dz = -[ (cbe - cb) w0 L / Jc + (qbeta_n / Jn - qbeta_s / Js) L + (qbxi_e / Je - qbxi_w / Jw) L ]
//      Jc dt,   L = 1 / (1 - lambda)
// zb_new = zb + 1.5 dz - 0.5 dz_prev (dz_prev = dz on the routine's first step).
void UpdateBedElevation(SolverState& s, const SolverParams& p)
{
    OnStepThreads(s, [&] {
#pragma omp for schedule(static)
        for (int j = 1; j <= s.ny; ++j)
            BedFaceFluxesOfRow(s, p, j);
        OnOneThread([&] { FinishFaceFluxes(s); });
        AdvanceBed(s, p);
    });
}

}  // namespace veks::solver::physics
