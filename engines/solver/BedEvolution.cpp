#include "BedEvolution.h"

#include "PhysicsConstants.h"
#include "StepRegion.h"

#include <algorithm>

namespace veks::solver::physics {

// dz = -[ (cbe - cb) w0 L / Jc + (qbeta_n / Jn - qbeta_s / Js) L + (qbxi_e / Je - qbxi_w / Jw) L ]
//      Jc dt,   L = 1 / (1 - lambda)
// zb_new = zb + 1.5 dz - 0.5 dz_prev (dz_prev = dz on the routine's first step).
void UpdateBedElevation(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    auto mean2 = [](const Field& a, std::size_t k1, std::size_t k2) {
        return 0.5 * (a[k1] + a[k2]);
    };
    OnStepThreads(s.size(), [&] {
        // 1-2. Contravariant face fluxes, product of the face means.
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 1; i <= mx; ++i) {
                const std::size_t k1 = s.node(i, j), k2 = s.node(i, j + 1);
                s.qbxi[s.face(i, j)] = mean2(s.qby, k1, k2) * mean2(s.xi_y, k1, k2)
                                       + mean2(s.qbx, k1, k2) * mean2(s.xi_x, k1, k2);
            }
        }
#pragma omp for schedule(static)
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= mx - 1; ++i) {
                const std::size_t k1 = s.node(i, j), k2 = s.node(i + 1, j);
                s.qbeta[s.face(i, j)] = mean2(s.qby, k1, k2) * mean2(s.eta_y, k1, k2)
                                        + mean2(s.qbx, k1, k2) * mean2(s.eta_x, k1, k2);
            }
        }
        // 3. A face gives nothing away from a non-erodible cell at its floor or from a cell at
        // the maximum scour; inflows are never cut.
        auto rise = [&](int i, int j) { return s.zb[s.cell(i, j)] - s.zb0[s.cell(i, j)]; };
        auto fixedAtFloor = [&](int i, int j) {
            return s.bedflag[s.cell(i, j)] == 0 && rise(i, j) < kFloorMargin;
        };
        auto scoured = [&](int i, int j) { return rise(i, j) < -p.scour_max; };
        auto blocked = [&](int i, int j) { return fixedAtFloor(i, j) || scoured(i, j); };
        // A positive flux leaves the cell behind the face (iu, ju), any other the cell (i, j).
        auto cut = [&](double& q, int iu, int ju, int i, int j) {
            if ((q > 0.0 && blocked(iu, ju)) || (q <= 0.0 && blocked(i, j)))
                q = 0.0;
        };
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 2; i <= mx - 1; ++i) {
                cut(s.qbeta[s.face(i, j)], i, j - 1, i, j);
                cut(s.qbxi[s.face(i, j)], i - 1, j, i, j);
            }
        }
        OnOneThread([&] {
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
                s.qbeta[s.face(mx - 2, j)] = s.qbeta[s.face(mx - 1, j)] = s.qbeta[s.face(mx, j)] =
                    q;
            }
        });
        // 5. Exner step. The exchange with the suspended load counts only while it is computed.
        const double L = 1.0 / (1.0 - p.lambda);
        const bool exchange = p.isus != 0;
        const bool first = s.it == std::max(1, p.n_bed0);
        const auto& J = s.J;
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 1; i <= mx - 2; ++i) {
                const std::size_t k = s.cell(i, j);
                if (s.mask[k] != 0.0)
                    continue;
                const std::size_t n00 = s.node(i, j), n01 = s.node(i, j + 1);
                const std::size_t n10 = s.node(i + 1, j), n11 = s.node(i + 1, j + 1);
                const double Jc = 0.25 * (J[n00] + J[n10] + J[n01] + J[n11]);
                const double Jn = 0.5 * (J[n01] + J[n11]);
                const double Js = 0.5 * (J[n00] + J[n10]);
                const double Je = 0.5 * (J[n10] + J[n11]);
                const double Jw = 0.5 * (J[n00] + J[n01]);
                const double X = exchange ? (s.cbe[k] - s.cb[k]) * s.w0 * L / Jc : 0.0;
                const double dz =
                    -(X + (s.qbeta[s.face(i, j + 1)] / Jn - s.qbeta[s.face(i, j)] / Js) * L
                      + (s.qbxi[s.face(i + 1, j)] / Je - s.qbxi[s.face(i, j)] / Jw) * L)
                    * Jc * p.dt;
                s.dz[k] = dz;
                if (first)
                    s.dz_prev[k] = dz;
                double znew = s.zb[k] + 1.5 * dz - 0.5 * s.dz_prev[k];
                s.dz_prev[k] = dz;
                if (s.h_new[k] <= p.hst && znew > s.zb[k])
                    znew = s.zb[k];
                // The flux cut alone lets a fixed bed drop below its floor by one step's erosion,
                // the extrapolated increment or the suspended pick-up.
                if (s.bedflag[k] == 0 && znew < s.zb0[k] && znew < s.zb[k])
                    znew = std::min(s.zb[k], s.zb0[k]);
                s.zb_new[k] = znew;
            }
        }
        // 6-7. The inflow column stays at its initial bed; the updated columns take the new bed.
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            s.zb_new[s.cell(1, j)] = s.zb0[s.cell(1, j)];
            for (int i = 1; i <= mx - 3; ++i) {
                const std::size_t k = s.cell(i, j);
                if (s.mask[k] == 0.0 || i == 1)
                    s.zb[k] = s.zb_new[k];
            }
        }
    });
}

}  // namespace veks::solver::physics
