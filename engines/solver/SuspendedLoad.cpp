#include "SuspendedLoad.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "StepRegion.h"
#include "Sediment.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::physics {

namespace {

// u* from Manning's law: tau = rho g N^2 S^2 / H^(1/3), u* = sqrt(tau / rho); rho cancels.
double FrictionVelocity(double S, double H, double N)
{
    return std::sqrt(kGravity * N * N * S * S * FrictionDepthFactor(H));
}

// Exponent beta = 6 w0 / (kappa u*) of the exponential concentration profile.
double Beta(double w0, double kappa, double ustar)
{
    return 6.0 * w0 / (kappa * ustar);
}

// Node k at the local equilibrium of the friction velocity ustar: the near-bed value E and
// its depth average ce = (1 - exp(-beta)) / beta E.
void SetEquilibrium(SolverState& s, const SolverParams& p, std::size_t k, double ustar)
{
    const double beta = Beta(s.w0, p.kappa, ustar);
    s.E[k] = Pickup(ustar, s.w0, p.s);
    s.ce[k] = (1.0 - std::exp(-beta)) / beta * s.E[k];
}

// E and ce at the nodes j = 2..ny-1 of the first two node columns (inflow equilibrium).
void InflowEquilibrium(SolverState& s, const SolverParams& p)
{
    for (int i = 1; i <= 2; ++i) {
        for (int j = 2; j <= s.ny - 1; ++j) {
            const std::size_t k = s.node(i, j);
            const double h0 = s.h[s.cell(i, j - 1)];
            const double h1 = s.h[s.cell(i, j)];
            s.E[k] = 0.0;
            s.ce[k] = 0.0;
            if (h0 <= p.hst || h1 <= p.hst)
                continue;
            const double H = 0.5 * (h0 + h1);
            const double N = 0.5 * (s.n[s.cell(i, j - 1)] + s.n[s.cell(i, j)]);
            // Speed of the mean velocity of the node pair (i, j-1), (i, j).
            const std::size_t km = s.node(i, j - 1);
            const double um = 0.5 * (s.u[km] + s.u[k]);
            const double vm = 0.5 * (s.v[km] + s.v[k]);
            const double S = std::sqrt(um * um + vm * vm);
            const double ustar = FrictionVelocity(S, H, N);
            if (ustar < kTinyFriction)
                continue;
            SetEquilibrium(s, p, k, ustar);
        }
    }
}

// The arrays of the transport step, and three rows for the row in hand: its cells' profile
// factors, and the new concentration and the increment of each cell; cell k at k - base.
struct TransportArrays {
    const double *c, *h, *Kh, *cbe, *cb, *mask, *qxi, *qeta, *Jc, *invJc, *invJfXi, *invJfEta,
        *g11Xi, *g12Xi, *g22Eta, *g12Eta;
    const double* profile;
    double *dc, *dcPrev, *cNew, *rowC, *rowDc;
    std::size_t W, base;
    double hst, dt, w0;
};

// The new concentration and increment of cell k, whose neighbour rows lie down and up
// elements away (0 at a bank: the cell's own row). Branch-free, so that the row loop
// vectorises; a dry cell gets 0, a stiff one the equilibrium of the exchange.
template <bool First>
[[gnu::always_inline]] inline void TransportCell(const TransportArrays& a, std::size_t k,
                                                 std::size_t down, std::size_t up)
{
    const double* c = a.c;
    const std::size_t W = a.W;
    const double Jc = a.Jc[k];
    // Reciprocal face Jacobians.
    const double Je = a.invJfXi[k + 1], Jw = a.invJfXi[k];
    const double Jn = a.invJfEta[k + W], Js = a.invJfEta[k];
    const double g11e = a.g11Xi[k + 1], g12e = a.g12Xi[k + 1];
    const double g11w = a.g11Xi[k], g12w = a.g12Xi[k];
    const double g22n = a.g22Eta[k + W], g12n = a.g12Eta[k + W];
    const double g22s = a.g22Eta[k], g12s = a.g12Eta[k];
    const std::size_t E_ = k + 1, W_ = k - 1;
    const std::size_t N_ = k + up, S_ = k - down;
    auto faceMean = [&](const double* v, std::size_t o) { return 0.5 * (v[k] + v[o]); };
    const double he = faceMean(a.h, E_), hw = faceMean(a.h, W_);
    const double hn = faceMean(a.h, N_), hs = faceMean(a.h, S_);
    const double Ke = faceMean(a.Kh, E_), Kw = faceMean(a.Kh, W_);
    const double Kn = faceMean(a.Kh, N_), Ks = faceMean(a.Kh, S_);
    const double ceE = faceMean(c, E_), ceW = faceMean(c, W_);
    const double ceN = faceMean(c, N_), ceS = faceMean(c, S_);
    auto mean4 = [&](std::size_t o1, std::size_t o2, std::size_t o3) {
        return 0.25 * (c[k] + c[o1] + c[o2] + c[o3]);
    };
    const double NE = mean4(N_, E_, N_ + 1);
    const double SE = mean4(S_, E_, S_ + 1);
    const double NW = mean4(N_, W_, N_ - 1);
    const double SW = mean4(S_, W_, S_ - 1);
    const double dxiE = c[E_] - c[k], detaE = NE - SE;
    const double dxiW = c[k] - c[W_], detaW = NW - SW;
    const double detaN = c[N_] - c[k], dxiN = NE - NW;
    const double detaS = c[k] - c[S_], dxiS = SE - SW;

    const double A = (ceE * a.qxi[k + 1] * Je - ceW * a.qxi[k] * Jw)
                     + (ceN * a.qeta[k + W] * Jn - ceS * a.qeta[k] * Js);
    const double Dxi = (he * Ke * Je) * (g11e * dxiE + g12e * detaE)
                       - (hw * Kw * Jw) * (g11w * dxiW + g12w * detaW);
    const double Deta = (hn * Kn * Jn) * (g22n * detaN + g12n * dxiN)
                        - (hs * Ks * Js) * (g22s * detaS + g12s * dxiS);
    const double X = (a.w0 * a.invJc[k]) * (a.cbe[k] - a.cb[k]);
    const double dc = (Jc * a.dt / a.h[k]) * (-A + X + Dxi + Deta);
    const double prev = First ? dc : a.dcPrev[k];
    const double cNew = c[k] + 1.5 * dc - 0.5 * prev;
    // Deposition relaxes c toward cbe / profile at the rate w0 profile / h. In shallow, slow
    // water that rate is far beyond what the explicit step can follow and the concentration
    // would oscillate without bound; there the cell takes the equilibrium that the exchange
    // enforces.
    const bool dry = a.h[k] < a.hst;
    const double profile = a.profile[k - a.base];
    const bool stiff = a.dt * a.w0 * profile / a.h[k] > kStiffExchange;
    const double settled = a.cbe[k] / profile;
    const bool moves = !(dry | stiff);
    const double kept = dry ? 0.0 : settled;
    a.rowC[k - a.base] = moves ? cNew : kept;
    a.rowDc[k - a.base] = moves ? dc : 0.0;
}

template <bool First>
VEKS_ROW_KERNEL void TransportRow(const TransportArrays a, std::size_t k0, std::size_t k1,
                                    std::size_t down, std::size_t up)
{
#pragma omp simd
    for (std::size_t k = k0; k < k1; ++k)
        TransportCell<First>(a, k, down, up);
}

// The open cells of the row take their new concentration and increment; a closed cell keeps
// what it has.
void KeepTransport(const TransportArrays& a, std::size_t k0, std::size_t k1)
{
    for (std::size_t k = k0; k < k1; ++k) {
        if (a.mask[k] == 0.0) {
            a.cNew[k] = a.rowC[k - a.base];
            a.dc[k] = a.dcPrev[k] = a.rowDc[k - a.base];
        }
    }
}

// C-E. The inflow cell of row j at the equilibrium of its nodes, which InflowEquilibrium has
// set; the outflow cell follows its neighbour.
void SetEndColumns(SolverState& s, int j)
{
    const int mx = s.mx;
    s.c_new[s.cell(1, j)] = 0.25
                            * (s.ce[s.node(1, j)] + s.ce[s.node(1, j + 1)] + s.ce[s.node(2, j)]
                               + s.ce[s.node(2, j + 1)]);
    s.c_new[s.cell(mx, j)] = s.c_new[s.cell(mx - 1, j)];
}

// F. No negative concentration of row j becomes current.
void ClampRow(SolverState& s, int j)
{
    for (std::size_t k = s.cell(1, j); k <= s.cell(s.mx, j); ++k) {
        if (s.c_new[k] <= 0.0)
            s.c_new[k] = 0.0;
    }
}

// The new concentration of row j becomes current.
void TakeRow(SolverState& s, int j)
{
    std::copy(&s.c_new[s.cell(1, j)], &s.c_new[s.cell(s.mx, j)] + 1, &s.c[s.cell(1, j)]);
}

}  // namespace

double Pickup(double ustar, double w0, double s)
{
    if (w0 > ustar)
        return 0.0;
    // (a exp(-b))^1.61 as exp(1.61 (ln a - b)): one logarithm instead of a power.
    const double b = (w0 / ustar) * (w0 / ustar);
    return 555.0 * std::exp(kPickupExp * (std::log(0.5 * ustar / w0) - b)) / 1000000.0 / s;
}

void InitSuspendedLoad(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    s.w0 = engines::SettlingVelocity(p.d, p.s, kGravity, kRubey36Nu2);
    for (int i = 1; i <= mx - 1; ++i) {
        for (int j = 2; j <= ny - 1; ++j) {
            const std::size_t k = s.node(i, j);
            const int iL = i == 1 ? 1 : i - 1;
            const std::size_t cells[4] = {s.cell(iL, j - 1), s.cell(i, j - 1), s.cell(iL, j),
                                          s.cell(i, j)};
            s.E[k] = 0.0;
            s.ce[k] = 0.0;
            bool wet = true;
            double hsum = 0.0, nsum = 0.0;
            for (const std::size_t c : cells) {
                wet = wet && s.h[c] > p.hst;
                hsum += s.h[c];
                nsum += s.n[c];
            }
            if (!wet)
                continue;
            const double S = std::sqrt(s.u[k] * s.u[k] + s.v[k] * s.v[k]);
            const double ustar = FrictionVelocity(S, 0.25 * hsum, 0.25 * nsum);
            if (!(ustar > 0.0))
                continue;
            SetEquilibrium(s, p, k, ustar);
        }
    }
    for (int j = 1; j <= ny - 1; ++j)
        s.ce[s.node(mx, j)] = s.ce[s.node(mx - 1, j)];
    if (p.icont == 1) {
        // A continued run goes on from the concentration it restored.
        s.c_new = s.c;
        return;
    }
    for (int i = 1; i <= mx - 1; ++i) {
        for (int j = 1; j <= ny - 1; ++j) {
            s.c[s.cell(i, j)] = s.cellMean(s.ce, i, j);
        }
    }
    for (int j = 1; j <= ny - 1; ++j)
        s.c[s.cell(mx, j)] = s.c[s.cell(mx - 1, j)];
    s.c_new = s.c;
}

// dc = (Jc dt / h) (-A + X + D_xi + D_eta)
// A: centred advection of c by the face discharges; X = (w0 / Jc)(cbe - cb) the bed exchange;
// D: dispersion h Kh / J (g11 dc/dxi + g12 dc/deta) across the faces.
void ComputeSuspendedLoad(SolverState& s, const SolverParams& p)
{
    ComputeSuspendedLoad(s, p, nullptr);
}

void ComputeSuspendedLoad(SolverState& s, const SolverParams& p, RowAlongside behind)
{
    if (p.isus == 0)
        return;
    const int mx = s.mx;
    const int ny = s.ny;
    const double w0 = s.w0;
    const auto& c = s.c;

    // B's steps: the first transport step is a forward step, whenever the bed computation
    // starts.
    const bool first = s.it == std::max(1, p.n_bed0);
    const std::size_t W = static_cast<std::size_t>(mx + 1);
    const TransportArrays arrays{
        c.data(),           s.h.data(),        s.Kh.data(),       s.cbe.data(),
        s.cb.data(),        s.mask.data(),     s.qxi.data(),      s.qeta.data(),
        s.Jc.data(),        s.invJc.data(),    s.invJf_xi.data(), s.invJf_eta.data(),
        s.g11_fxi.data(),   s.g12_fxi.data(),  s.g22_feta.data(), s.g12_feta.data(),
        nullptr,            s.dc.data(),       s.dc_prev.data(),  s.c_new.data(),
        nullptr,            nullptr,           W,                 0,
        p.hst,              p.dt,              w0};
    OnStepThreads(s, [&] {
        // The rows j0..j1-1 of the calling thread.
        const auto [j0, j1] = RowsOfThread(1, ny - 1);
        // The profile factors beta / (1 - exp(-beta)) of row j (cb = profile c), which the
        // transport of the row alone reads: the rows a thread does first keep theirs apart.
        auto profileRow = [&](int j) { return ThreadRow(s, j == j1 - 1 ? 6 : 4 + j % 2); };
        // The inflow equilibrium of the end cells, which the cell values and the transport do
        // not read; the rows that take it wait for it below.
#pragma omp single nowait
        InflowEquilibrium(s, p);
        // A. Cell values of the exchange and the dispersion coefficient of row j.
        auto cellValues = [&](int j) {
            double* profile = profileRow(j);
            for (int i = 1; i <= mx - 1; ++i) {
                const std::size_t k = s.cell(i, j);
                s.cbe[k] = s.cb[k] = s.Kh[k] = 0.0;
                profile[i] = 0.0;
                if (s.h[k] <= p.hst)
                    continue;
                const std::size_t n00 = s.node(i, j), n01 = s.node(i, j + 1);
                const std::size_t n10 = s.node(i + 1, j), n11 = s.node(i + 1, j + 1);
                const double uc = 0.25 * (s.u[n00] + s.u[n01] + s.u[n10] + s.u[n11]);
                const double vc = 0.25 * (s.v[n00] + s.v[n01] + s.v[n10] + s.v[n11]);
                const double ustar =
                    FrictionVelocity(std::sqrt(uc * uc + vc * vc), s.h[k], s.n[k]);
                if (ustar < kTinyFriction)
                    continue;
                const double beta = Beta(w0, p.kappa, ustar);
                const double perSettled = beta / (1.0 - std::exp(-beta));
                s.cbe[k] = Pickup(ustar, w0, p.s);
                s.cb[k] = perSettled * c[k];
                profile[i] = perSettled;
                s.Kh[k] = kDispersion * s.h[k] * ustar;
            }
            // The last cell column follows its neighbour.
            s.cbe[s.cell(mx, j)] = s.cbe[s.cell(mx - 1, j)];
            s.cb[s.cell(mx, j)] = s.cb[s.cell(mx - 1, j)];
            s.Kh[s.cell(mx, j)] = s.Kh[s.cell(mx - 1, j)];
        };
        // B. Transport of the open cells of row j, which reads the dispersion coefficients of
        // the rows beside it: each row right after the cell values of the row past it.
        auto transport = [&](int j) {
            const std::size_t k0 = s.cell(2, j), k1 = s.cell(mx, j);
            TransportArrays row = arrays;
            row.profile = profileRow(j);
            row.rowC = ThreadRow(s, 0);
            row.rowDc = ThreadRow(s, 1);
            row.base = s.cell(0, j);
            if (first)
                TransportRow<true>(row, k0, k1, j == 1 ? 0 : W, j == ny - 1 ? 0 : W);
            else
                TransportRow<false>(row, k0, k1, j == 1 ? 0 : W, j == ny - 1 ? 0 : W);
            KeepTransport(row, k0, k1);
            if (behind)
                behind(s, p, j);
            SetEndColumns(s, j);
            ClampRow(s, j);
            // No transport still to come reads row j - 1 unless a neighbour's does.
            if (j - 1 > j0)
                TakeRow(s, j - 1);
        };
        RowsOneBehind(1, ny - 1, cellValues, transport);
        // The rows that the neighbours' transport has read, and row ny, which none reads.
        if (j0 < j1) {
            TakeRow(s, j0);
            if (j1 - 1 > j0)
                TakeRow(s, j1 - 1);
            if (j1 == ny) {
                ClampRow(s, ny);
                TakeRow(s, ny);
            }
        }
#pragma omp barrier
    });
}

}  // namespace veks::solver::physics
