#include "BedLoadMomentum.h"

#include "BedLoadConstants.h"
#include "BedLoadRowKernel.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

namespace veks::bedsolve {

namespace {

// Five values of a discharge or a face metric along one grid line around the face's own
// value c.
struct Line5 {
    double m2 = 0.0, m1 = 0.0, c = 0.0, p1 = 0.0, p2 = 0.0;
};

// a where the condition holds, else b: a select of two values already computed, which the
// row loops below turn into vector code.
VEKS_BED_INLINE double Pick(bool condition, double a, double b)
{
    return condition ? a : b;
}

// The upwind and QUICK forms of the flux and face values above, both computed and one kept,
// for the row loops.
VEKS_BED_INLINE double UpperFluxOf(double vel, const Line5& q, bool quick)
{
    const double upwind = 0.5 * (vel * (q.c + q.p1) + std::fabs(vel) * (q.c - q.p1));
    const double C = Pick(vel < 0.0, q.p2 - 2.0 * q.p1 + q.c, q.p1 - 2.0 * q.c + q.m1);
    return Pick(quick, vel * (0.5 * (q.c + q.p1) - C / 8.0), upwind);
}

VEKS_BED_INLINE double LowerFluxOf(double vel, const Line5& q, bool quick)
{
    const double upwind = 0.5 * (vel * (q.m1 + q.c) + std::fabs(vel) * (q.m1 - q.c));
    const double C = Pick(vel < 0.0, q.p1 - 2.0 * q.c + q.m1, q.c - 2.0 * q.m1 + q.m2);
    return Pick(quick, vel * (0.5 * (q.m1 + q.c) - C / 8.0), upwind);
}

VEKS_BED_INLINE double UpperValueOf(double vel, const Line5& q, bool quick)
{
    const double C = Pick(vel < 0.0, q.p2 - 2.0 * q.p1 + q.c, q.p1 - 2.0 * q.c + q.m1);
    return Pick(quick, 0.5 * (q.c + q.p1) - C / 8.0, Pick(vel >= 0.0, q.c, q.p1));
}

VEKS_BED_INLINE double LowerValueOf(double vel, const Line5& q, bool quick)
{
    const double C = Pick(vel < 0.0, q.p1 - 2.0 * q.c + q.m1, q.c - 2.0 * q.m1 + q.m2);
    return Pick(quick, 0.5 * (q.m1 + q.c) - C / 8.0, Pick(vel >= 0.0, q.m1, q.c));
}

VEKS_BED_INLINE double MetricChangeOf(double upperWeight, double upperVel, double lowerWeight,
                                      double lowerVel, const Line5& m, bool quick)
{
    return upperWeight * (UpperValueOf(upperVel, m, quick) - m.c)
           - lowerWeight * (LowerValueOf(lowerVel, m, quick) - m.c);
}

// Five values of f around index k, d apart.
VEKS_BED_INLINE Line5 LineAt(const double* f, std::size_t k, std::size_t d)
{
    return {f[k - 2 * d], f[k - d], f[k], f[k + d], f[k + 2 * d]};
}

// The face metric f along a grid line through the face (i, j), k = -1..1 steps of (di, dj),
// from its face means (the mean of the metric at a face's nodes (a, b) and (a + ei, b + ej)),
// for the upwind form (m2 and p2 repeat the face's own). A face off the grid takes the metric
// of the face (i, j), so that no change is seen there.
Line5 FaceMetricLine(const BedLoadState& s, const Field& f, int i, int j, int di, int dj, int ei,
                     int ej)
{
    const double own = f(i, j);
    auto at = [&](int k) {
        const int a = i + di * k;
        const int b = j + dj * k;
        const bool onGrid = a >= 1 && b >= 1 && a + ei <= s.NI && b + ej <= s.NJ;
        return onGrid ? f(a, b) : own;
    };
    return {own, at(-1), own, at(1), own};
}

// f(i + di k, j + dj k) for k = -2..2; entries outside the arrays read as 0.
Line5 Gather(const Field& f, int i, int j, int di, int dj, int NI, int NJ)
{
    auto at = [&](int k) {
        const int a = i + di * k;
        const int b = j + dj * k;
        return a >= 0 && a <= NI && b >= 0 && b <= NJ ? f(a, b) : 0.0;
    };
    return {at(-2), at(-1), at(0), at(1), at(2)};
}

// Mean of the depths above minDepth among the cells i0..i1 x j0..j1.
double WetMean(const BedLoadState& s, int i0, int i1, int j0, int j1, double minDepth)
{
    double sum = 0.0;
    int n = 0;
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            if (s.h(i, j) > minDepth) {
                sum += s.h(i, j);
                ++n;
            }
        }
    }
    return n > 0 ? sum / n : 0.0;
}

// The cell means of the stresses txx, txy and tyy on a row of cells and on the row below it,
// indexed by i.
struct StressCells {
    const double *xx, *xy, *yy;
    const double *xxBelow, *xyBelow, *yyBelow;
};

// Shared face values: closed test, wet factor and friction of a face between cells a and b
// whose two nodes are (i1, j1) and (i2, j2).
struct Face {
    double hf = 0.0;
    double Jf = 0.0;
    double xix = 0.0, xiy = 0.0, etx = 0.0, ety = 0.0;
    double n = 0.0, speed = 0.0;
    double qx = 0.0, qy = 0.0;
};

// The face (i, j) between cells a and b, with its metrics m, whose other node is (i2, j2).
Face FaceAt(const BedLoadState& s, const BedLoadState::FaceMeans& m, int ai, int aj, int bi,
            int bj, int i, int j, int i2, int j2)
{
    Face f;
    f.hf = 0.5 * (s.h(ai, aj) + s.h(bi, bj));
    f.Jf = m.J(i, j);
    f.xix = m.xix(i, j);
    f.xiy = m.xiy(i, j);
    f.etx = m.etx(i, j);
    f.ety = m.ety(i, j);
    f.n = 0.5 * (s.mann(i, j) + s.mann(i2, j2));
    const double ub = 0.5 * (s.u(i, j) + s.u(i2, j2));
    const double vb = 0.5 * (s.v(i, j) + s.v(i2, j2));
    f.speed = std::sqrt(ub * ub + vb * vb);
    f.qx = 0.5 * (s.qx(i, j) + s.qx(i2, j2));
    f.qy = 0.5 * (s.qy(i, j) + s.qy(i2, j2));
    return f;
}

// No flow through the face, or out of a cell below the threshold depth.
bool Closed(const BedLoadState& s, double hf, int ai, int aj, int bi, int bj, double minDepth)
{
    const double Ha = s.level(ai, aj);
    const double Hb = s.level(bi, bj);
    return hf <= minDepth || (Hb > Ha && s.h(bi, bj) < minDepth)
           || (Ha > Hb && s.h(ai, aj) < minDepth);
}

double Friction(const Face& f, double velocity, const BedLoadParams& p)
{
    return p.g * f.n * f.n * std::pow(f.hf, kFrictionExp) * velocity * f.speed / f.Jf;
}

// Adams-Bashforth update of one face; the slope part is taken once, without history.
double Advance(double q, double R, double slopePart, double& history, long long step)
{
    if (step == 1)
        history = R;
    const double next = q + 1.5 * R - 0.5 * history + slopePart;
    history = R;
    return next;
}

// Level gradient along j at the i-face (i, j) from the new levels; 0 where a needed row is
// shallow.
double LevelGradientAlongJ(const BedLoadState& s, int i, int j, const BedLoadParams& p)
{
    auto wetRow = [&](int k) { return s.h(i - 1, k) > p.minDepth && s.h(i, k) > p.minDepth; };
    auto Hf = [&](int k) { return 0.5 * (s.newLevel(i - 1, k) + s.newLevel(i, k)); };
    if (j == 1)
        return wetRow(j + 1) ? (Hf(j + 1) - Hf(j)) / p.deta : 0.0;
    if (j == s.NJ - 1)
        return wetRow(j - 1) ? (Hf(j) - Hf(j - 1)) / p.deta : 0.0;
    return wetRow(j - 1) && wetRow(j + 1) ? (Hf(j + 1) - Hf(j - 1)) / (2.0 * p.deta) : 0.0;
}

// QxiN of the i-face (i, j) where the row loop does not reach: the bank rows, where the
// neighbours off the grid are tested one by one and the upwind form is taken.
void MomentumXFace(BedLoadState& s, const BedLoadParams& p, const StressCells& t, int i, int j)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    const double md = p.minDepth;
    const Face f = FaceAt(s, s.iFace, i - 1, j, i, j, i, j, i, j + 1);
    if (Closed(s, f.hf, i - 1, j, i, j, md)) {
        s.QxiN(i, j) = 0.0;
        return;
    }
    const double w = s.h(i - 1, j) >= md && s.h(i, j) >= md ? 1.0 : 0.0;
    const double ht = WetMean(s, i - 1, i, j, j == NJ - 1 ? j : j + 1, md);
    const double hb = WetMean(s, i - 1, i, j == 1 ? j : j - 1, j, md);

    const double UR = 0.5 * (s.Uxi(i, j) + s.Uxi(i + 1, j));
    const double UL = 0.5 * (s.Uxi(i - 1, j) + s.Uxi(i, j));
    const double Vt = 0.5 * (s.Vet(i - 1, j + 1) + s.Vet(i, j + 1));
    const double Vb = 0.5 * (s.Vet(i - 1, j) + s.Vet(i, j));
    const Line5 qi = Gather(s.Qxi, i, j, 1, 0, NI, NJ);
    const Line5 qj = Gather(s.Qxi, i, j, 0, 1, NI, NJ);
    const double FR = UpperFluxOf(UR, qi, false);
    const double FL = LowerFluxOf(UL, qi, false);
    const double Gt = UpperFluxOf(Vt, qj, false);
    const double Gb = LowerFluxOf(Vb, qj, false);

    auto basis = [&](const Field& m) {
        return MetricChangeOf(UR / s.Jcell(i, j), UR, UL / s.Jcell(i - 1, j), UL,
                              FaceMetricLine(s, m, i, j, 1, 0, 0, 1), false)
                   / p.dxi
               + MetricChangeOf(Vt / s.J(i, j + 1), Vt, Vb / s.J(i, j), Vb,
                                FaceMetricLine(s, m, i, j, 0, 1, 0, 1), false)
                     / p.deta;
    };
    const double M = f.qx * basis(s.iFace.xix) + f.qy * basis(s.iFace.xiy);
    const double A = (FR / s.Jcell(i, j) - FL / s.Jcell(i - 1, j)) / p.dxi
                     + (Gt / s.J(i, j + 1) - Gb / s.J(i, j)) / p.deta - M;

    const double P = p.g * f.hf
                     * ((f.xix * f.xix + f.xiy * f.xiy)
                            * (s.newLevel(i, j) - s.newLevel(i - 1, j)) / p.dxi
                        + (f.xix * f.etx + f.xiy * f.ety) * LevelGradientAlongJ(s, i, j, p))
                     / f.Jf;

    const double hR = s.h(i, j), hL = s.h(i - 1, j);
    const double D =
        (f.xix * f.xix / f.Jf * (t.xx[i] * hR - t.xx[i - 1] * hL)
         + 2.0 * f.xix * f.xiy / f.Jf * (t.xy[i] * hR - t.xy[i - 1] * hL)
         + f.xiy * f.xiy / f.Jf * (t.yy[i] * hR - t.yy[i - 1] * hL))
            / p.dxi
        + (f.xix * f.etx / f.Jf * (ht * s.txx(i, j + 1) - hb * s.txx(i, j))
           + (f.xix * f.ety + f.xiy * f.etx) / f.Jf
                 * (ht * s.txy(i, j + 1) - hb * s.txy(i, j))
           + f.xiy * f.ety / f.Jf * (ht * s.tyy(i, j + 1) - hb * s.tyy(i, j)))
              / p.deta;
    const double Fr = Friction(f, s.Uxi(i, j), p);

    const double R = -f.Jf * p.dt * (w * A - w * D + Fr);
    s.QxiN(i, j) = Advance(s.Qxi(i, j), R, -f.Jf * p.dt * P, s.dQxiOld(i, j), s.KSTEP);
}

// QetN of the j-face (i, j) where the row loop does not reach, as MomentumXFace.
void MomentumYFace(BedLoadState& s, const BedLoadParams& p, const StressCells& t, int i, int j)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    const double md = p.minDepth;
    const Face f = FaceAt(s, s.jFace, i, j - 1, i, j, i, j, i + 1, j);
    if (Closed(s, f.hf, i, j - 1, i, j, md)) {
        s.QetN(i, j) = 0.0;
        return;
    }
    const double w = s.h(i, j - 1) >= md && s.h(i, j) >= md ? 1.0 : 0.0;
    const double hr = WetMean(s, i, i + 1, j - 1, j, md);
    const double hl = WetMean(s, i - 1, i, j - 1, j, md);

    const double Ur = 0.5 * (s.Uxi(i + 1, j - 1) + s.Uxi(i + 1, j));
    const double Ul = 0.5 * (s.Uxi(i, j - 1) + s.Uxi(i, j));
    const double VT = 0.5 * (s.Vet(i, j) + s.Vet(i, j + 1));
    const double VB = 0.5 * (s.Vet(i, j - 1) + s.Vet(i, j));
    const Line5 qi = Gather(s.Qet, i, j, 1, 0, NI, NJ);
    const Line5 qj = Gather(s.Qet, i, j, 0, 1, NI, NJ);
    const double Fr_ = UpperFluxOf(Ur, qi, false);
    const double Fl = LowerFluxOf(Ul, qi, false);
    const double GT = UpperFluxOf(VT, qj, false);
    const double GB = LowerFluxOf(VB, qj, false);

    auto basis = [&](const Field& m) {
        return MetricChangeOf(Ur / s.J(i + 1, j), Ur, Ul / s.J(i, j), Ul,
                              FaceMetricLine(s, m, i, j, 1, 0, 1, 0), false)
                   / p.dxi
               + MetricChangeOf(VT / s.Jcell(i, j), VT, VB / s.Jcell(i, j - 1), VB,
                                FaceMetricLine(s, m, i, j, 0, 1, 1, 0), false)
                     / p.deta;
    };
    const double M = f.qx * basis(s.jFace.etx) + f.qy * basis(s.jFace.ety);
    const double A = (Fr_ / s.J(i + 1, j) - Fl / s.J(i, j)) / p.dxi
                     + (GT / s.Jcell(i, j) - GB / s.Jcell(i, j - 1)) / p.deta - M;

    const bool wetAcross = s.h(i + 1, j - 1) > md && s.h(i + 1, j) > md
                           && s.h(i - 1, j - 1) > md && s.h(i - 1, j) > md;
    const double Sxi =
        wetAcross ? (0.5 * (s.newLevel(i + 1, j - 1) + s.newLevel(i + 1, j))
                     - 0.5 * (s.newLevel(i - 1, j - 1) + s.newLevel(i - 1, j)))
                        / (2.0 * p.dxi)
                  : 0.0;
    const double P = p.g * f.hf
                     * ((f.etx * f.etx + f.ety * f.ety)
                            * (s.newLevel(i, j) - s.newLevel(i, j - 1)) / p.deta
                        + (f.xix * f.etx + f.xiy * f.ety) * Sxi)
                     / f.Jf;

    const double hT = s.h(i, j), hB = s.h(i, j - 1);
    const double D =
        (f.xix * f.etx / f.Jf * (hr * s.txx(i + 1, j) - hl * s.txx(i, j))
         + (f.xiy * f.etx + f.xix * f.ety) / f.Jf * (hr * s.txy(i + 1, j) - hl * s.txy(i, j))
         + f.xiy * f.ety / f.Jf * (hr * s.tyy(i + 1, j) - hl * s.tyy(i, j)))
            / p.dxi
        + (f.etx * f.etx / f.Jf * (t.xx[i] * hT - t.xxBelow[i] * hB)
           + 2.0 * f.etx * f.ety / f.Jf * (t.xy[i] * hT - t.xyBelow[i] * hB)
           + f.ety * f.ety / f.Jf * (t.yy[i] * hT - t.yyBelow[i] * hB))
              / p.deta;
    const double Fric = Friction(f, s.Vet(i, j), p);

    const double R = -f.Jf * p.dt * (w * A - w * D + Fric);
    s.QetN(i, j) = Advance(s.Qet(i, j), R, -f.Jf * p.dt * P, s.dQetOld(i, j), s.KSTEP);
}

// WetMean of four cells, as a sum of the wet depths taken in the same order.
VEKS_BED_INLINE double WetMean4(double a, double b, double c, double d, double md)
{
    const double sum = 0.0 + Pick(a > md, a, 0.0) + Pick(b > md, b, 0.0) + Pick(c > md, c, 0.0)
                       + Pick(d > md, d, 0.0);
    const int n = (a > md) + (b > md) + (c > md) + (d > md);
    return Pick(n > 0, sum / n, 0.0);
}

// The arrays one momentum direction reads and writes, as plain pointers over the flat index
// i + W j (every grid array has the stride W = NI + 1).
struct MomentumArrays {
    const double *h, *level, *newLevel, *mann, *u, *v, *qx, *qy, *Uxi, *Vet, *J, *Jcell;
    const double *fJ, *fxix, *fxiy, *fetx, *fety;  // face means of the direction
    const double *txx, *txy, *tyy;
    const double* q;  // the old discharge
    double *qNew, *history;
    // pow(hf, -1/3) of the faces of the row segment in hand, from its first face on.
    const double* friction;
    std::size_t first;
    // The cell means of the stresses of the row in hand, whose node 0 is at row.
    StressCells cells;
    std::size_t row;
};

// The constants of a row loop.
struct MomentumConstants {
    std::size_t W;
    double md, g, dt, dxi, deta;
};

MomentumArrays ArraysOf(const BedLoadState& s, const BedLoadState::FaceMeans& m, const Field& q,
                        Field& qNew, Field& history)
{
    auto in = [](const Field& f) { return f.values().data(); };
    return {in(s.h),       in(s.level),   in(s.newLevel), in(s.mann),    in(s.u),
            in(s.v),       in(s.qx),      in(s.qy),       in(s.Uxi),     in(s.Vet),
            in(s.J),       in(s.Jcell),   in(m.J),        in(m.xix),     in(m.xiy),
            in(m.etx),     in(m.ety),     in(s.txx),      in(s.txy),     in(s.tyy),
            in(q),         qNew.values().data(), history.values().data(), nullptr, 0, {}, 0};
}

// Whether a cell of k + d a, a = From..To, is dry (its depth below md).
template <int From, int To>
VEKS_BED_INLINE bool DryAlong(const double* h, std::size_t k, std::size_t d, double md)
{
    const bool dry = h[k + d * From] < md;
    if constexpr (From < To)
        return dry | DryAlong<From + 1, To>(h, k, d, md);
    return dry;
}

// The Adams-Bashforth step of a face as Advance (First on step 1), or 0 with the history kept
// where closed.
template <bool First>
VEKS_BED_INLINE void AdvanceFace(const MomentumArrays& a, std::size_t k, bool closed, double R,
                                 double slopePart)
{
    const double history = First ? R : a.history[k];
    const double next = a.q[k] + 1.5 * R - 0.5 * history + slopePart;
    a.qNew[k] = Pick(closed, 0.0, next);
    a.history[k] = Pick(closed, a.history[k], R);
}

// MomentumXFace<false> of the i-face k, every case computed and one kept; Quick where the
// QUICK form may be taken at all.
template <bool First, bool Quick>
VEKS_BED_INLINE void MomentumXInner(const MomentumArrays& a, const MomentumConstants& c,
                                    std::size_t k)
{
    const std::size_t W = c.W;
    const double md = c.md;
    const double* h = a.h;
    const double* H = a.level;
    const double* HN = a.newLevel;
    const double hL = h[k - 1], hR = h[k];
    const double hf = 0.5 * (hL + hR);
    const double Jf = a.fJ[k];
    const double xix = a.fxix[k], xiy = a.fxiy[k], etx = a.fetx[k], ety = a.fety[k];
    const double n = 0.5 * (a.mann[k] + a.mann[k + W]);
    const double ub = 0.5 * (a.u[k] + a.u[k + W]);
    const double vb = 0.5 * (a.v[k] + a.v[k + W]);
    const double speed = std::sqrt(ub * ub + vb * vb);
    const double qx = 0.5 * (a.qx[k] + a.qx[k + W]);
    const double qy = 0.5 * (a.qy[k] + a.qy[k + W]);
    const double Ha = H[k - 1], Hb = H[k];
    const bool closed = (hf <= md) | ((Hb > Ha) & (hR < md)) | ((Ha > Hb) & (hL < md));

    const double w = Pick((hL >= md) & (hR >= md), 1.0, 0.0);
    const double ht = WetMean4(hL, hR, h[k - 1 + W], h[k + W], md);
    const double hb = WetMean4(h[k - 1 - W], h[k - W], hL, hR, md);

    const double UR = 0.5 * (a.Uxi[k] + a.Uxi[k + 1]);
    const double UL = 0.5 * (a.Uxi[k - 1] + a.Uxi[k]);
    const double Vt = 0.5 * (a.Vet[k - 1 + W] + a.Vet[k + W]);
    const double Vb = 0.5 * (a.Vet[k - 1] + a.Vet[k]);

    const double Hm2 = H[k - 2], Hm1 = Ha, H0 = Hb, Hp1 = H[k + 1];
    const bool smoothI = !(((Hp1 - H0) * (H0 - Hm1) < 0.0) | ((H0 - Hm1) * (Hm1 - Hm2) < 0.0));
    const bool quickI = Quick & smoothI & !DryAlong<-3, 2>(h, k, 1, md)
                        & !DryAlong<-2, 2>(h, k, W, md);
    auto Hf = [=](std::size_t kk) VEKS_BED_LAMBDA { return 0.5 * (H[kk - 1] + H[kk]); };
    const bool smoothJ = !((Hf(k + W) - Hf(k)) * (Hf(k) - Hf(k - W)) < 0.0);
    const bool quickJ = Quick & smoothJ & !DryAlong<-2, 2>(h, k, 1, md)
                        & !DryAlong<-2, 2>(h, k - 1, W, md) & !DryAlong<-2, 2>(h, k, W, md);

    const Line5 qi = LineAt(a.q, k, 1);
    const Line5 qj = LineAt(a.q, k, W);
    const double FR = UpperFluxOf(UR, qi, quickI);
    const double FL = LowerFluxOf(UL, qi, quickI);
    const double Gt = UpperFluxOf(Vt, qj, quickJ);
    const double Gb = LowerFluxOf(Vb, qj, quickJ);

    const double JcR = a.Jcell[k], JcL = a.Jcell[k - 1];
    const double JT = a.J[k + W], JB = a.J[k];
    auto basis = [=](const double* m) VEKS_BED_LAMBDA {
        return MetricChangeOf(UR / JcR, UR, UL / JcL, UL, LineAt(m, k, 1), quickI) / c.dxi
               + MetricChangeOf(Vt / JT, Vt, Vb / JB, Vb, LineAt(m, k, W), quickJ) / c.deta;
    };
    const double M = qx * basis(a.fxix) + qy * basis(a.fxiy);
    const double A = (FR / JcR - FL / JcL) / c.dxi + (Gt / JT - Gb / JB) / c.deta - M;

    auto wetRow = [=](std::size_t kk) VEKS_BED_LAMBDA {
        return (h[kk - 1] > md) & (h[kk] > md);
    };
    auto HNf = [=](std::size_t kk) VEKS_BED_LAMBDA { return 0.5 * (HN[kk - 1] + HN[kk]); };
    const double gradJ = Pick(wetRow(k - W) & wetRow(k + W),
                              (HNf(k + W) - HNf(k - W)) / (2.0 * c.deta), 0.0);
    const double P = c.g * hf
                     * ((xix * xix + xiy * xiy) * (HN[k] - HN[k - 1]) / c.dxi
                        + (xix * etx + xiy * ety) * gradJ)
                     / Jf;

    const StressCells& t = a.cells;
    const std::size_t m = k - a.row;
    const double D =
        (xix * xix / Jf * (t.xx[m] * hR - t.xx[m - 1] * hL)
         + 2.0 * xix * xiy / Jf * (t.xy[m] * hR - t.xy[m - 1] * hL)
         + xiy * xiy / Jf * (t.yy[m] * hR - t.yy[m - 1] * hL))
            / c.dxi
        + (xix * etx / Jf * (ht * a.txx[k + W] - hb * a.txx[k])
           + (xix * ety + xiy * etx) / Jf * (ht * a.txy[k + W] - hb * a.txy[k])
           + xiy * ety / Jf * (ht * a.tyy[k + W] - hb * a.tyy[k]))
              / c.deta;
    const double Fr = c.g * n * n * a.friction[k - a.first] * a.Uxi[k] * speed / Jf;

    const double R = -Jf * c.dt * (w * A - w * D + Fr);
    AdvanceFace<First>(a, k, closed, R, -Jf * c.dt * P);
}

// MomentumYFace<false> of the j-face k, as MomentumXInner.
template <bool First, bool Quick>
VEKS_BED_INLINE void MomentumYInner(const MomentumArrays& a, const MomentumConstants& c,
                                    std::size_t k)
{
    const std::size_t W = c.W;
    const double md = c.md;
    const double* h = a.h;
    const double* H = a.level;
    const double* HN = a.newLevel;
    const double hB = h[k - W], hT = h[k];
    const double hf = 0.5 * (hB + hT);
    const double Jf = a.fJ[k];
    const double xix = a.fxix[k], xiy = a.fxiy[k], etx = a.fetx[k], ety = a.fety[k];
    const double n = 0.5 * (a.mann[k] + a.mann[k + 1]);
    const double ub = 0.5 * (a.u[k] + a.u[k + 1]);
    const double vb = 0.5 * (a.v[k] + a.v[k + 1]);
    const double speed = std::sqrt(ub * ub + vb * vb);
    const double qx = 0.5 * (a.qx[k] + a.qx[k + 1]);
    const double qy = 0.5 * (a.qy[k] + a.qy[k + 1]);
    const double Ha = H[k - W], Hb = H[k];
    const bool closed = (hf <= md) | ((Hb > Ha) & (hT < md)) | ((Ha > Hb) & (hB < md));

    const double w = Pick((hB >= md) & (hT >= md), 1.0, 0.0);
    const double hr = WetMean4(hB, h[k - W + 1], hT, h[k + 1], md);
    const double hl = WetMean4(h[k - W - 1], hB, h[k - 1], hT, md);

    const double Ur = 0.5 * (a.Uxi[k + 1 - W] + a.Uxi[k + 1]);
    const double Ul = 0.5 * (a.Uxi[k - W] + a.Uxi[k]);
    const double VT = 0.5 * (a.Vet[k] + a.Vet[k + W]);
    const double VB = 0.5 * (a.Vet[k - W] + a.Vet[k]);

    auto Hg = [=](std::size_t kk) VEKS_BED_LAMBDA { return 0.5 * (H[kk - W] + H[kk]); };
    const double H0 = Hb;
    const bool smoothI = !((Hg(k + 1) - H0) * (H0 - Hg(k - 1)) < 0.0);
    const bool quickI = Quick & smoothI & !DryAlong<-2, 2>(h, k - W, 1, md)
                        & !DryAlong<-2, 2>(h, k, 1, md) & !DryAlong<-2, -2>(h, k, W, md)
                        & !DryAlong<1, 2>(h, k, W, md);
    const double Hm2 = H[k - 2 * W], Hm1 = Ha, Hp1 = H[k + W];
    const bool smoothJ = !(((Hp1 - H0) * (H0 - Hm1) < 0.0) | ((H0 - Hm1) * (Hm1 - Hm2) < 0.0));
    const bool quickJ = Quick & smoothJ & !DryAlong<-3, 2>(h, k, W, md)
                        & !DryAlong<-2, 2>(h, k, 1, md);

    const Line5 qi = LineAt(a.q, k, 1);
    const Line5 qj = LineAt(a.q, k, W);
    const double Fr_ = UpperFluxOf(Ur, qi, quickI);
    const double Fl = LowerFluxOf(Ul, qi, quickI);
    const double GT = UpperFluxOf(VT, qj, quickJ);
    const double GB = LowerFluxOf(VB, qj, quickJ);

    const double JR = a.J[k + 1], JL = a.J[k];
    const double JcT = a.Jcell[k], JcB = a.Jcell[k - W];
    auto basis = [=](const double* m) VEKS_BED_LAMBDA {
        return MetricChangeOf(Ur / JR, Ur, Ul / JL, Ul, LineAt(m, k, 1), quickI) / c.dxi
               + MetricChangeOf(VT / JcT, VT, VB / JcB, VB, LineAt(m, k, W), quickJ) / c.deta;
    };
    const double M = qx * basis(a.fetx) + qy * basis(a.fety);
    const double A = (Fr_ / JR - Fl / JL) / c.dxi + (GT / JcT - GB / JcB) / c.deta - M;

    const bool wetAcross =
        (h[k + 1 - W] > md) & (h[k + 1] > md) & (h[k - 1 - W] > md) & (h[k - 1] > md);
    const double Sxi = Pick(wetAcross,
                            (0.5 * (HN[k + 1 - W] + HN[k + 1]) - 0.5 * (HN[k - 1 - W] + HN[k - 1]))
                                / (2.0 * c.dxi),
                            0.0);
    const double P = c.g * hf
                     * ((etx * etx + ety * ety) * (HN[k] - HN[k - W]) / c.deta
                        + (xix * etx + xiy * ety) * Sxi)
                     / Jf;

    const StressCells& t = a.cells;
    const std::size_t m = k - a.row;
    const double D =
        (xix * etx / Jf * (hr * a.txx[k + 1] - hl * a.txx[k])
         + (xiy * etx + xix * ety) / Jf * (hr * a.txy[k + 1] - hl * a.txy[k])
         + xiy * ety / Jf * (hr * a.tyy[k + 1] - hl * a.tyy[k]))
            / c.dxi
        + (etx * etx / Jf * (t.xx[m] * hT - t.xxBelow[m] * hB)
           + 2.0 * etx * ety / Jf * (t.xy[m] * hT - t.xyBelow[m] * hB)
           + ety * ety / Jf * (t.yy[m] * hT - t.yyBelow[m] * hB))
              / c.deta;
    const double Fric = c.g * n * n * a.friction[k - a.first] * a.Vet[k] * speed / Jf;

    const double R = -Jf * c.dt * (w * A - w * D + Fric);
    AdvanceFace<First>(a, k, closed, R, -Jf * c.dt * P);
}

// The faces k0..k1 of a row away from the edges, in one loop without branches.
template <bool First, bool Quick>
VEKS_ROW_KERNEL void MomentumXRow(const MomentumArrays a, const MomentumConstants c,
                                      std::size_t k0, std::size_t k1)
{
#pragma omp simd
    for (std::size_t k = k0; k <= k1; ++k)
        MomentumXInner<First, Quick>(a, c, k);
}

template <bool First, bool Quick>
VEKS_ROW_KERNEL void MomentumYRow(const MomentumArrays a, const MomentumConstants c,
                                      std::size_t k0, std::size_t k1)
{
#pragma omp simd
    for (std::size_t k = k0; k <= k1; ++k)
        MomentumYInner<First, Quick>(a, c, k);
}

// The row loop of the step's case: Row<First, Quick>.
template <template <bool, bool> class Row>
void RunRow(bool first, bool quick, const MomentumArrays& a, const MomentumConstants& c,
            std::size_t k0, std::size_t k1)
{
    if (first)
        quick ? Row<true, true>::run(a, c, k0, k1) : Row<true, false>::run(a, c, k0, k1);
    else
        quick ? Row<false, true>::run(a, c, k0, k1) : Row<false, false>::run(a, c, k0, k1);
}

template <bool First, bool Quick>
struct XRow {
    static void run(const MomentumArrays& a, const MomentumConstants& c, std::size_t k0,
                    std::size_t k1)
    {
        MomentumXRow<First, Quick>(a, c, k0, k1);
    }
};

template <bool First, bool Quick>
struct YRow {
    static void run(const MomentumArrays& a, const MomentumConstants& c, std::size_t k0,
                    std::size_t k1)
    {
        MomentumYRow<First, Quick>(a, c, k0, k1);
    }
};

// pow(hf, -1/3) of the faces k0..k1 whose cells k - d and k are deep enough to be open, into
// friction from face k0 on.
void FrictionDepths(const double* h, double* friction, std::size_t d, double md, std::size_t k0,
                    std::size_t k1)
{
    for (std::size_t k = k0; k <= k1; ++k) {
        const double hf = 0.5 * (h[k - d] + h[k]);
        friction[k - k0] = hf > md ? std::pow(hf, kFrictionExp) : 0.0;
    }
}

MomentumConstants ConstantsOf(const BedLoadState& s, const BedLoadParams& p)
{
    return {static_cast<std::size_t>(s.NI + 1), p.minDepth, p.g, p.dt, p.dxi, p.deta};
}

// The faces k0..k1 of row j of one direction: the row loop with the QUICK form where Quick
// and the upwind form elsewhere, after the friction depths of the row into the scratch row
// friction.
template <template <bool, bool> class Row>
void RowSegment(bool first, bool quick, const MomentumArrays& a, const MomentumConstants& c,
                std::size_t d, double* friction, int j, int i0, int i1)
{
    if (i0 > i1)
        return;
    const std::size_t row = c.W * j;
    MomentumArrays segment = a;
    segment.friction = friction;
    segment.first = row + i0;
    segment.row = row;
    FrictionDepths(a.h, friction, d, c.md, row + i0, row + i1);
    RunRow<Row>(first, quick, segment, c, row + i0, row + i1);
}

// The faces i0..i1 of row j as the row loops take them: the QUICK form, where allowed, only
// on the faces 7..NI-5 of the rows 5..NJ-5, whose tests reach no edge, and the upwind form
// elsewhere.
template <template <bool, bool> class Row>
void MomentumRow(const BedLoadState& s, const BedLoadParams& p, MomentumArrays a,
                 const StressCells& cells, const MomentumConstants& c, std::size_t d,
                 double* friction, int j, int i0, int i1)
{
    a.cells = cells;
    const bool first = s.KSTEP == 1;
    const bool quick = p.advectionScheme == 0 && j >= 5 && j <= s.NJ - 5;
    if (!quick) {
        RowSegment<Row>(first, false, a, c, d, friction, j, i0, i1);
        return;
    }
    const int q0 = std::max(i0, 7);
    const int q1 = std::min(i1, s.NI - 5);
    RowSegment<Row>(first, false, a, c, d, friction, j, i0, std::min(i1, q0 - 1));
    RowSegment<Row>(first, true, a, c, d, friction, j, q0, q1);
    RowSegment<Row>(first, false, a, c, d, friction, j, std::max(q0, q1 + 1), i1);
}

// The cell means of the node stresses txx, txy and tyy of the cells i0..i1 of row j.
void StressCellMeans(const BedLoadState& s, int j, int i0, int i1, double* const* means)
{
    const Field* stresses[3] = {&s.txx, &s.txy, &s.tyy};
    for (int k = 0; k < 3; ++k) {
        const double* t0 = stresses[k]->row(j);
        const double* t1 = stresses[k]->row(j + 1);
        double* c = means[k];
        for (int i = i0; i <= i1; ++i)
            c[i] = 0.25 * (t0[i] + t0[i + 1] + t1[i] + t1[i + 1]);
    }
}

// Columns of a strip of the momentum rows at most, so that the rows either side of the row in
// hand that the faces read stay in the core's cache from one row to the next.
constexpr int kMomentumStrip = 256;

}  // namespace

void SolveBedLoadMomentum(BedLoadState& s, const BedLoadParams& p)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    const MomentumArrays ax = ArraysOf(s, s.iFace, s.Qxi, s.QxiN, s.dQxiOld);
    const MomentumArrays ay = ArraysOf(s, s.jFace, s.Qet, s.QetN, s.dQetOld);
    const MomentumConstants c = ConstantsOf(s, p);
    const int t = omp_get_thread_num();
    double* friction = s.scratch.row(t, ThreadScratch::kFrictionPow);
    // The cell means of the stresses of the row in hand and the one below, in turn.
    double* cellRows[2][3];
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 3; ++k) {
            const auto kind = ThreadScratch::Kind(ThreadScratch::kStressCells + 3 * r + k);
            cellRows[r][k] = s.scratch.row(t, kind);
        }
    }
    int current = 0;
    // The faces of row j in the columns c0..c1, after the means of its cells there (and of
    // the row below, unless the row before was j - 1).
    auto row = [&](int j, int c0, int c1, bool afterBelow) {
        const int m0 = std::max(1, c0 - 1);
        const int m1 = std::min(NI - 1, c1);
        if (afterBelow)
            current = 1 - current;
        else if (j > 1)
            StressCellMeans(s, j - 1, m0, m1, cellRows[1 - current]);
        StressCellMeans(s, j, m0, m1, cellRows[current]);
        const double* const* here = cellRows[current];
        const double* const* below = cellRows[1 - current];
        const StressCells cells{here[0], here[1], here[2], below[0], below[1], below[2]};
        if (j == 1 || j == NJ - 1) {
            for (int i = std::max(3, c0); i <= std::min(NI - 1, c1); ++i)
                MomentumXFace(s, p, cells, i, j);
        } else {
            MomentumRow<XRow>(s, p, ax, cells, c, 1, friction, j, std::max(3, c0),
                              std::min(NI - 1, c1));
        }
        if (j == 1)
            return;
        if (j == 2 || j == NJ - 1) {
            for (int i = std::max(2, c0); i <= std::min(NI - 1, c1); ++i)
                MomentumYFace(s, p, cells, i, j);
        } else {
            MomentumRow<YRow>(s, p, ay, cells, c, c.W, friction, j, std::max(2, c0),
                              std::min(NI - 2, c1));
            if (c0 <= NI - 1 && NI - 1 <= c1)
                MomentumYFace(s, p, cells, NI - 1, j);
        }
    };
    // The rows 1..NJ-1 as schedule(static) shares them out, as the loops before do.
    const int rows = NJ - 1;
    const int threads = omp_get_num_threads();
    const int share = rows / threads, extra = rows % threads;
    const int first = 1 + t * share + std::min(t, extra);
    const int end = first + share + (t < extra ? 1 : 0);
    const int strips = (NI + kMomentumStrip - 1) / kMomentumStrip;
    const int width = (NI + strips - 1) / strips;
    // Each face reads only the old state: each thread takes its rows strip by strip, each row
    // of i-faces followed by that of j-faces, which reads most of the same arrays. The faces
    // of the bank rows, and the j-faces of the rows 2 and NJ - 1 and of the last column, which
    // see past the grid, go one by one.
    for (int strip = 0; strip < strips; ++strip) {
        const int c0 = 1 + strip * width;
        const int c1 = std::min(NI, c0 + width - 1);
        for (int j = first; j < end; ++j)
            row(j, c0, c1, j > first);
    }
#pragma omp barrier
}

}  // namespace veks::bedsolve
