#include "BedLoadBed.h"

#include "BedLoadConstants.h"
#include "BedLoadRowKernel.h"
#include "BedLoadSuspended.h"
#include "FixedFormat.h"
#include "Sediment.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace veks::bedsolve {

namespace {

struct NodeFlux {
    double qbx = 0.0, qby = 0.0;
};

// Node depth and whether the node takes part (its surrounding cells are wet).
bool WetNode(const BedLoadState& s, int i, int j, double md, double& hn)
{
    if (i < s.NI) {
        const int im = std::max(i - 1, 1);
        hn = 0.25 * (s.h(im, j - 1) + s.h(im, j) + s.h(i, j - 1) + s.h(i, j));
        return s.h(im, j - 1) >= md && s.h(i, j) >= md && s.h(i, j - 1) > md && s.h(im, j) > md;
    }
    const int il = s.NI - 1;
    hn = 0.5 * (s.h(il, j - 1) + s.h(il, j));
    return s.h(il, j) >= md && s.h(il, j - 1) > md;
}

// Bed slope normal to the flow at a node from the cell bed.
double NormalSlope(const BedLoadState& s, int i, int j, double cosT, double sinT)
{
    const int NI = s.NI;
    auto column = [&](int c) { return 0.5 * (s.zc(c, j - 1) + s.zc(c, j)); };
    double dzXi;
    if (i == 1)
        dzXi = column(2) - column(1);
    else if (i == NI)
        dzXi = column(NI - 1) - column(NI - 2);
    else
        dzXi = column(i) - column(i - 1);
    double dzEta;
    if (i < NI) {
        const int im = std::max(i - 1, 1);
        dzEta = 0.5 * (s.zc(i, j) + s.zc(im, j)) - 0.5 * (s.zc(i, j - 1) + s.zc(im, j - 1));
    } else {
        dzEta = s.zc(NI, j) - s.zc(NI, j - 1);
    }
    const double dzx = s.xix(i, j) * dzXi + s.etx(i, j) * dzEta;
    const double dzy = s.xiy(i, j) * dzXi + s.ety(i, j) * dzEta;
    return cosT * dzy - sinT * dzx;
}

NodeFlux BedLoadAt(const BedLoadState& s, const BedLoadParams& p, int i, int j, double tauc)
{
    const double Vq = std::sqrt(s.uq(i, j) * s.uq(i, j) + s.vq(i, j) * s.vq(i, j));
    double hn = 0.0;
    if (Vq < kStillSpeed || !WetNode(s, i, j, p.minDepth, hn))
        return {};
    const double d = s.dcl[i];
    const double tau = s.ustar(i, j) * s.ustar(i, j) / (p.sm1 * p.g * d);
    if (tau <= tauc)
        return {};
    const double cosT = s.uq(i, j) / Vq;
    const double sinT = s.vq(i, j) / Vq;
    const double dzn = NormalSlope(s, i, j, cosT, sinT);

    const double n = s.mann(i, j);
    const double phi = std::sqrt(std::pow(hn, kOneThird) / (p.g * n * n));
    const double a = 3.0 / (p.kappa * phi + 1.0);
    const double ub = Vq * 3.0 * (1.0 - a) / (3.0 - a);
    const double rc = s.rc(i, j);
    const double vs = rc == 0.0 || std::fabs(rc) >= 100000.0
                          ? 0.0 : -hn * p.spiralFlowCoefficient * ub / rc;

    const double B = std::sqrt(p.sm1 * p.g * d * d * d);
    const double qb = p.bedLoadFormula == 1
                          ? 17.0 * std::pow(tau, 1.5) * (1.0 - tauc / tau)
                                * (1.0 - std::sqrt(tauc / tau)) * B
                          : 8.0 * std::pow(tau - tauc, 1.5) * B;
    const double qn =
        qb * (vs / ub - std::sqrt(tauc / (p.staticFriction * p.kineticFriction * tau)) * dzn);
    return {qb * cosT - qn * sinT, qb * sinT + qn * cosT};
}

// The arrays the bed load of a node row reads and writes.
struct BedLoadArrays {
    const double *uq, *vq, *h, *ustar, *zc, *xix, *xiy, *etx, *ety, *mann, *rc, *dcl, *tauc;
    double *qbx, *qby;
    // Set by BedLoadPowers for the nodes of the segment in hand, from its first node on.
    double *active, *depthPow, *stressPow;
    std::size_t first;
};

struct BedLoadConstants {
    std::size_t W;
    double md, g, sm1, kappa, spiral, friction;
};

// The wet test, depth and Shields number of the node k of column i inside a row, as
// BedLoadAt takes them.
struct NodeState {
    double Vq, hn, tau;
    bool active;
};

VEKS_BED_INLINE NodeState InnerNode(const BedLoadArrays& a, const BedLoadConstants& c,
                                    std::size_t k, std::size_t i)
{
    const std::size_t W = c.W;
    const double md = c.md;
    const double* h = a.h;
    NodeState n;
    n.Vq = std::sqrt(a.uq[k] * a.uq[k] + a.vq[k] * a.vq[k]);
    n.hn = 0.25 * (h[k - 1 - W] + h[k - 1] + h[k - W] + h[k]);
    const bool wet = (h[k - 1 - W] >= md) & (h[k] >= md) & (h[k - W] > md) & (h[k - 1] > md);
    const double d = a.dcl[i];
    n.tau = a.ustar[k] * a.ustar[k] / (c.sm1 * c.g * d);
    n.active = !(n.Vq < kStillSpeed) & wet & !(n.tau <= a.tauc[i]);
    return n;
}

// The powers of depth and Shields number of the nodes k0..k1 (columns i0..) that carry bed
// load, one by one: the maths library's pow has no vector form of the same bits.
template <bool Ashida>
void BedLoadPowers(const BedLoadArrays& a, const BedLoadConstants& c, std::size_t k0,
                   std::size_t k1, std::size_t i0)
{
    for (std::size_t k = k0, i = i0; k <= k1; ++k, ++i) {
        const NodeState n = InnerNode(a, c, k, i);
        const std::size_t m = k - a.first;
        a.active[m] = n.active ? 1.0 : 0.0;
        if (!n.active)
            continue;
        a.depthPow[m] = std::pow(n.hn, kOneThird);
        a.stressPow[m] = Ashida ? std::pow(n.tau, 1.5) : std::pow(n.tau - a.tauc[i], 1.5);
    }
}

// BedLoadAt of the node k of column i inside a row, every case computed and one kept.
template <bool Ashida>
VEKS_BED_INLINE void InnerBedLoad(const BedLoadArrays& a, const BedLoadConstants& c,
                                  std::size_t k, std::size_t i)
{
    const std::size_t W = c.W;
    const NodeState n = InnerNode(a, c, k, i);
    const double Vq = n.Vq, hn = n.hn, tau = n.tau;
    const double d = a.dcl[i];
    const double tauc = a.tauc[i];
    const double cosT = a.uq[k] / Vq;
    const double sinT = a.vq[k] / Vq;
    const double* zc = a.zc;
    const double dzXi = 0.5 * (zc[k - W] + zc[k]) - 0.5 * (zc[k - 1 - W] + zc[k - 1]);
    const double dzEta = 0.5 * (zc[k] + zc[k - 1]) - 0.5 * (zc[k - W] + zc[k - 1 - W]);
    const double dzx = a.xix[k] * dzXi + a.etx[k] * dzEta;
    const double dzy = a.xiy[k] * dzXi + a.ety[k] * dzEta;
    const double dzn = cosT * dzy - sinT * dzx;

    const double nm = a.mann[k];
    const std::size_t m = k - a.first;
    const double phi = std::sqrt(a.depthPow[m] / (c.g * nm * nm));
    const double A = 3.0 / (c.kappa * phi + 1.0);
    const double ub = Vq * 3.0 * (1.0 - A) / (3.0 - A);
    const double rc = a.rc[k];
    const double vs = (rc == 0.0) | (std::fabs(rc) >= 100000.0) ? 0.0 : -hn * c.spiral * ub / rc;

    const double B = std::sqrt(c.sm1 * c.g * d * d * d);
    const double qb = Ashida ? 17.0 * a.stressPow[m] * (1.0 - tauc / tau)
                                   * (1.0 - std::sqrt(tauc / tau)) * B
                             : 8.0 * a.stressPow[m] * B;
    const double qn = qb * (vs / ub - std::sqrt(tauc / (c.friction * tau)) * dzn);
    const bool active = a.active[m] != 0.0;
    a.qbx[k] = active ? qb * cosT - qn * sinT : 0.0;
    a.qby[k] = active ? qb * sinT + qn * cosT : 0.0;
}

template <bool Ashida>
VEKS_ROW_KERNEL void BedLoadRow(const BedLoadArrays a, const BedLoadConstants c,
                                    std::size_t k0, std::size_t k1, std::size_t i0)
{
#pragma omp simd
    for (std::size_t k = k0; k <= k1; ++k)
        InnerBedLoad<Ashida>(a, c, k, i0 + (k - k0));
}

// The inner nodes i0..i1 of row j.
template <bool Ashida>
void InnerBedLoadNodes(const BedLoadArrays& a, const BedLoadConstants& c, int j, int i0, int i1)
{
    const std::size_t k0 = c.W * j + i0;
    const std::size_t k1 = c.W * j + i1;
    BedLoadPowers<Ashida>(a, c, k0, k1, i0);
    BedLoadRow<Ashida>(a, c, k0, k1, i0);
}

// The arrays of the nodes from k0 on, with the calling thread's scratch rows.
BedLoadArrays BedLoadArraysOf(BedLoadState& s, std::size_t k0)
{
    auto in = [](const auto& v) { return v.data(); };
    const int t = omp_get_thread_num();
    return {in(s.uq.values()),         in(s.vq.values()),
            in(s.h.values()),          in(s.ustar.values()),
            in(s.zc.values()),         in(s.xix.values()),
            in(s.xiy.values()),        in(s.etx.values()),
            in(s.ety.values()),        in(s.mann.values()),
            in(s.rc.values()),         in(s.dcl),
            in(s.taucRow),             s.qbxNode.values().data(),
            s.qbyNode.values().data(), s.scratch.row(t, ThreadScratch::kBedActive),
            s.scratch.row(t, ThreadScratch::kBedDepthPow),
            s.scratch.row(t, ThreadScratch::kBedStressPow), k0};
}

// Nodes of a row in one segment of the node work.
constexpr int kNodeSegment = 200;

int SegmentsOfRow(const BedLoadState& s)
{
    return (s.NI + kNodeSegment - 1) / kNodeSegment;
}

// The nodes of segment k of row j: the first and last node of the row, which take one-sided
// slopes, one by one, the others in the row loop.
void BedLoadSegment(BedLoadState& s, const BedLoadParams& p, int j, int k)
{
    const int NI = s.NI;
    const int i0 = 1 + k * kNodeSegment;
    const int i1 = std::min(NI, i0 + kNodeSegment - 1);
    for (int i : {1, NI}) {
        if (i < i0 || i > i1)
            continue;
        const NodeFlux q = BedLoadAt(s, p, i, j, s.taucRow[i]);
        s.qbxNode(i, j) = q.qbx;
        s.qbyNode(i, j) = q.qby;
    }
    const int from = std::max(i0, 2);
    const int to = std::min(i1, NI - 1);
    if (from > to)
        return;
    const BedLoadArrays a = BedLoadArraysOf(s, static_cast<std::size_t>(NI + 1) * j + from);
    const BedLoadConstants c{static_cast<std::size_t>(NI) + 1, p.minDepth, p.g, p.sm1, p.kappa,
                             p.spiralFlowCoefficient, p.staticFriction * p.kineticFriction};
    if (p.bedLoadFormula == 1)
        InnerBedLoadNodes<true>(a, c, j, from, to);
    else
        InnerBedLoadNodes<false>(a, c, j, from, to);
}

}  // namespace

void StartBedLoadNodes(BedLoadState& s, const BedLoadParams& p)
{
    // The node rows 1 and NJ keep the zero they were allocated with.
#pragma omp single nowait
    s.bedLoadNodeWork.reset(std::max(0, s.NJ - 2) * SegmentsOfRow(s));
#pragma omp for schedule(static) nowait
    for (int i = 1; i <= s.NI; ++i)
        s.taucRow[i] = engines::CriticalShields(s.dcl[i], p.specificGravity, p.g);
}

bool TakeBedLoadNodes(BedLoadState& s, const BedLoadParams& p)
{
    const int item = s.bedLoadNodeWork.take();
    if (item < 0)
        return false;
    const int segments = SegmentsOfRow(s);
    BedLoadSegment(s, p, 2 + item / segments, item % segments);
    return true;
}

namespace {

// Scales a flux leaving a non-erodible cell c whose layer above its initial bed is thinner
// than one grain.
void LimitOutflow(const BedLoadState& s, double& flux, int ci, int cj, double d)
{
    const double layer = s.zc(ci, cj) - s.zc0(ci, cj);
    if (layer < d)
        flux *= std::min(1.0, layer / d);
}

// The fluxes of the faces of row j (1..NJ - 1) out of non-erodible cells.
void LimitNonErodible(BedLoadState& s, int j)
{
    for (int i = 1; i <= s.NI - 1; ++i) {
        const double d = std::max(s.dcl[i], kMinLayer);
        if (s.qbet(i, j) > 0.0 && s.flgc(i, j - 1) == 0)
            LimitOutflow(s, s.qbet(i, j), i, j - 1, d);
        if (s.flgc(i, j) == 0 && s.qbet(i, j) <= 0.0)
            LimitOutflow(s, s.qbet(i, j), i, j, d);
        if (s.qbxi(i, j) > 0.0 && s.flgc(i - 1, j) == 0)
            LimitOutflow(s, s.qbxi(i, j), i - 1, j, d);
        if (s.flgc(i, j) == 0 && s.qbxi(i, j) <= 0.0)
            LimitOutflow(s, s.qbxi(i, j), i, j, d);
    }
}

void CopyDownstreamFluxes(BedLoadState& s, int j)
{
    const int NI = s.NI;
    if (j <= s.NJ - 1) {
        s.qbxi(NI - 1, j) = s.qbxi(NI - 2, j);
        s.qbxi(NI, j) = s.qbxi(NI - 2, j);
    }
    for (int i : {NI - 2, NI - 1, NI})
        s.qbet(i, j) = s.qbet(NI - 3, j);
}

void DumpBedChange(const BedLoadState& s, std::ostream& console)
{
    for (int i = 1; i <= s.NI; ++i) {
        console << "  DZB  " << engines::FormatInteger(i, 5) << "  " << '\n';
        for (int j = 1; j <= s.NJ; ++j) {
            const double dz = i < s.NI && j < s.NJ ? s.zc(i, j) - s.zc0(i, j) : 0.0;
            console << ' ' << engines::FormatExponent(dz, 12, 5);
            if (j % 5 == 0 || j == s.NJ)
                console << '\n';
        }
    }
}

struct BedArrays {
    const double *h, *qbxi, *qbet, *iJ, *jJ, *Jcell, *dzbSusp, *zc0;
    const int* flgc;
    double *dzdt, *dzdtOld, *zc;
};

struct BedConstants {
    std::size_t W;
    double md, dxi, deta, solid, dt;  // solid: 1 - porosity
};

// The bed-load change rate of the cells k0..k1 of a row: 0 where the cell is dry.
VEKS_ROW_KERNEL void BedRateRow(const BedArrays a, const BedConstants c, std::size_t k0,
                                    std::size_t k1)
{
    const std::size_t W = c.W;
#pragma omp simd
    for (std::size_t k = k0; k <= k1; ++k) {
        const double divergence = (a.qbxi[k + 1] / a.iJ[k + 1] - a.qbxi[k] / a.iJ[k]) / c.dxi
                                  + (a.qbet[k + W] / a.jJ[k + W] - a.qbet[k] / a.jJ[k]) / c.deta;
        a.dzdt[k] = a.h[k] > c.md ? -a.Jcell[k] * divergence / c.solid : 0.0;
    }
}

// The new bed of the cells k0..k1 of a row by second-order Adams-Bashforth (First on the
// first sediment step), no lower than the initial bed where the cell is not erodible.
template <bool First>
VEKS_ROW_KERNEL void BedRow(const BedArrays a, const BedConstants c, std::size_t k0,
                                std::size_t k1)
{
#pragma omp simd
    for (std::size_t k = k0; k <= k1; ++k) {
        const double rate = a.dzbSusp[k] + a.dzdt[k];
        const double old = First ? rate : a.dzdtOld[k];
        const double znew = a.zc[k] + c.dt * (1.5 * rate - 0.5 * old);
        const double floored = znew < a.zc0[k] ? a.zc0[k] : znew;
        a.zc[k] = a.flgc[k] == 0 ? floored : znew;
        a.dzdtOld[k] = rate;
    }
}

}  // namespace

void ComputeBedLoadFaces(BedLoadState& s)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    const Field& bx = s.qbxNode;
    const Field& by = s.qbyNode;
    // A row's limits and copies take only its own faces.
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ; ++j) {
        for (int i = 1; i <= NI && j <= NJ - 1; ++i) {
            const double qbx = 0.5 * (bx(i, j) + bx(i, j + 1));
            const double qby = 0.5 * (by(i, j) + by(i, j + 1));
            s.qbxi(i, j) = qbx * 0.5 * (s.xix(i, j) + s.xix(i, j + 1))
                           + qby * 0.5 * (s.xiy(i, j) + s.xiy(i, j + 1));
        }
        for (int i = 1; i <= NI - 1; ++i) {
            if (j == 1 || j == NJ) {
                s.qbet(i, j) = 0.0;
                continue;
            }
            const double qbx = 0.5 * (bx(i, j) + bx(i + 1, j));
            const double qby = 0.5 * (by(i, j) + by(i + 1, j));
            s.qbet(i, j) = qbx * 0.5 * (s.etx(i, j) + s.etx(i + 1, j))
                           + qby * 0.5 * (s.ety(i, j) + s.ety(i + 1, j));
        }
        if (j <= NJ - 1)
            LimitNonErodible(s, j);
        CopyDownstreamFluxes(s, j);
    }
}

void UpdateBedLoadBed(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep,
                      std::ostream& console)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    const BedArrays a{s.h.values().data(),       s.qbxi.values().data(),  s.qbet.values().data(),
                      s.iFace.J.values().data(), s.jFace.J.values().data(), s.Jcell.values().data(),
                      s.dzbSusp.values().data(), s.zc0.values().data(),   s.flgc.values().data(),
                      s.dzdt.values().data(),    s.dzdtOld.values().data(), s.zc.values().data()};
    const BedConstants c{static_cast<std::size_t>(NI) + 1, p.minDepth, p.dxi, p.deta,
                         1.0 - p.porosity, p.dt};
    // A row's bed reads only its own rates.
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ - 1; ++j) {
        FinishSuspendedRow(s, j);
        const std::size_t k0 = c.W * j + 1;
        const std::size_t k1 = c.W * j + NI - 1;
        BedRateRow(a, c, k0, k1);
        s.dzdt(NI - 1, j) = s.dzdt(NI - 2, j);
        if (firstSedimentStep)
            BedRow<true>(a, c, k0, k1);
        else
            BedRow<false>(a, c, k0, k1);
        s.zc(1, j) = s.zc0(1, j);
        // The copy of the last cell column follows it.
        s.zc(NI, j) = s.zc(NI - 1, j);
    }
    if (s.KSTEP % 60000 == 0) {
#pragma omp single
        DumpBedChange(s, console);
    }
}

}  // namespace veks::bedsolve
