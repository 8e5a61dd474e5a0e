#include "BedLoadTurbulence.h"

#include "BedLoadConstants.h"
#include "BedLoadRowKernel.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

namespace veks::bedsolve {

namespace {

// Derivative of f at a node along i (di = 1) or j (dj = 1): central inside, one-sided at ends.
double Along(const Field& f, int i, int j, int di, int dj, int last)
{
    const int k = di != 0 ? i : j;
    if (k == 1)
        return f(i + di, j + dj) - f(i, j);
    if (k == last)
        return f(i, j) - f(i - di, j - dj);
    return 0.5 * (f(i + di, j + dj) - f(i - di, j - dj));
}

struct Gradient {
    double dx = 0.0, dy = 0.0;
};

Gradient Cartesian(const BedLoadState& s, const Field& f, int i, int j)
{
    const double dxi = Along(f, i, j, 1, 0, s.NI);
    const double deta = Along(f, i, j, 0, 1, s.NJ);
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

// Streamline curvature radius of a node of velocity (u, v) and speed V, with the gradients of
// u and v (read only above kStillSpeed), no smaller in size than minRadius.
VEKS_BED_INLINE double CurvatureRadius(double u, double v, double V, const Gradient& gu,
                                       const Gradient& gv, double minRadius)
{
    const double k = V > kStillSpeed
                         ? -(u * u * gv.dx + u * v * (gv.dy - gu.dx) - v * v * gu.dy) / (V * V * V)
                         : 0.0;
    const double rc = std::fabs(k) >= kStraight ? 1.0 / k : kStraightRadius;
    return std::fabs(rc) < minRadius ? std::copysign(minRadius, rc) : rc;
}

// Curvature radius and friction velocity of the node (i, j) of a bank or an end, whose
// stresses the inner nodes give.
void ShearAtEdgeNode(BedLoadState& s, const BedLoadParams& p, int i, int j)
{
    const double u = s.u(i, j);
    const double v = s.v(i, j);
    const double speed2 = u * u + v * v;
    const double V = std::sqrt(speed2);
    Gradient gu, gv;
    if (V > kStillSpeed) {
        gu = Cartesian(s, s.u, i, j);
        gv = Cartesian(s, s.v, i, j);
    }
    s.rc(i, j) = CurvatureRadius(u, v, V, gu, gv, p.minCurvatureRadius);
    const double hn = NodeDepth(s, i, j);
    const double n = s.mann(i, j);
    s.ustar(i, j) =
        hn >= p.minDepth ? std::sqrt(p.g * n * n * speed2 * std::pow(hn, kFrictionExp)) : 0.0;
}

// The covariant basis of the nodes of one row.
struct NodeBasis {
    const double* xxi;
    const double* xet;
    const double* yxi;
    const double* yet;
};

// Cartesian components x, y at the nodes 1..NI of a row of the grid components a (on the rows
// of i-faces ac and am either side) and b (on the row's j-faces): the first and last nodes
// take the first and last cell, and between them the loop runs without a branch.
void CartesianRow(const NodeBasis& n, const double* __restrict ac, const double* __restrict am,
                  const double* __restrict b, double* __restrict x, double* __restrict y, int NI)
{
    const double* __restrict xxi = n.xxi;
    const double* __restrict xet = n.xet;
    const double* __restrict yxi = n.yxi;
    const double* __restrict yet = n.yet;
    auto node = [&](int i, double bm, double bc) {
        const double U = 0.5 * (ac[i] + am[i]);
        const double V = 0.5 * (bc + bm);
        x[i] = xxi[i] * U + xet[i] * V;
        y[i] = yxi[i] * U + yet[i] * V;
    };
    node(1, b[1], b[1]);
#pragma omp simd
    for (int i = 2; i <= NI - 1; ++i)
        node(i, b[i - 1], b[i]);
    node(NI, b[NI - 1], b[NI - 1]);
}

// The arrays the shear of a node row reads and writes.
struct ShearArrays {
    const double *u, *v, *h, *mann, *xix, *xiy, *etx, *ety;
    double *rc, *ustar, *txx, *txy, *tyy;
    // pow(hn, -1/3) of the nodes of the row in hand that are deep enough, from its first node.
    const double* depthPow;
    std::size_t first;
};

struct ShearConstants {
    std::size_t W;
    double md, g, minRadius, eddy;
};

// NodeDepth of the node k inside the grid: the mean of its four cells.
VEKS_BED_INLINE double InnerNodeDepth(const double* h, std::size_t k, std::size_t W)
{
    return (0.0 + h[k - 1 - W] + h[k - W] + h[k - 1] + h[k]) / 4;
}

// pow(hn, -1/3) of the nodes k0..k1 inside the grid deep enough for friction, one by one, into
// depthPow from node k0 on.
void ShearDepthPowers(const double* h, double* depthPow, std::size_t W, double md,
                      std::size_t k0, std::size_t k1)
{
    for (std::size_t k = k0; k <= k1; ++k) {
        const double hn = InnerNodeDepth(h, k, W);
        depthPow[k - k0] = hn >= md ? std::pow(hn, kFrictionExp) : 0.0;
    }
}

// Curvature radius, friction velocity and stresses of the inner node k, every case computed
// and one kept.
VEKS_BED_INLINE void InnerShear(const ShearArrays& a, const ShearConstants& c, std::size_t k)
{
    const std::size_t W = c.W;
    const double u = a.u[k];
    const double v = a.v[k];
    const double speed2 = u * u + v * v;
    const double V = std::sqrt(speed2);
    auto gradient = [=](const double* f) VEKS_BED_LAMBDA {
        const double dxi = 0.5 * (f[k + 1] - f[k - 1]);
        const double deta = 0.5 * (f[k + W] - f[k - W]);
        return Gradient{a.xix[k] * dxi + a.etx[k] * deta, a.xiy[k] * dxi + a.ety[k] * deta};
    };
    const Gradient gu = gradient(a.u);
    const Gradient gv = gradient(a.v);
    a.rc[k] = CurvatureRadius(u, v, V, gu, gv, c.minRadius);
    const double hn = InnerNodeDepth(a.h, k, W);
    const double n = a.mann[k];
    const double depthPow = a.depthPow[k - a.first];
    const double ustar = hn >= c.md ? std::sqrt(c.g * n * n * speed2 * depthPow) : 0.0;
    a.ustar[k] = ustar;
    const double hn4 = 0.25 * (a.h[k - 1 - W] + a.h[k - W] + a.h[k - 1] + a.h[k]);
    const double nu = hn4 * c.eddy * ustar;
    const double kt = kTke * ustar * ustar;
    a.txx[k] = 2.0 * nu * gu.dx - kTwoThirds * kt;
    a.txy[k] = nu * (gv.dx + gu.dy);
    a.tyy[k] = 2.0 * nu * gv.dy - kTwoThirds * kt;
}

VEKS_ROW_KERNEL void ShearRow(const ShearArrays a, const ShearConstants c, std::size_t k0,
                                  std::size_t k1)
{
#pragma omp simd
    for (std::size_t k = k0; k <= k1; ++k)
        InnerShear(a, c, k);
}

}  // namespace

void ComputeCurvatureAndBedShear(BedLoadState& s, const BedLoadParams& p, RowAlongside alongside)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    auto in = [](const Field& f) { return f.values().data(); };
    auto out = [](Field& f) { return f.values().data(); };
    double* depthPow = s.scratch.row(omp_get_thread_num(), ThreadScratch::kShearDepthPow);
    ShearArrays a{in(s.u),    in(s.v),      in(s.h),    in(s.mann), in(s.xix),
                  in(s.xiy),  in(s.etx),    in(s.ety),  out(s.rc),  out(s.ustar),
                  out(s.txx), out(s.txy),   out(s.tyy), depthPow,   0};
    const ShearConstants c{static_cast<std::size_t>(NI) + 1, p.minDepth, p.g,
                           p.minCurvatureRadius, p.eddyViscosityCoefficient};
    const std::initializer_list<Field*> stresses{&s.txx, &s.txy, &s.tyy};
    // Every node is its own: the rows are shared out among the threads. The nodes of the banks
    // and ends, with their one-sided gradients, go one by one.
#pragma omp for schedule(static)
    for (int j = 0; j <= NJ; ++j) {
        alongside(s, p, j);
        if (j == 0)
            continue;
        if (j == 1 || j == NJ || NI < 3) {
            for (int i = 1; i <= NI; ++i)
                ShearAtEdgeNode(s, p, i, j);
            continue;
        }
        ShearAtEdgeNode(s, p, 1, j);
        const std::size_t k0 = c.W * j + 2;
        const std::size_t k1 = c.W * j + NI - 1;
        ShearDepthPowers(a.h, depthPow, c.W, c.md, k0, k1);
        a.first = k0;
        ShearRow(a, c, k0, k1);
        ShearAtEdgeNode(s, p, NI, j);
        // The end nodes of the row, and the bank rows beside the first and last inner row,
        // take the stresses of their neighbours.
        for (Field* f : stresses) {
            (*f)(1, j) = (*f)(2, j);
            (*f)(NI, j) = (*f)(NI - 1, j);
            if (j == 2)
                std::copy(f->row(2) + 1, f->row(2) + NI + 1, f->row(1) + 1);
            if (j == NJ - 1)
                std::copy(f->row(NJ - 1) + 1, f->row(NJ - 1) + NI + 1, f->row(NJ) + 1);
        }
    }
}

namespace {

// The face velocities of the i-face and j-face (i, j) from the discharges and depths of the
// new level, those of the row below from hN, which row j - 1 takes; a face below the threshold
// depth is shut.
void FaceVelocities(BedLoadState& s, double md, int i, int j)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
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
        return;
    }
    const double below = s.hN(ic, j - 1);
    const double mean = 0.5 * (s.h(ic, j) + below);
    if (s.h(ic, j) < md || below < md || mean < md) {
        s.Qet(i, j) = 0.0;
        s.Vet(i, j) = 0.0;
        s.Vq(i, j) = 0.0;
    } else {
        s.Vet(i, j) = s.Qet(i, j) / mean;
        s.Vq(i, j) = s.Vet(i, j);
    }
}

struct FaceVelocityArrays {
    const double *h, *hN;
    double *Qxi, *Qet, *Uxi, *Uq, *Vet, *Vq;
};

// FaceVelocities of the faces k0..k1 of a row away from its ends, every case computed and
// one kept; Bank for the rows 1 and NJ, whose j-faces carry nothing.
template <bool Bank>
VEKS_ROW_KERNEL void FaceVelocityRow(const FaceVelocityArrays a, std::size_t W, double md,
                                         std::size_t k0, std::size_t k1)
{
    const double* h = a.h;
#pragma omp simd
    for (std::size_t k = k0; k <= k1; ++k) {
        const double hL = h[k - 1], hR = h[k];
        const double hf = 0.5 * (hL + hR);
        const double Q = a.Qxi[k];
        const bool open = hf >= md;
        const double U = Q / hf;
        const bool nearDry = (h[k + 1] < md) | (h[k - 2] < md) | (hL < md) | (hR < md);
        const double hq = Q < 0.0 ? (3.0 * hL + 6.0 * hR - h[k + 1]) / 8.0
                                  : (3.0 * hR + 6.0 * hL - h[k - 2]) / 8.0;
        a.Uxi[k] = open ? U : 0.0;
        a.Qxi[k] = open ? Q : 0.0;
        a.Uq[k] = open ? (nearDry ? U : Q / hq) : 0.0;
        if constexpr (Bank) {
            a.Vet[k] = 0.0;
            a.Vq[k] = 0.0;
        } else {
            const double hB = a.hN[k - W];
            const double mean = 0.5 * (hR + hB);
            const bool shut = (hR < md) | (hB < md) | (mean < md);
            const double Qe = a.Qet[k];
            const double V = Qe / mean;
            a.Qet[k] = shut ? 0.0 : Qe;
            a.Vet[k] = shut ? 0.0 : V;
            a.Vq[k] = shut ? 0.0 : V;
        }
    }
}

}  // namespace

void AdvanceFlowTimeLevel(BedLoadState& s, const BedLoadParams& p)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    const double md = p.minDepth;
    const FaceVelocityArrays a{s.h.values().data(),   s.hN.values().data(),
                               s.Qxi.values().data(), s.Qet.values().data(),
                               s.Uxi.values().data(), s.Uq.values().data(),
                               s.Vet.values().data(), s.Vq.values().data()};
    const std::size_t W = static_cast<std::size_t>(NI) + 1;
    // Every face is its own: the rows are shared out among the threads, each row taking the
    // new level and then its face velocities. The faces 3..NI-2 of a row go in one loop, the
    // others, which take the end cells, apart.
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ; ++j) {
        std::copy(s.QxiN.row(j) + 1, s.QxiN.row(j) + NI + 1, s.Qxi.row(j) + 1);
        std::copy(s.QetN.row(j) + 1, s.QetN.row(j) + NI + 1, s.Qet.row(j) + 1);
        const double* hN = s.hN.row(j < NJ ? j : NJ - 1);
        std::copy(hN + 1, hN + NI + 1, s.h.row(j) + 1);
        for (int i : {1, 2, NI - 1, NI})
            FaceVelocities(s, md, i, j);
        if (NI - 2 < 3)
            continue;
        if (j == 1 || j == NJ)
            FaceVelocityRow<true>(a, W, md, W * j + 3, W * j + NI - 2);
        else
            FaceVelocityRow<false>(a, W, md, W * j + 3, W * j + NI - 2);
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
        const NodeBasis basis{s.xxi.row(j), s.xet.row(j), s.yxi.row(j), s.yet.row(j)};
        for (auto [a, b, x, y] : {std::tuple{&s.Uxi, &s.Vet, &s.u, &s.v},
                                  {&s.Qxi, &s.Qet, &s.qx, &s.qy}, {&s.Uq, &s.Vq, &s.uq, &s.vq}}) {
            CartesianRow(basis, a->row(jc), a->row(jm), b->row(j), x->row(j), y->row(j), NI);
        }
    }
}

}  // namespace veks::bedsolve
