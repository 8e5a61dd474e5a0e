#include "BoundaryConditions.h"

#include "PhysicsConstants.h"
#include "FixedFormat.h"
#include "FreeFormat.h"
#include "GridMetrics.h"
#include "StepRegion.h"
#include "UniformFlowDepth.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::physics {

namespace {

double FaceJacobian(const SolverState& s, int i, int j)
{
    return 0.5 * (s.J[s.node(i, j)] + s.J[s.node(i, j + 1)]);
}

// Lowest bed of the cells of column i.
double LowestBed(const SolverState& s, int i)
{
    double zmin = s.zb[s.cell(i, 1)];
    for (int j = 2; j <= s.ny - 1; ++j)
        zmin = std::min(zmin, s.zb[s.cell(i, j)]);
    return zmin;
}

}  // namespace

// The uniform-flow depth of the outlet face. The bracket of the bisection starts at the given
// depth and doubles until it can convey Q, so the level can rise as well as fall.
double DownstreamUniformDepth(double depth, double Q, double n, double slope, double B)
{
    if (Q == 0.0 || B == 0.0)
        return depth;
    if (Q > 0.0 && slope > 0.0 && n > 0.0) {
        // The conveyance grows without bound, so doubling always ends.
        const float K = static_cast<float>(Q * n / std::sqrt(slope));
        double hi = depth > 0.0 ? depth : 0.01;
        for (int k = 0; k < 64 && K > UniformFlowConveyance(hi, B); ++k)
            hi *= 2.0;
        depth = hi;
    }
    SolveUniformFlowDepth(depth, Q, n, slope, B);
    return depth;
}

void DistributeInflow(SolverState& s, double q_in)
{
    const int ny = s.ny;
    // The total is linear in the coefficient a: T(a) = a sum h^(5/3) / Jf.
    double weight = 0.0;
    for (int j = 1; j <= ny - 1; ++j) {
        const double hj = s.h[s.cell(1, j)];
        if (hj > 0.0)
            weight += std::pow(hj, kFiveThirds) / FaceJacobian(s, 1, j);
    }
    if (weight > 0.0) {
        const double a = q_in / weight;
        for (int j = 1; j <= ny - 1; ++j) {
            const double hj = s.h[s.cell(1, j)];
            s.qxi_new[s.face(1, j)] = hj > 0.0 ? a * std::pow(hj, kFiveThirds) : 0.0;
        }
        return;
    }
    // A dry inflow column: the water enters at its lowest cells.
    const double zmin = LowestBed(s, 1);
    double lowest = 0.0;
    for (int j = 1; j <= ny - 1; ++j)
        if (s.zb[s.cell(1, j)] == zmin)
            lowest += 1.0 / FaceJacobian(s, 1, j);
    for (int j = 1; j <= ny - 1; ++j)
        s.qxi_new[s.face(1, j)] = s.zb[s.cell(1, j)] == zmin ? q_in / lowest : 0.0;
}

namespace {

void ApplyBoundaries(SolverState& s, const SolverParams& p, const Hydrograph& hq, SolverIo& io)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const double hst = p.hst;

    // 1-2. Hydrograph position and interpolation.
    s.hq_step += 1;
    if (s.hq_step == hq.hq_nstep) {
        s.hq_step = 0;
        s.hq_row += 1;
    }
    const int r = s.hq_row;
    const double fstep = static_cast<float>(s.hq_step);
    const double fn = static_cast<float>(hq.hq_nstep);
    // At the start of a row its own values stand. On the last step of a run over the whole
    // hydrograph r is the copy of the last row, and no row follows it.
    double Hd = hq.hq_level[r];
    s.q_in = hq.hq_flow[r];
    if (s.hq_step != 0) {
        s.q_in = (hq.hq_flow[r + 1] - hq.hq_flow[r]) * fstep / fn + hq.hq_flow[r];
        Hd = (hq.hq_level[r + 1] - hq.hq_level[r]) * fstep / fn + hq.hq_level[r];
    }

    // 3. Downstream level by type.
    if (p.idown == 2) {
        double levelSum = 0.0, flowSum = 0.0;
        int count = 0;
        for (int j = 1; j <= ny - 1; ++j) {
            const std::size_t c = s.cell(mx, j);
            const double Qj = s.qxi_new[s.face(mx, j)] / FaceJacobian(s, mx, j);
            // A dry outlet cell that water leaves through counts too: else its level would stay
            // at the fallback floor, where the depth is 0, for ever.
            if (!(s.h[c] > 0.0) && !(Qj > 0.0))
                continue;
            ++count;
            const double dx = s.x[s.node(mx, j + 1)] - s.x[s.node(mx, j)];
            const double dy = s.y[s.node(mx, j + 1)] - s.y[s.node(mx, j)];
            double hu = DownstreamUniformDepth(s.h[c], Qj, s.n[c], p.slope, std::hypot(dx, dy));
            if (hu <= 0.0)
                hu = 0.0;
            levelSum += hu + s.zb[c];
            flowSum += Qj;
        }
        if (count > 0) {
            Hd = levelSum / static_cast<float>(count);
            const int L = static_cast<int>(p.dt_mon_s / p.dt);
            if (L > 0 && s.it % L == 0) {
                io.console << "   下流端水位→等流水深設定,(m),(m3/s)"
                           << engines::FormatFixed(Hd, 15, 4)
                           << engines::FormatFixed(flowSum, 15, 4) << '\n';
            }
        } else {
            io.console << "下流端水位が設定できません。\n最深河床高＋hstに設定します。\n";
            Hd = LowestBed(s, mx) + hst;
            io.console << engines::FreeLine().real(Hd).str() << '\n';
        }
    } else if (p.idown == 9) {
        double levelSum = 0.0;
        int count = 0;
        for (int j = 1; j <= ny - 1; ++j) {
            if (!(s.h[s.cell(mx - 1, j)] > 0.0))
                continue;
            ++count;
            levelSum +=
                std::max(kFreeOutletFactor * s.h_new[s.cell(mx, j)], 0.0) + s.zb[s.cell(mx, j)];
        }
        if (count > 0)
            Hd = levelSum / static_cast<float>(count);
    }

    // 4-5. Inflow faces, then the second faces with the same volume flux.
    auto inflow = [&] {
        DistributeInflow(s, s.q_in);
        for (int j = 1; j <= ny - 1; ++j) {
            s.qxi_new[s.face(2, j)] =
                s.qxi_new[s.face(1, j)] / FaceJacobian(s, 1, j) * FaceJacobian(s, 2, j);
        }
    };
    inflow();

    // 6. Downstream faces carry what the last interior face carried.
    for (int j = 1; j <= ny - 1; ++j) {
        const double q =
            s.qxi[s.face(mx - 1, j)] / FaceJacobian(s, mx - 1, j) * FaceJacobian(s, mx, j);
        s.qxi_new[s.face(mx, j)] = q;
        s.qxi[s.face(mx, j)] = q;
    }

    // 7. eta-faces of the end columns.
    for (int j = 1; j <= ny; ++j)
        s.qeta_new[s.face(1, j)] = 0.0;
    for (int i = mx - 1; i <= mx; ++i) {
        for (int j = 1; j <= ny; ++j) {
            s.qeta_new[s.face(i, j)] = s.qeta_new[s.face(mx - 2, j)];
            s.qeta[s.face(i, j)] = s.qeta_new[s.face(mx - 2, j)];
            s.V[s.face(i, j)] = s.V[s.face(mx - 2, j)];
        }
    }

    // 8-10. Upstream level: the water surface of the second and third columns extrapolated
    // to the first, row by row, so that backwater and drawdown reach the inflow as they are;
    // where the third column is dry, the bed slope over the column spacing as in the cold
    // start (a flat level would leave the inflow column too shallow on a sloping bed and feed
    // too much sediment). The mean over the wet cells of the second column, not below the
    // lowest bed + hst; a dry second column gives that floor also where the bed lies below
    // the datum.
    double Hu = 0.0;
    int wetCount = 0;
    {
        // The third column is a computed one from five node columns on.
        const bool third = mx >= 5;
        const double d1 = CentreLineSpacing(s, 1);
        const double ratio = third ? (d1 + CentreLineSpacing(s, 2))
                                         / (CentreLineSpacing(s, 2) + CentreLineSpacing(s, 3))
                                   : 0.0;
        double sum = 0.0;
        for (int j = 1; j <= ny - 1; ++j) {
            const std::size_t c = s.cell(2, j);
            if (!(s.h[c] > hst))
                continue;
            const double H2 = s.h[c] + s.zb[c];
            const std::size_t c3 = s.cell(3, j);
            const double rise =
                third && s.h[c3] > hst ? (H2 - (s.h[c3] + s.zb[c3])) * ratio : p.slope * d1;
            sum += H2 + rise;
            ++wetCount;
        }
        if (wetCount > 0)
            Hu = sum / static_cast<float>(wetCount);
    }
    const double zmin = LowestBed(s, 1);
    const bool floor = wetCount == 0 || zmin + hst >= Hu;
    if (floor)
        Hu = zmin + hst;
    for (int j = 1; j <= ny - 1; ++j) {
        const std::size_t c = s.cell(1, j);
        double hj = Hu - s.zb[c];
        if (hj <= hst)
            hj = 0.0;
        s.h_new[c] = hj;
        s.h[c] = hj;
    }
    if (floor)
        inflow();

    // 11. Downstream level on the last cell column.
    for (int j = 1; j <= ny - 1; ++j) {
        double hj = Hd - s.zb[s.cell(mx - 1, j)];
        if (hj <= hst)
            hj = 0.0;
        s.h_new[s.cell(mx - 1, j)] = hj;
        s.h_new[s.cell(mx, j)] = hj;
    }
}

}  // namespace

void ApplyBoundaryConditions(SolverState& s, const SolverParams& p, const Hydrograph& hq,
                             SolverIo& io)
{
    OnOneThread([&] { ApplyBoundaries(s, p, hq, io); });
}

}  // namespace veks::solver::physics
