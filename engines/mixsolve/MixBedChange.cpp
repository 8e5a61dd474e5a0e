#include "MixBedChange.h"

#include "MixFlow.h"
#include "MixGrid.h"
#include "MixLayers.h"
#include "MixMomentum.h"
#include "MixState.h"
#include "MixSuspended.h"
#include "Rounding.h"
#include "TeamRegion.h"
#include "VectorRows.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

using engines::F32;

namespace {

const double kBelowRock = F32(1.0e-10f);
constexpr double kReposeSlope = 0.7812854322568643;
constexpr double kSlideSlope = 0.7890982791285145;
constexpr int kSlopePasses = 11;

// The side flux of one class taken from the node upstream of the side: fl and fr are the
// fluxes that the rates of the nodes on either side would carry; a tie gives their mean.
[[gnu::always_inline]] inline double Upwind(double fl, double fr)
{
    const double sum = fl + fr;
    const double tie = 0.5 * sum;
    return sum > 0.0 ? fl : sum < 0.0 ? fr : tie;
}

// Fluxes of one class through sides i0 .. i1 of a row, out[i - 1] for side i: between the
// node (i, j) of the rates qx, qy and the next node, of the rates nx, ny (all from i = 1).
VEKS_ROW_KERNEL void SideFluxRow(const FaceRow f, const double* qx, const double* qy,
                                 const double* nx, const double* ny, double* out, int i0, int i1)
{
#pragma omp simd
    for (int i = i0; i <= i1; ++i) {
        const double fl = (f.mx[i] * qx[i - 1] + f.my[i] * qy[i - 1]) / f.jf[i];
        const double fr = (f.mx[i] * nx[i - 1] + f.my[i] * ny[i - 1]) / f.jf[i];
        out[i - 1] = Upwind(fl, fr);
    }
}

// The fluxes of every class through the sides that the control volumes of the changing nodes
// share, each side once: FXI between nodes (i, j) and (i + 1, j), which runs between the cell
// points (i, j - 1) and (i, j), and FETA between (i, j) and (i, j + 1), between the cell
// points (i - 1, j) and (i, j); the banks pass nothing.
void SideFluxes(MixRun& r)
{
    MixArrays& a = r.a;
    const int IBEG = r.c.IBEG;
    const int NX = r.NX;
    const int NY = r.NY;
#pragma omp for schedule(static)
    for (int j = 1; j <= NY - 1; ++j) {
        for (int k = 1; k <= r.NK; ++k) {
            const double* qx = &a.QBX(1, j, k);
            const double* qy = &a.QBY(1, j, k);
            if (j >= 2)
                SideFluxRow(a.XIF.row(j), qx, qy, qx + 1, qy + 1, &a.FXI(1, j, k), IBEG, NX - 1);
            double* eta = &a.FETA(1, j, k);
            if (j >= NY - 1 || j <= 1) {
                for (int i = IBEG + 1; i <= NX - 1; ++i)
                    eta[i - 1] = 0.0;
            } else {
                SideFluxRow(a.ETF.row(j), qx, qy, &a.QBX(1, j + 1, k), &a.QBY(1, j + 1, k), eta,
                            IBEG + 1, NX - 1);
            }
        }
    }
}

// Adds the change s to the bed of node (i, j), held just below its rigid bed, and to its
// layers.
void Book(MixRun& r, int i, int j, double& s)
{
    MixArrays& a = r.a;
    a.ZB(i, j) += s;
    a.DZB1(i, j) = s;
    if (a.ZB(i, j) < a.ZBROCK(i, j))
        a.ZB(i, j) = a.ZBROCK(i, j) - kBelowRock;
    if (r.p.IBED == 2)
        UpdateExchangeLayer(r, i, j, s, a.ZB(i, j));
}

// The layers of node (i, j) for its slope-limited bed zNew, the moved material of node
// (is, js)'s fractions.
void MODI_F(MixRun& r, int i, int j, double zNew, int is, int js)
{
    MixArrays& a = r.a;
    double s = zNew - a.ZB(i, j);
    a.DZB1(i, j) += s;
    for (int k = 1; k <= r.NK; ++k)
        a.DZBP[k] = s * a.FM(is, js, k);
    UpdateExchangeLayer(r, i, j, s, a.ZB(i, j));
}

// The rows of the class changes of node row j, from i = 1: the side fluxes of the row and of
// the row before, the suspended exchange, the Jacobians of the cell points of the row and of
// the one before, the dry marks.
struct RowChange {
    const double *fxi, *feta, *fetaS, *qsu, *beta, *capr, *expb, *t, *tS, *rn;
    double *dzbn, *dzsum;
    double w0, dt, solid;  // solid: 1 - C04A
};

// The change of one class at nodes i0 .. i1 of a row into DZBN, from the divergence of each
// node's control volume (bounded by the four cell points around it), so that what one node
// loses its neighbour gains, and the sum over the classes so far into DZSUM; a dry node keeps
// what it has. First for the first class, which starts the sum.
template <bool Suspended, bool First>
VEKS_ROW_KERNEL void ChangeRow(const RowChange a, int i0, int i1)
{
#pragma omp simd
    for (int i = i0; i <= i1; ++i) {
        const int n = i - 1;
        const double Jn = 0.25 * (a.tS[i - 1] + a.tS[i] + a.t[i - 1] + a.t[i]);
        const double factor = Jn * a.dt / a.solid;
        double div = (a.fxi[n] - a.fxi[n - 1]) + (a.feta[n] - a.fetaS[n]);
        if constexpr (Suspended) {
            // Pick-up minus deposition [m/s], with the settling over diffusion of the node loop.
            const double exchange = a.qsu[n] - Deposition(a.w0, a.beta[n], a.capr[n], a.expb[n]);
            div += exchange / Jn;
        }
        const double change = -div * factor;
        const double sum = (First ? 0.0 : a.dzsum[i]) + change;
        const bool dry = a.rn[i] > 10.0;
        a.dzbn[n] = dry ? a.dzbn[n] : change;
        a.dzsum[i] = dry ? a.dzsum[i] : sum;
    }
}

// Lowers the higher node of a pair steeper than the slide slope to the slope of repose,
// raising the lower one by as much, unless the higher node lies on its rigid bed.
void LimitPair(MixRun& r, int ip, int jp, int iq, int jq, double L)
{
    MixArrays& a = r.a;
    double& zp = a.ZB(ip, jp);
    double& zq = a.ZB(iq, jq);
    if (std::fabs(zp - zq) / L <= kSlideSlope)
        return;
    const bool pHigher = zp >= zq;
    const double rock = pHigher ? a.ZBROCK(ip, jp) : a.ZBROCK(iq, jq);
    if (rock >= (pHigher ? zp : zq))
        return;
    const double m = 0.5 * (zp + zq);
    const double h = 0.5 * L * kReposeSlope;
    double zh = m + h;
    double zl = m - h;
    if (rock >= zh) {
        zl -= rock - kBelowRock - zh;
        zh = rock - kBelowRock;
    }
    const double zpNew = pHigher ? zh : zl;
    const double zqNew = pHigher ? zl : zh;
    if (r.p.IBED == 2) {
        const int is = pHigher ? ip : iq;
        const int js = pHigher ? jp : jq;
        MODI_F(r, ip, jp, zpNew, is, js);
        MODI_F(r, iq, jq, zqNew, is, js);
    }
    zp = zpNew;
    zq = zqNew;
}

// Copies the bed and its layers of node (fi, fj) to node (ti, tj), the deposit layer of the
// copied node's count only.
void CopyBedMaterial(MixRun& r, int ti, int tj, int fi, int fj, bool withExchangeLayer)
{
    MixArrays& a = r.a;
    for (Array2* f : {&a.DM, &a.ET, &a.NB})
        (*f)(ti, tj) = (*f)(fi, fj);
    if (withExchangeLayer)
        a.EMB(ti, tj) = a.EMB(fi, fj);
    const int m = std::clamp(static_cast<int>(a.NB(fi, fj)), 1, r.p.NL);
    for (int k = 1; k <= r.NK; ++k) {
        a.FM(ti, tj, k) = a.FM(fi, fj, k);
        a.FT(ti, tj, k) = a.FT(fi, fj, k);
        a.FD(ti, tj, k, m) = a.FD(fi, fj, k, m);
    }
}

}  // namespace

void NodeChanges(MixRun& r)
{
    MixArrays& a = r.a;
    const int IBEG = r.c.IBEG;
    SideFluxes(r);
    // The changes read nothing that booking changes: they are found first, every node on its
    // own.
#pragma omp for schedule(static)
    for (int j = 2; j <= r.NY - 1; ++j) {
        for (int k = 1; k <= r.NK; ++k) {
            const RowChange w{&a.FXI(1, j, k),  &a.FETA(1, j, k), &a.FETA(1, j - 1, k),
                              &a.QSU(1, j, k),  &a.BETA(1, j, k), &a.CAPR(1, j, k),
                              &a.EXPB(1, j, k), a.TRAFL.row(j),   a.TRAFL.row(j - 1),
                              a.RN.row(j),      &a.DZBN(1, j, k), &a.DZSUM(0, j),
                              a.W0[k],          r.p.DT,           1.0 - r.c.C04A};
            const bool suspended = r.p.ISUS == 2;
            if (k == 1)
                suspended ? ChangeRow<true, true>(w, IBEG + 1, r.NX - 1)
                          : ChangeRow<false, true>(w, IBEG + 1, r.NX - 1);
            else
                suspended ? ChangeRow<true, false>(w, IBEG + 1, r.NX - 1)
                          : ChangeRow<false, false>(w, IBEG + 1, r.NX - 1);
        }
    }
}

void BookNodeChanges(MixRun& r)
{
    MixArrays& a = r.a;
    const int IBEG = r.c.IBEG;
    for (int i = IBEG + 1; i <= r.NX - 1; ++i) {
        for (int j = 2; j <= r.NY - 1; ++j) {
            if (a.RN(i, j) > 10.0)
                continue;
            for (int k = 1; k <= r.NK; ++k)
                a.DZBP[k] = a.DZBN(i, j, k);
            double s = a.DZSUM(i, j);
            Book(r, i, j, s);
            if (i == IBEG + 1)
                Book(r, IBEG, j, s);
        }
    }
}

void MODI_ZB(MixRun& r)
{
    const int IBEG = r.c.IBEG;
    const MixArrays& a = r.a;
    for (int pass = 0; pass < kSlopePasses; ++pass) {
        for (int i = IBEG; i <= r.NX; ++i)
            for (int j = 2; j <= r.NY - 2; ++j)
                LimitPair(r, i, j, i, j + 1, a.ETF.nodes()(i, j));
        for (int i = IBEG; i <= r.NX - 2; ++i)
            for (int j = 2; j <= r.NY - 1; ++j)
                LimitPair(r, i, j, i + 1, j, a.XIF.nodes()(i, j));
    }
}

void BankAndEndBeds(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    for (int i = r.c.IBEG; i <= NX; ++i) {
        a.ZB(i, 1) = a.ZB(i, 2);
        a.ZB(i, NY) = a.ZB(i, NY - 1);
        CopyBedMaterial(r, i, 1, i, 2, true);
        CopyBedMaterial(r, i, NY, i, NY - 1, true);
    }
    for (int j = 1; j <= NY; ++j) {
        a.ZB(NX, j) = a.ZB(NX - 1, j) - NodeDistance(a, NX - 1, j, NX, j) * r.SLOPE;
        CopyBedMaterial(r, NX, j, NX - 1, j, false);
    }
}

void FinishBedChange(MixRun& r)
{
    MixArrays& a = r.a;
    const double ratio = r.p.DTRATIO;
    // The rates are not read by the judgment.
#pragma omp for schedule(static) nowait
    for (int j = 1; j <= r.NY; ++j) {
        for (int i = r.c.IBEG; i <= r.NX; ++i) {
            a.DZB1(i, j) /= ratio;
            for (int k = 1; k <= r.NK; ++k) {
                a.QBX(i, j, k) /= ratio;
                a.QBY(i, j, k) /= ratio;
            }
        }
    }
    WETDRY_SEDZG(r);
}

void WETDRY_SEDZG(MixRun& r)
{
    MixArrays& a = r.a;
    JudgeWetDry(r, a.Z, a.H, {&a.UX, &a.UXPR}, {&a.VY, &a.VYPR});
}

}  // namespace veks::mixsolve
