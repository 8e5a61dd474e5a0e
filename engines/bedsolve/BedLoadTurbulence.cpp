#include "BedLoadTurbulence.h"

#include "BedLoadConstants.h"

#include <algorithm>
#include <cmath>

namespace veks::bedsolve {

namespace {

// Derivative of f at a node along i (di = 1) or j (dj = 1): central inside, one-sided at ends;
// Inside where the node is neither.
template <bool Inside>
double Along(const Field& f, int i, int j, int di, int dj, int last)
{
    const int k = di != 0 ? i : j;
    if constexpr (Inside)
        return 0.5 * (f(i + di, j + dj) - f(i - di, j - dj));
    if (k == 1)
        return f(i + di, j + dj) - f(i, j);
    if (k == last)
        return f(i, j) - f(i - di, j - dj);
    return 0.5 * (f(i + di, j + dj) - f(i - di, j - dj));
}

struct Gradient {
    double dx = 0.0, dy = 0.0;
};

template <bool Inside>
Gradient Cartesian(const BedLoadState& s, const Field& f, int i, int j)
{
    const double dxi = Along<Inside>(f, i, j, 1, 0, s.NI);
    const double deta = Along<Inside>(f, i, j, 0, 1, s.NJ);
    return {s.xix(i, j) * dxi + s.etx(i, j) * deta, s.xiy(i, j) * dxi + s.ety(i, j) * deta};
}

// Mean depth of the real cells around a node.
double NodeDepth(const BedLoadState& s, int i, int j)
{
    const int i0 = i == 1 ? 1 : i - 1;
    const int i1 = i == s.NI ? s.NI - 1 : i;
    const int j0 = j == 1 ? 1 : j - 1;
    const int j1 = j == s.NJ ? s.NJ - 1 : j;
    double sum = 0.0;
    int n = 0;
    for (int jj = j0; jj <= j1; ++jj) {
        for (int ii = i0; ii <= i1; ++ii) {
            sum += s.h(ii, jj);
            ++n;
        }
    }
    return sum / n;
}

double CellMean(const Field& f, int i, int j)
{
    return 0.25 * (f(i, j) + f(i + 1, j) + f(i, j + 1) + f(i + 1, j + 1));
}

// Streamline curvature radius of a node of velocity (u, v) and speed V, with the gradients of
// u and v (read only above kStillSpeed).
double CurvatureRadius(double u, double v, double V, const Gradient& gu, const Gradient& gv,
                       const BedLoadParams& p)
{
    const double k = V > kStillSpeed
                         ? -(u * u * gv.dx + u * v * (gv.dy - gu.dx) - v * v * gu.dy) / (V * V * V)
                         : 0.0;
    double rc = std::fabs(k) >= kStraight ? 1.0 / k : kStraightRadius;
    if (std::fabs(rc) < p.minCurvatureRadius)
        rc = std::copysign(p.minCurvatureRadius, rc);
    return rc;
}

// Curvature radius, friction velocity and, inside, the stresses of the node (i, j).
template <bool Inside>
void ShearAtNode(BedLoadState& s, const BedLoadParams& p, int i, int j)
{
    const double u = s.u(i, j);
    const double v = s.v(i, j);
    const double speed2 = u * u + v * v;
    const double V = std::sqrt(speed2);
    Gradient gu, gv;
    if (Inside || V > kStillSpeed) {
        gu = Cartesian<Inside>(s, s.u, i, j);
        gv = Cartesian<Inside>(s, s.v, i, j);
    }
    s.rc(i, j) = CurvatureRadius(u, v, V, gu, gv, p);
    const double hn = NodeDepth(s, i, j);
    const double n = s.mann(i, j);
    s.ustar(i, j) =
        hn >= p.minDepth ? std::sqrt(p.g * n * n * speed2 * std::pow(hn, kFrictionExp)) : 0.0;
    if (!Inside)
        return;
    const double hn4 = 0.25 * (s.h(i - 1, j - 1) + s.h(i, j - 1) + s.h(i - 1, j) + s.h(i, j));
    const double nu = hn4 * p.eddyViscosityCoefficient * s.ustar(i, j);
    const double k = kTke * s.ustar(i, j) * s.ustar(i, j);
    s.txx(i, j) = 2.0 * nu * gu.dx - kTwoThirds * k;
    s.txy(i, j) = nu * (gv.dx + gu.dy);
    s.tyy(i, j) = 2.0 * nu * gv.dy - kTwoThirds * k;
}

}  // namespace

void ComputeCurvatureAndBedShear(BedLoadState& s, const BedLoadParams& p)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    // Every node is its own: the rows are shared out among the threads.
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ; ++j) {
        const bool bankRow = j == 1 || j == NJ;
        for (int i = 1; i <= NI; ++i) {
            if (bankRow || i == 1 || i == NI)
                ShearAtNode<false>(s, p, i, j);
            else
                ShearAtNode<true>(s, p, i, j);
        }
    }
#pragma omp single
    for (Field* t : {&s.txx, &s.txy, &s.tyy}) {
        Field& f = *t;
        for (int j = 2; j <= NJ - 1; ++j) {
            f(1, j) = f(2, j);
            f(NI, j) = f(NI - 1, j);
        }
        for (int i = 1; i <= NI; ++i) {
            f(i, 1) = f(i, 2);
            f(i, NJ) = f(i, NJ - 1);
        }
    }
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ - 1; ++j) {
        for (int i = 1; i <= NI - 1; ++i) {
            s.txxCell(i, j) = CellMean(s.txx, i, j);
            s.txyCell(i, j) = CellMean(s.txy, i, j);
            s.tyyCell(i, j) = CellMean(s.tyy, i, j);
        }
    }
}

void AdvanceFlowTimeLevel(BedLoadState& s, const BedLoadParams& p)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    const double md = p.minDepth;
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ; ++j) {
        for (int i = 1; i <= NI; ++i) {
            s.Qxi(i, j) = s.QxiN(i, j);
            s.Qet(i, j) = s.QetN(i, j);
            s.h(i, j) = j < NJ ? s.hN(i, j) : s.hN(i, NJ - 1);
        }
    }
    // Every face is its own: the rows are shared out among the threads.
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ; ++j) {
        for (int i = 1; i <= NI; ++i) {
            const int ic = std::min(i, NI - 1);
            const int im = std::max(i - 1, 1);
            const int imm = std::max(i - 2, 1);
            const int ip = std::min(i + 1, NI - 1);
            const double hf = 0.5 * (s.h(im, j) + s.h(ic, j));
            if (hf >= md) {
                s.Uxi(i, j) = s.Qxi(i, j) / hf;
                const bool nearDry = s.h(ip, j) < md || s.h(imm, j) < md || s.h(im, j) < md
                                     || s.h(ic, j) < md;
                if (nearDry) {
                    s.Uq(i, j) = s.Uxi(i, j);
                } else {
                    const double hq = s.Qxi(i, j) < 0.0
                                          ? (3.0 * s.h(im, j) + 6.0 * s.h(ic, j) - s.h(ip, j)) / 8.0
                                          : (3.0 * s.h(ic, j) + 6.0 * s.h(im, j) - s.h(imm, j)) / 8.0;
                    s.Uq(i, j) = s.Qxi(i, j) / hq;
                }
            } else {
                s.Uxi(i, j) = 0.0;
                s.Qxi(i, j) = 0.0;
                s.Uq(i, j) = 0.0;
            }
            if (j == 1 || j == NJ) {
                s.Vet(i, j) = 0.0;
                s.Vq(i, j) = 0.0;
                continue;
            }
            const double mean = 0.5 * (s.h(ic, j) + s.h(ic, j - 1));
            if (s.h(ic, j) < md || s.h(ic, j - 1) < md || mean < md) {
                s.Qet(i, j) = 0.0;
                s.Vet(i, j) = 0.0;
                s.Vq(i, j) = 0.0;
            } else {
                s.Vet(i, j) = s.Qet(i, j) / mean;
                s.Vq(i, j) = s.Vet(i, j);
            }
        }
    }
}

void ComputeNodeVelocities(BedLoadState& s)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ; ++j) {
        const int jc = std::min(j, NJ - 1);
        const int jm = std::max(j - 1, 1);
        for (int i = 1; i <= NI; ++i) {
            const int ic = std::min(i, NI - 1);
            const int im = std::max(i - 1, 1);
            auto toCartesian = [&](const Field& a, const Field& b, Field& x, Field& y) {
                const double U = 0.5 * (a(i, jc) + a(i, jm));
                const double V = 0.5 * (b(ic, j) + b(im, j));
                x(i, j) = s.xxi(i, j) * U + s.xet(i, j) * V;
                y(i, j) = s.yxi(i, j) * U + s.yet(i, j) * V;
            };
            toCartesian(s.Uxi, s.Vet, s.u, s.v);
            toCartesian(s.Qxi, s.Qet, s.qx, s.qy);
            toCartesian(s.Uq, s.Vq, s.uq, s.vq);
        }
    }
}

}  // namespace veks::bedsolve
