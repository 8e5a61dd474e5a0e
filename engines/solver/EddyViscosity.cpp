#include "EddyViscosity.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "SecondaryFlow.h"
#include "StepRegion.h"
#include "FixedFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace veks::solver::physics {

namespace {

// The squared friction velocities past the abort limit that s.work[2] marks, in node order.
void ReportRunaways(SolverState& s, SolverIo& io)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const Field& runaway = s.work[2];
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

// The stresses of the edge nodes are those of their inner neighbours: the first and last node
// of row j (2..ny-1) take those of the nodes beside them, row 1 those of row 2 and row ny
// those of row ny - 1.
void ExtendStresses(SolverState& s, int j)
{
    const int mx = s.mx;
    const int ny = s.ny;
    for (Field* t : {&s.txx, &s.txy, &s.tyy}) {
        auto& a = *t;
        a[s.node(1, j)] = a[s.node(2, j)];
        a[s.node(mx, j)] = a[s.node(mx - 1, j)];
        for (const auto& [edge, inner] : {std::pair{1, 2}, std::pair{ny, ny - 1}}) {
            if (j != inner)
                continue;
            for (int i = 1; i <= mx; ++i)
                a[s.node(i, edge)] = a[s.node(i, inner)];
        }
    }
}

// The arrays of the stresses.
struct StressArrays {
    const double *U, *V, *u, *v, *n, *h, *x_xi, *x_eta, *y_xi, *y_eta, *xi_x, *xi_y, *eta_x,
        *eta_y;
    double *txx, *txy, *tyy;
    double *hm, *depthFactor, *runaway;  // the row in hand, node k at k - base
    std::size_t W, base;
    double hst, alpha;
};

// Mean depth of the wet cells around node k (0 where none is wet), branch-free.
inline double WetMeanDepth(const StressArrays& a, std::size_t k)
{
    const std::size_t W = a.W;
    double sum = 0.0, wet = 0.0;
    auto add = [&](std::size_t c) {
        const bool counts = a.h[c] > a.hst;
        sum += counts ? a.h[c] : 0.0;
        wet += counts ? 1.0 : 0.0;
    };
    add(k - W - 1);
    add(k - W);
    add(k - 1);
    add(k);
    return wet > 0.0 ? sum / wet : 0.0;
}

// The mean depths of the nodes k0..k1-1 of a row and their friction depth factors hm^(-1/3),
// which the stress loop takes from here so that it vectorises.
void RowDepths(const StressArrays& a, std::size_t k0, std::size_t k1)
{
    for (std::size_t k = k0; k < k1; ++k) {
        const double hm = WetMeanDepth(a, k);
        a.hm[k - a.base] = hm;
        a.depthFactor[k - a.base] = FrictionDepthFactor(hm);
    }
}

// v within -kSpeedCap..kSpeedCap, as std::clamp gives it, by value so that it vectorises.
inline double Capped(double v)
{
    return v < -kSpeedCap ? -kSpeedCap : (kSpeedCap < v ? kSpeedCap : v);
}

// The stresses of the nodes k0..k1-1 of a row; a squared friction velocity past the abort limit
// is marked in the row's runaway (0 elsewhere). Returns whether the row holds one.
VEKS_ROW_KERNEL bool RowStresses(const StressArrays a, std::size_t k0, std::size_t k1)
{
    const std::size_t W = a.W;
    const double *U = a.U, *V = a.V;
    // Cartesian velocity at the midpoint of the grid line between nodes k1 and k2.
    auto mid = [&](std::size_t n1, std::size_t n2, double Uc, double Vc, double& um,
                   double& vm) {
        um = 0.5 * (a.x_xi[n1] + a.x_xi[n2]) * Uc + 0.5 * (a.x_eta[n1] + a.x_eta[n2]) * Vc;
        vm = 0.5 * (a.y_xi[n1] + a.y_xi[n2]) * Uc + 0.5 * (a.y_eta[n1] + a.y_eta[n2]) * Vc;
    };
    // A count of whole numbers, exact in any order.
    double runaways = 0.0;
#pragma omp simd reduction(+ : runaways)
    for (std::size_t k = k0; k < k1; ++k) {
        double ua, va, ub, vb, uc, vc, ud, vd;
        mid(k, k + W, U[k], 0.25 * (V[k] + V[k - 1] + V[k + W] + V[k + W - 1]), ua, va);
        mid(k, k - W, U[k - W], 0.25 * (V[k] + V[k - 1] + V[k - W] + V[k - W - 1]), ub, vb);
        mid(k, k + 1, 0.25 * (U[k] + U[k - W] + U[k + 1] + U[k + 1 - W]), V[k], uc, vc);
        mid(k, k - 1, 0.25 * (U[k] + U[k - W] + U[k - 1] + U[k - W - 1]), V[k - 1], ud, vd);
        const double u_xi = uc - ud, u_eta = ua - ub;
        const double v_xi = vc - vd, v_eta = va - vb;

        const double hm = a.hm[k - a.base];
        // Runaway velocities are capped in magnitude; the sign is kept.
        const double uu = Capped(a.u[k]);
        const double vv = Capped(a.v[k]);
        const double nn = a.n[k];
        const double s2 = nn * nn * kGravity * (uu * uu + vv * vv) * a.depthFactor[k - a.base];
        // Written so that a NaN friction velocity fails the test as well.
        const bool runaway = (hm > 0.0) & !(s2 <= kAbortFriction);
        const bool flows = (hm > 0.0) & (s2 <= kAbortFriction) & (s2 > 0.0);
        a.runaway[k - a.base] = runaway ? s2 : 0.0;
        runaways += runaway ? 1.0 : 0.0;
        const double ustar = flows ? std::sqrt(s2) : 0.0;
        const double nu = a.alpha * hm * ustar;
        const double tke = kTke * ustar * ustar;
        a.txx[k] = 2.0 * nu * (a.xi_x[k] * u_xi + a.eta_x[k] * u_eta) - kTwoThirds * tke;
        a.txy[k] =
            nu * (a.xi_y[k] * u_xi + a.eta_y[k] * u_eta + a.xi_x[k] * v_xi + a.eta_x[k] * v_eta);
        a.tyy[k] = 2.0 * nu * (a.xi_y[k] * v_xi + a.eta_y[k] * v_eta) - kTwoThirds * tke;
    }
    return runaways > 0.0;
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
    ComputeEddyViscosity(s, p, io, nullptr);
}

void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io,
                          RowAlongside alongside)
{
    ComputeEddyViscosity(s, p, io, alongside, false);
}

void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io,
                          RowAlongside curvature, bool secondaryFlow)
{
    const RowAlongside alongside = curvature;
    const int mx = s.mx;
    const int ny = s.ny;
    // Squared friction velocities past the abort limit, kept here for the rows that hold one
    // (column 0 marks those rows with 1, the others with 0) and reported after the loop in node
    // order, whatever the threads.
    Field& runaway = s.work[2];
    const StressArrays a{s.U.data(),     s.V.data(),     s.u.data(),     s.v.data(),
                         s.n.data(),     s.h.data(),     s.x_xi.data(),  s.x_eta.data(),
                         s.y_xi.data(),  s.y_eta.data(), s.xi_x.data(),  s.xi_y.data(),
                         s.eta_x.data(), s.eta_y.data(), s.txx.data(),   s.txy.data(),
                         s.tyy.data(),   nullptr,        nullptr,        nullptr,
                         static_cast<std::size_t>(mx + 1), 0, p.hst, p.alpha};
    // The stresses of row j (2..ny-1) with its edge nodes, and the curvature beside them.
    auto stresses = [&](int j) {
        if (alongside)
            alongside(s, p, j);
        if (j < 2 || j > ny - 1)
            return;
        const std::size_t k0 = s.node(2, j), k1 = s.node(mx, j);
        StressArrays row = a;
        row.hm = ThreadRow(s, 0);
        row.depthFactor = ThreadRow(s, 1);
        row.runaway = ThreadRow(s, 2);
        row.base = s.node(0, j);
        RowDepths(row, k0, k1);
        const bool runs = RowStresses(row, k0, k1);
        runaway[s.node(0, j)] = runs ? 1.0 : 0.0;
        if (runs)
            std::copy(row.runaway + 2, row.runaway + mx, &runaway[k0]);
        ExtendStresses(s, j);
    };
    OnStepThreads(s, [&] {
        const bool all = alongside || secondaryFlow;
        const auto [j0, j1] = RowsOfThread(all ? 1 : 2, all ? ny : ny - 1);
        if (secondaryFlow) {
            // The secondary flow of each row right after its curvature and stresses, which
            // read the same velocities and metrics.
            SecondaryFlowBand band(s, p, j0, j1, !alongside);
            for (int j = j0; j < j1; ++j) {
                stresses(j);
                band.row(j);
            }
            band.finish();
        } else {
            for (int j = j0; j < j1; ++j)
                stresses(j);
        }
#pragma omp barrier
        // One thread writes the report while the others go on: the routines after it neither
        // write the marks nor read what it writes before their next wait.
#pragma omp single nowait
        ReportRunaways(s, io);
    });
}

}  // namespace veks::solver::physics
