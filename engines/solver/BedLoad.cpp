#include "BedLoad.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "StepRegion.h"
#include "Sediment.h"

#include <cmath>
#include <cstddef>

namespace veks::solver::physics {

namespace {

struct BedLoadArrays {
    const double *h, *n, *u, *v, *zb, *curv, *mask, *xi_x, *xi_y, *eta_x, *eta_y;
    double *qbx, *qby;
    double *hN, *nN, *depthFactor, *rowQx, *rowQy;  // the row in hand, element k at k - base
    std::size_t W, base;
    double hst, tcr, A, inverseGrain, inverseFriction, nstar, d;
};

// Offsets of the cell columns beside node k: iL = i - 1 and iR = i inside, the single cell
// column at the first and last node; ic the column of the downstream bed difference.
template <Side side>
struct Columns {
    static constexpr std::size_t left = side == kFirst ? 0 : 1;
    static constexpr std::size_t right = side == kLast ? 1 : 0;
    static constexpr std::ptrdiff_t downstream = side == kFirst ? 1 : (side == kLast ? -1 : 0);
};

// Mean depth and roughness of the wet cells around node k (the node's own cell roughness where
// none is wet), branch-free.
template <Side side>
[[gnu::always_inline]] inline void WetMeans(const BedLoadArrays& a, std::size_t k)
{
    const std::size_t cL = k - Columns<side>::left, cR = k - Columns<side>::right;
    double hsum = 0.0, nsum = 0.0, wsum = 0.0;
    auto add = [&](std::size_t c) {
        const bool wet = a.h[c] > 0.0;
        hsum += wet ? a.h[c] : 0.0;
        nsum += wet ? a.n[c] : 0.0;
        wsum += wet ? 1.0 : 0.0;
    };
    add(cL - a.W);
    add(cR - a.W);
    add(cL);
    add(cR);
    const double hMean = hsum / wsum, nMean = nsum / wsum;
    a.hN[k - a.base] = wsum > 0.0 ? hMean : 0.0;
    a.nN[k - a.base] = wsum > 0.0 ? nMean : a.n[k];
}

// Bed-load flux of node k by the formula Form (0 for none) into the row's scratch arrays;
// SecondaryBed for the secondary-flow term in the transverse direction. Branch-free, so that
// the loop over the inner nodes of a row vectorises where the formula has no power.
template <Side side, int Form, bool SecondaryBed>
[[gnu::always_inline]] inline void FluxAt(const BedLoadArrays& a, std::size_t k)
{
    const std::size_t W = a.W;
    const double* zb = a.zb;
    const double hN = a.hN[k - a.base], nN = a.nN[k - a.base];
    const double uu = a.u[k], vv = a.v[k];
    const double V = std::sqrt(uu * uu + vv * vv);
    // tau / rho; rho cancels from every result.
    const double tauRho = kGravity * nN * nN * V * V * a.depthFactor[k - a.base];
    const double ts = tauRho * a.inverseGrain;

    const std::size_t cL = k - Columns<side>::left, cR = k - Columns<side>::right;
    const std::size_t ic = k + Columns<side>::downstream;
    const double dzdxi =
        (zb[ic - W] + zb[ic]) * 0.5 - (zb[ic - 1 - W] + zb[ic - 1]) * 0.5;
    const double dzdeta = (zb[cL] + zb[cR]) * 0.5 - (zb[cL - W] + zb[cR - W]) * 0.5;
    const double inverseV = 1.0 / V;
    const double cs = uu * inverseV, sn = vv * inverseV;
    const double dzdn = cs * (dzdeta * a.eta_y[k] + dzdxi * a.xi_y[k])
                        - sn * (dzdeta * a.eta_x[k] + dzdxi * a.xi_x[k]);

    double q = 0.0;
    double ratio = 0.0;  // tau*c / tau*
    if constexpr (Form == 1) {
        const double qMpm = 8.0 * PowThreeHalves(ts - a.tcr) * a.A;
        q = ts - a.tcr > 0.0 ? qMpm : 0.0;
    } else if constexpr (Form == 2) {
        const bool moves = ts - a.tcr > 0.0;
        const double r = a.tcr / ts;
        const double qAm = 17.0 * PowThreeHalves(ts) * (1.0 - r) * (1.0 - std::sqrt(r)) * a.A;
        ratio = moves ? r : 0.0;
        q = moves ? qAm : 0.0;
    } else if constexpr (Form == 3 || Form == 4) {
        // tau*' = u*^2 / ((s - 1) g d), equal to tau* here.
        const double ustar = std::sqrt(tauRho);
        const double tsp = tauRho * a.inverseGrain;
        const double qForm = Form == 3 ? 10.0 * tsp * tsp * ustar * a.d
                                       : kFormula4Coef * std::pow(tsp, kFormula4Exp) * ustar
                                             * a.d / 10.0;
        q = ts > kTinyShields ? qForm : 0.0;
    }
    const double G = std::sqrt((ratio != 0.0 ? ratio : a.tcr / ts) * a.inverseFriction);
    const double qn = SecondaryBed ? q * (-a.nstar * hN * a.curv[k] - G * dzdn) : -q * G * dzdn;
    const bool carries = !(hN <= a.hst) & !(V <= kTinySpeedBed) & !(q == 0.0);
    const double qx = cs * q - sn * qn, qy = sn * q + cs * qn;
    a.rowQx[k - a.base] = carries ? qx : 0.0;
    a.rowQy[k - a.base] = carries ? qy : 0.0;
}

// The nodes k0..k1 of a row, k0 in column 1 and k1 in column mx (mx >= 2): the wet means and
// their depth factors first, then the fluxes; a closed node keeps its own.
template <int Form, bool SecondaryBed>
VEKS_ROW_KERNEL void FluxRow(const BedLoadArrays a, std::size_t k0, std::size_t k1)
{
    WetMeans<kFirst>(a, k0);
#pragma omp simd
    for (std::size_t k = k0 + 1; k < k1; ++k)
        WetMeans<kInner>(a, k);
    WetMeans<kLast>(a, k1);
    for (std::size_t k = k0; k <= k1; ++k)
        a.depthFactor[k - a.base] = FrictionDepthFactor(a.hN[k - a.base]);
    FluxAt<kFirst, Form, SecondaryBed>(a, k0);
#pragma omp simd
    for (std::size_t k = k0 + 1; k < k1; ++k)
        FluxAt<kInner, Form, SecondaryBed>(a, k);
    FluxAt<kLast, Form, SecondaryBed>(a, k1);
    for (std::size_t k = k0; k <= k1; ++k) {
        if (a.mask[k] == 0.0) {
            a.qbx[k] = a.rowQx[k - a.base];
            a.qby[k] = a.rowQy[k - a.base];
        }
    }
}

template <bool SecondaryBed>
void FluxRowOf(int form, const BedLoadArrays& a, std::size_t k0, std::size_t k1)
{
    switch (form) {
        case 1:
            FluxRow<1, SecondaryBed>(a, k0, k1);
            break;
        case 2:
            FluxRow<2, SecondaryBed>(a, k0, k1);
            break;
        case 3:
            FluxRow<3, SecondaryBed>(a, k0, k1);
            break;
        case 4:
            FluxRow<4, SecondaryBed>(a, k0, k1);
            break;
        default:
            FluxRow<0, SecondaryBed>(a, k0, k1);
            break;
    }
}

// The arrays and constants of the bed load on s.
BedLoadArrays StepArrays(SolverState& s, const SolverParams& p)
{
    const double tcr = engines::CriticalShields(p.d, p.s, kGravity);
    const double A = std::sqrt((p.s - 1.0) * kGravity * p.d * p.d * p.d);
    const double inverseGrain = 1.0 / (p.d * (p.s - 1.0) * kGravity);  // tau* per tau / rho
    const double inverseFriction = 1.0 / (p.mu_s * p.mu_k);
    return {s.h.data(),       s.n.data(),       s.u.data(),       s.v.data(),
            s.zb.data(),      s.curv.data(),    s.mask.data(),    s.xi_x.data(),
            s.xi_y.data(),    s.eta_x.data(),   s.eta_y.data(),   s.qbx.data(),
            s.qby.data(),     nullptr,          nullptr,          nullptr,
            nullptr,          nullptr,          static_cast<std::size_t>(s.mx + 1),
            0,                p.hst,            tcr,              A,
            inverseGrain,     inverseFriction,  p.nstar,          p.d};
}

// The fluxes of the nodes of row j (p.iform not 0) in the calling thread's scratch rows.
void FluxesOfRow(SolverState& s, const SolverParams& p, const BedLoadArrays& a, int j)
{
    const std::size_t k0 = s.node(1, j), k1 = s.node(s.mx, j);
    if (j == 1 || j == s.ny) {
        // The bank rows carry no bed load.
        for (std::size_t k = k0; k <= k1; ++k)
            s.qbx[k] = s.qby[k] = 0.0;
        return;
    }
    BedLoadArrays row = a;
    row.hN = ThreadRow(s, 0);
    row.nN = ThreadRow(s, 1);
    row.depthFactor = ThreadRow(s, 2);
    row.rowQx = ThreadRow(s, 3);
    row.rowQy = ThreadRow(s, 4);
    row.base = s.node(0, j);
    if (p.isecbed != 0)
        FluxRowOf<true>(p.iform, row, k0, k1);
    else
        FluxRowOf<false>(p.iform, row, k0, k1);
}

}  // namespace

// tau = rho g n^2 V^2 / h^(1/3), tau* = tau / ((s - 1) rho g d), u* = sqrt(tau / rho)
// (rho cancels: the step works with tau / rho)
// q by the formula (A = sqrt((s - 1) g d^3)):
//   1 Meyer-Peter-Mueller  q = 8 (tau* - tau*c)^1.5 A
//   2 Ashida-Michiue       q = 17 tau*^1.5 (1 - tau*c/tau*) (1 - sqrt(tau*c/tau*)) A
//   3                      q = 10 tau*'^2 u* d
//   4                      q = 12.997 tau*'^1.786 u* d / 10
// transverse qn = q (-N* h curv - G dz/dn), G = sqrt(tau*c / mu_s / mu_k / tau*),
// then rotated from the flow direction to x, y.
void ComputeBedLoad(SolverState& s, const SolverParams& p)
{
    ComputeBedLoad(s, p, nullptr);
}

void ComputeBedLoad(SolverState& s, const SolverParams& p, RowAlongside behind)
{
    if (p.iform == 0) {
        if (behind) {
            OnStepThreads(s, [&] {
#pragma omp for schedule(static)
                for (int j = 1; j <= s.ny; ++j)
                    behind(s, p, j);
            });
        }
        return;
    }
    const BedLoadArrays a = StepArrays(s, p);
    auto fluxes = [&](int j) { FluxesOfRow(s, p, a, j); };
    OnStepThreads(s, [&] {
        if (behind) {
            RowsOneBehind(1, s.ny, fluxes, [&](int j) { behind(s, p, j); });
            return;
        }
#pragma omp for schedule(static)
        for (int j = 1; j <= s.ny; ++j)
            fluxes(j);
    });
}

void BedLoadOfRow(SolverState& s, const SolverParams& p, int j)
{
    if (p.iform != 0)
        FluxesOfRow(s, p, StepArrays(s, p), j);
}

}  // namespace veks::solver::physics
