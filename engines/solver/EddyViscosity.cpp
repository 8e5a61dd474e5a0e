#include "EddyViscosity.h"

#include "PhysicsConstants.h"
#include "StepRegion.h"
#include "FixedFormat.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::physics {

namespace {

// The squared friction velocities past the abort limit that s.work[1] marks, in node order.
void ReportRunaways(SolverState& s, SolverIo& io)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const Field& runaway = s.work[1];
    for (int j = 2; j <= ny - 1; ++j) {
        if (runaway[s.node(0, j)] == 0.0)
            continue;
        for (int i = 2; i <= mx - 1; ++i) {
            const double s2 = runaway[s.node(i, j)];
            if (s2 <= kAbortFriction)
                continue;
            const std::string line = "sub visco. dummy gt 1.0e+5" + engines::FormatInteger(i, 5)
                                     + engines::FormatInteger(j, 5)
                                     + engines::FormatFixed(s2, 15, 3);
            io.console << line << '\n';
            io.log << line << '\n';
            s.ierr = 1;
        }
    }
}

// The stresses of the edge nodes are those of their inner neighbours.
void ExtendStresses(SolverState& s)
{
    const int mx = s.mx;
    const int ny = s.ny;
    for (Field* t : {&s.txx, &s.txy, &s.tyy}) {
        auto& a = *t;
        for (int j = 2; j <= ny - 1; ++j) {
            a[s.node(1, j)] = a[s.node(2, j)];
            a[s.node(mx, j)] = a[s.node(mx - 1, j)];
        }
        for (int i = 1; i <= mx; ++i) {
            a[s.node(i, 1)] = a[s.node(i, 2)];
            a[s.node(i, ny)] = a[s.node(i, ny - 1)];
        }
    }
}

}  // namespace

// u*^2 = n^2 g (u^2 + v^2) / hm^(1/3),  nu = alpha hm u*,  k = 2.07 u*^2
// txx = 2 nu (xi_x u_xi + eta_x u_eta) - 2/3 k
// txy = nu (xi_y u_xi + eta_y u_eta + xi_x v_xi + eta_x v_eta)
// tyy = 2 nu (xi_y v_xi + eta_y v_eta) - 2/3 k
// The gradients come from the velocities at the midpoints of the four grid lines that meet
// at the node (a, b along eta, c, d along xi), rebuilt from the face velocities U, V.
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const auto& U = s.U;
    const auto& V = s.V;
    // Cartesian velocity at the midpoint of the grid line between nodes k1 and k2.
    auto mid = [&](std::size_t k1, std::size_t k2, double Uc, double Vc, double& um, double& vm) {
        um = 0.5 * (s.x_xi[k1] + s.x_xi[k2]) * Uc + 0.5 * (s.x_eta[k1] + s.x_eta[k2]) * Vc;
        vm = 0.5 * (s.y_xi[k1] + s.y_xi[k2]) * Uc + 0.5 * (s.y_eta[k1] + s.y_eta[k2]) * Vc;
    };
    // Squared friction velocities past the abort limit, marked here (0 elsewhere; column 0
    // marks the rows that hold one) and reported after the loop in node order, whatever the
    // threads.
    Field& runaway = s.work[1];
    OnStepThreads(s.size(), [&] {
#pragma omp for schedule(static)
        for (int j = 2; j <= ny - 1; ++j) {
            runaway[s.node(0, j)] = 0.0;
            for (int i = 2; i <= mx - 1; ++i) {
                const int im = i - 1, ip = i + 1, jm = j - 1, jp = j + 1;
                const std::size_t k = s.node(i, j);
                runaway[k] = 0.0;
                double ua, va, ub, vb, uc, vc, ud, vd;
                mid(k, s.node(i, jp), U[k],
                    0.25 * (V[k] + V[s.face(im, j)] + V[s.face(i, jp)] + V[s.face(im, jp)]), ua,
                    va);
                mid(k, s.node(i, jm), U[s.face(i, jm)],
                    0.25 * (V[k] + V[s.face(im, j)] + V[s.face(i, jm)] + V[s.face(im, jm)]), ub,
                    vb);
                mid(k, s.node(ip, j),
                    0.25 * (U[k] + U[s.face(i, jm)] + U[s.face(ip, j)] + U[s.face(ip, jm)]), V[k],
                    uc, vc);
                mid(k, s.node(im, j),
                    0.25 * (U[k] + U[s.face(i, jm)] + U[s.face(im, j)] + U[s.face(im, jm)]),
                    V[s.face(im, j)], ud, vd);
                const double u_xi = uc - ud, u_eta = ua - ub;
                const double v_xi = vc - vd, v_eta = va - vb;

                double sum = 0.0;
                int wet = 0;
                for (const std::size_t c :
                     {s.cell(im, jm), s.cell(i, jm), s.cell(im, j), s.cell(i, j)}) {
                    if (s.h[c] > p.hst) {
                        sum += s.h[c];
                        ++wet;
                    }
                }
                const double hm = wet > 0 ? sum / static_cast<float>(wet) : 0.0;
                double ustar = 0.0;
                if (hm > 0.0) {
                    // Runaway velocities are capped in magnitude; the sign is kept.
                    const double uu = std::clamp(s.u[k], -kSpeedCap, kSpeedCap);
                    const double vv = std::clamp(s.v[k], -kSpeedCap, kSpeedCap);
                    const double nn = s.n[s.cell(i, j)];
                    const double s2 =
                        nn * nn * kGravity * (uu * uu + vv * vv) * FrictionDepthFactor(hm);
                    // Written so that a NaN friction velocity fails the test as well.
                    if (!(s2 <= kAbortFriction)) {
                        runaway[k] = s2;
                        runaway[s.node(0, j)] = 1.0;
                    } else if (s2 > 0.0) {
                        ustar = std::sqrt(s2);
                    }
                }
                const double nu = p.alpha * hm * ustar;
                const double tke = kTke * ustar * ustar;
                s.txx[k] = 2.0 * nu * (s.xi_x[k] * u_xi + s.eta_x[k] * u_eta) - kTwoThirds * tke;
                s.txy[k] = nu
                           * (s.xi_y[k] * u_xi + s.eta_y[k] * u_eta + s.xi_x[k] * v_xi
                              + s.eta_x[k] * v_eta);
                s.tyy[k] = 2.0 * nu * (s.xi_y[k] * v_xi + s.eta_y[k] * v_eta) - kTwoThirds * tke;
            }
        }
        OnOneThread([&] {
            ReportRunaways(s, io);
            ExtendStresses(s);
        });
        // Cell means of the stresses, which the momentum faces share.
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 1; i <= mx - 1; ++i) {
                const std::size_t c = s.cell(i, j);
                s.txx_c[c] = s.cellMean(s.txx, i, j);
                s.txy_c[c] = s.cellMean(s.txy, i, j);
                s.tyy_c[c] = s.cellMean(s.tyy, i, j);
            }
        }
    });
}

}  // namespace veks::solver::physics
