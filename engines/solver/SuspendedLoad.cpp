#include "SuspendedLoad.h"

#include "PhysicsConstants.h"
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

// C-E. The inflow column at equilibrium; the outflow column follows its neighbour.
void SetEndColumns(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    InflowEquilibrium(s, p);
    for (int j = 1; j <= ny - 1; ++j) {
        s.c_new[s.cell(1, j)] = 0.25
                                * (s.ce[s.node(1, j)] + s.ce[s.node(1, j + 1)] + s.ce[s.node(2, j)]
                                   + s.ce[s.node(2, j + 1)]);
    }
    for (int j = 1; j <= ny - 1; ++j)
        s.c_new[s.cell(mx, j)] = s.c_new[s.cell(mx - 1, j)];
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
    if (p.isus == 0)
        return;
    const int mx = s.mx;
    const int ny = s.ny;
    const double w0 = s.w0;
    const auto& c = s.c;
    auto& profile = s.work[1];  // beta / (1 - exp(-beta)): cb = profile c

    OnStepThreads(s.size(), [&] {
        // A. Cell values of the exchange and the dispersion coefficient.
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 1; i <= mx - 1; ++i) {
                const std::size_t k = s.cell(i, j);
                s.cbe[k] = s.cb[k] = s.Kh[k] = 0.0;
                profile[k] = 0.0;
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
                profile[k] = perSettled;
                s.Kh[k] = kDispersion * s.h[k] * ustar;
            }
        }
        OnOneThread([&] {
            for (int j = 1; j <= ny - 1; ++j) {
                s.cbe[s.cell(mx, j)] = s.cbe[s.cell(mx - 1, j)];
                s.cb[s.cell(mx, j)] = s.cb[s.cell(mx - 1, j)];
                s.Kh[s.cell(mx, j)] = s.Kh[s.cell(mx - 1, j)];
            }
        });

        // B. Transport of the open cells. The first transport step is a forward step, whenever
        // the bed computation starts.
        const bool first = s.it == std::max(1, p.n_bed0);
        const std::size_t W = static_cast<std::size_t>(mx + 1);
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 2; i <= mx - 1; ++i) {
                const std::size_t k = s.cell(i, j);
                if (s.mask[k] != 0.0)
                    continue;
                if (s.h[k] < p.hst) {
                    s.c_new[k] = s.dc[k] = s.dc_prev[k] = 0.0;
                    continue;
                }
                const int jm = j == 1 ? 1 : j - 1;
                const int jp = j == ny - 1 ? j : j + 1;
                const double Jc = s.Jc[k];
                // Reciprocal face Jacobians.
                const double Je = s.invJf_xi[k + 1], Jw = s.invJf_xi[k];
                const double Jn = s.invJf_eta[k + W], Js = s.invJf_eta[k];
                // g11 = |grad xi|^2, g12 = grad xi . grad eta, g22 = |grad eta|^2 on a face
                // from its metric means.
                auto norm2 = [](double xx, double xy) { return xx * xx + xy * xy; };
                auto dot = [](double xx, double xy, double ex, double ey) {
                    return xx * ex + xy * ey;
                };
                const double g11e = norm2(s.xix_fxi[k + 1], s.xiy_fxi[k + 1]);
                const double g12e = dot(s.xix_fxi[k + 1], s.xiy_fxi[k + 1], s.etax_fxi[k + 1],
                                        s.etay_fxi[k + 1]);
                const double g11w = norm2(s.xix_fxi[k], s.xiy_fxi[k]);
                const double g12w = dot(s.xix_fxi[k], s.xiy_fxi[k], s.etax_fxi[k], s.etay_fxi[k]);
                const double g22n = norm2(s.etax_feta[k + W], s.etay_feta[k + W]);
                const double g12n = dot(s.xix_feta[k + W], s.xiy_feta[k + W], s.etax_feta[k + W],
                                        s.etay_feta[k + W]);
                const double g22s = norm2(s.etax_feta[k], s.etay_feta[k]);
                const double g12s =
                    dot(s.xix_feta[k], s.xiy_feta[k], s.etax_feta[k], s.etay_feta[k]);
                const std::size_t E_ = s.cell(i + 1, j), W_ = s.cell(i - 1, j);
                const std::size_t N_ = s.cell(i, jp), S_ = s.cell(i, jm);
                auto faceMean = [&](const Field& a, std::size_t o) {
                    return 0.5 * (a[k] + a[o]);
                };
                const double he = faceMean(s.h, E_), hw = faceMean(s.h, W_);
                const double hn = faceMean(s.h, N_), hs = faceMean(s.h, S_);
                const double Ke = faceMean(s.Kh, E_), Kw = faceMean(s.Kh, W_);
                const double Kn = faceMean(s.Kh, N_), Ks = faceMean(s.Kh, S_);
                const double ceE = faceMean(c, E_), ceW = faceMean(c, W_);
                const double ceN = faceMean(c, N_), ceS = faceMean(c, S_);
                auto mean4 = [&](int a1, int b1, int a2, int b2, int a3, int b3) {
                    return 0.25
                           * (c[k] + c[s.cell(a1, b1)] + c[s.cell(a2, b2)] + c[s.cell(a3, b3)]);
                };
                const double NE = mean4(i, jp, i + 1, j, i + 1, jp);
                const double SE = mean4(i, jm, i + 1, j, i + 1, jm);
                const double NW = mean4(i, jp, i - 1, j, i - 1, jp);
                const double SW = mean4(i, jm, i - 1, j, i - 1, jm);
                const double dxiE = c[E_] - c[k], detaE = NE - SE;
                const double dxiW = c[k] - c[W_], detaW = NW - SW;
                const double detaN = c[N_] - c[k], dxiN = NE - NW;
                const double detaS = c[k] - c[S_], dxiS = SE - SW;

                const double A =
                    (ceE * s.qxi[s.face(i + 1, j)] * Je - ceW * s.qxi[s.face(i, j)] * Jw)
                    + (ceN * s.qeta[s.face(i, j + 1)] * Jn - ceS * s.qeta[s.face(i, j)] * Js);
                const double Dxi = (he * Ke * Je) * (g11e * dxiE + g12e * detaE)
                                   - (hw * Kw * Jw) * (g11w * dxiW + g12w * detaW);
                const double Deta = (hn * Kn * Jn) * (g22n * detaN + g12n * dxiN)
                                    - (hs * Ks * Js) * (g22s * detaS + g12s * dxiS);
                const double X = (w0 * s.invJc[k]) * (s.cbe[k] - s.cb[k]);
                // Deposition relaxes c toward cbe / profile at the rate w0 profile / h. In
                // shallow, slow water that rate is far beyond what the explicit step can follow
                // and the concentration would oscillate without bound; there the cell takes the
                // equilibrium that the exchange enforces.
                if (p.dt * w0 * profile[k] / s.h[k] > kStiffExchange) {
                    s.c_new[k] = s.cbe[k] / profile[k];
                    s.dc[k] = s.dc_prev[k] = 0.0;
                    continue;
                }
                const double dc = (Jc * p.dt / s.h[k]) * (-A + X + Dxi + Deta);
                s.dc[k] = dc;
                if (first)
                    s.dc_prev[k] = dc;
                s.c_new[k] = c[k] + 1.5 * dc - 0.5 * s.dc_prev[k];
                s.dc_prev[k] = dc;
            }
        }

        OnOneThread([&] { SetEndColumns(s, p); });
        // F. No negative concentration becomes current.
#pragma omp for schedule(static)
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= mx; ++i) {
                const std::size_t k = s.cell(i, j);
                if (s.c_new[k] <= 0.0)
                    s.c_new[k] = 0.0;
                s.c[k] = s.c_new[k];
            }
        }
    });
}

}  // namespace veks::solver::physics
