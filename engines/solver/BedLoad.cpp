#include "BedLoad.h"

#include "PhysicsConstants.h"
#include "StepRegion.h"
#include "Sediment.h"

#include <cmath>

namespace veks::solver::physics {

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
    if (p.iform == 0)
        return;
    const int mx = s.mx;
    const int ny = s.ny;
    const double tcr = engines::CriticalShields(p.d, p.s, kGravity);
    const double A = std::sqrt((p.s - 1.0) * kGravity * p.d * p.d * p.d);
    const double inverseGrain = 1.0 / (p.d * (p.s - 1.0) * kGravity);  // tau* per tau / rho
    const double inverseFriction = 1.0 / (p.mu_s * p.mu_k);
    const auto& zb = s.zb;
    OnStepThreads(s.size(), [&] {
#pragma omp for schedule(static)
        for (int j = 2; j <= ny - 1; ++j) {
            for (int i = 1; i <= mx; ++i) {
                const std::size_t k = s.node(i, j);
                if (s.mask[s.cell(i, j)] != 0.0)
                    continue;
                const int iL = i == 1 ? 1 : i - 1;
                const int iR = i == mx ? mx - 1 : i;
                double hsum = 0.0, nsum = 0.0, wsum = 0.0;
                for (const std::size_t c :
                     {s.cell(iL, j - 1), s.cell(iR, j - 1), s.cell(iL, j), s.cell(iR, j)}) {
                    if (s.h[c] > 0.0) {
                        hsum += s.h[c];
                        nsum += s.n[c];
                        wsum += 1.0;
                    }
                }
                const double hN = wsum > 0.0 ? hsum / wsum : 0.0;
                const double nN = wsum > 0.0 ? nsum / wsum : s.n[s.cell(i, j)];
                if (hN <= p.hst) {
                    s.qbx[k] = 0.0;
                    s.qby[k] = 0.0;
                    continue;
                }
                const double uu = s.u[k], vv = s.v[k];
                const double V = std::sqrt(uu * uu + vv * vv);
                s.qbx[k] = 0.0;
                s.qby[k] = 0.0;
                if (V <= kTinySpeedBed)
                    continue;
                // tau / rho; rho cancels from every result.
                const double tauRho = kGravity * nN * nN * V * V * FrictionDepthFactor(hN);
                const double ts = tauRho * inverseGrain;

                const int ic = i == 1 ? 2 : (i == mx ? mx - 1 : i);
                const double dzdxi = (zb[s.cell(ic, j - 1)] + zb[s.cell(ic, j)]) * 0.5
                                     - (zb[s.cell(ic - 1, j - 1)] + zb[s.cell(ic - 1, j)]) * 0.5;
                const double dzdeta = (zb[s.cell(iL, j)] + zb[s.cell(iR, j)]) * 0.5
                                      - (zb[s.cell(iL, j - 1)] + zb[s.cell(iR, j - 1)]) * 0.5;
                const double inverseV = 1.0 / V;
                const double cs = uu * inverseV, sn = vv * inverseV;
                const double dzdn = cs * (dzdeta * s.eta_y[k] + dzdxi * s.xi_y[k])
                                    - sn * (dzdeta * s.eta_x[k] + dzdxi * s.xi_x[k]);

                double q = 0.0;
                double ratio = 0.0;  // tau*c / tau*
                switch (p.iform) {
                    case 1:
                        if (ts - tcr > 0.0)
                            q = 8.0 * PowThreeHalves(ts - tcr) * A;
                        break;
                    case 2:
                        if (ts - tcr > 0.0) {
                            ratio = tcr / ts;
                            q = 17.0 * PowThreeHalves(ts) * (1.0 - ratio)
                                * (1.0 - std::sqrt(ratio)) * A;
                        }
                        break;
                    case 3:
                    case 4:
                        if (ts > kTinyShields) {
                            // tau*' = u*^2 / ((s - 1) g d), equal to tau* here.
                            const double ustar = std::sqrt(tauRho);
                            const double tsp = tauRho * inverseGrain;
                            q = p.iform == 3 ? 10.0 * tsp * tsp * ustar * p.d
                                             : kFormula4Coef * std::pow(tsp, kFormula4Exp) * ustar
                                                   * p.d / 10.0;
                        }
                        break;
                    default:
                        break;
                }
                if (q == 0.0)
                    continue;
                const double G = std::sqrt((ratio != 0.0 ? ratio : tcr / ts) * inverseFriction);
                const double qn =
                    p.isecbed != 0 ? q * (-p.nstar * hN * s.curv[k] - G * dzdn) : -q * G * dzdn;
                s.qbx[k] = cs * q - sn * qn;
                s.qby[k] = sn * q + cs * qn;
            }
        }
        OnOneThread([&] {
            for (int i = 1; i <= mx; ++i) {
                s.qbx[s.node(i, 1)] = s.qby[s.node(i, 1)] = 0.0;
                s.qbx[s.node(i, ny)] = s.qby[s.node(i, ny)] = 0.0;
            }
        });
    });
}

}  // namespace veks::solver::physics
