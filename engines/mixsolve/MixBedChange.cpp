#include "MixBedChange.h"

#include "MixFlow.h"
#include "MixGrid.h"
#include "MixLayers.h"
#include "MixMomentum.h"
#include "MixState.h"
#include "MixSuspended.h"
#include "Rounding.h"
#include "TeamRegion.h"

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
double Upwind(double fl, double fr)
{
    const double sum = fl + fr;
    if (sum > 0.0)
        return fl;
    if (sum < 0.0)
        return fr;
    return 0.5 * sum;
}

// Flux of class k through the side of the control volumes of nodes (i, j) and (i + 1, j),
// which runs between the cell points (i, j - 1) and (i, j).
double XiFlux(const MixRun& r, int k, int i, int j)
{
    const MixArrays& a = r.a;
    const FaceCoefficients& f = a.XIF(i, j);
    return Upwind((f.mx * a.QBX(i, j, k) + f.my * a.QBY(i, j, k)) / f.jf,
                  (f.mx * a.QBX(i + 1, j, k) + f.my * a.QBY(i + 1, j, k)) / f.jf);
}

// Flux of class k through the side of the control volumes of nodes (i, j) and (i, j + 1),
// which runs between the cell points (i - 1, j) and (i, j); the banks pass nothing.
double EtaFlux(const MixRun& r, int k, int i, int j)
{
    if (j <= 1 || j >= r.NY - 1)
        return 0.0;
    const MixArrays& a = r.a;
    const FaceCoefficients& f = a.ETF(i, j);
    return Upwind((f.mx * a.QBX(i, j, k) + f.my * a.QBY(i, j, k)) / f.jf,
                  (f.mx * a.QBX(i, j + 1, k) + f.my * a.QBY(i, j + 1, k)) / f.jf);
}

// The fluxes of every class through the sides that the control volumes of the changing nodes
// share, each side once.
void SideFluxes(MixRun& r)
{
    MixArrays& a = r.a;
    const int IBEG = r.c.IBEG;
    for (int k = 1; k <= r.NK; ++k) {
#pragma omp for schedule(static)
        for (int j = 1; j <= r.NY - 1; ++j) {
            for (int i = IBEG; i <= r.NX - 1; ++i) {
                if (j >= 2)
                    a.FXI(i, j, k) = XiFlux(r, k, i, j);
                if (i > IBEG)
                    a.FETA(i, j, k) = EtaFlux(r, k, i, j);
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

// Pick-up minus deposition of class k at node (i, j) [m/s], with the settling over diffusion
// of the node loop.
double SuspendedExchange(const MixRun& r, int i, int j, int k)
{
    const MixArrays& a = r.a;
    return a.QSU(i, j, k)
           - Deposition(a.W0[k], a.BETA(i, j, k), a.CAPR(i, j, k), a.EXPB(i, j, k));
}

// The class changes of node (i, j) into DZBN, from the divergence of its own control volume
// (bounded by the four cell points around it), so that what one node loses its neighbour
// gains, and their sum into DZSUM.
void NodeChange(MixRun& r, int i, int j)
{
    MixArrays& a = r.a;
    const double Jn =
        0.25 * (a.TRAFL(i - 1, j - 1) + a.TRAFL(i, j - 1) + a.TRAFL(i - 1, j) + a.TRAFL(i, j));
    const double factor = Jn * r.p.DT / (1.0 - r.c.C04A);
    const bool suspended = r.p.ISUS == 2;
    double sum = 0.0;
    for (int k = 1; k <= r.NK; ++k) {
        double div =
            (a.FXI(i, j, k) - a.FXI(i - 1, j, k)) + (a.FETA(i, j, k) - a.FETA(i, j - 1, k));
        if (suspended)
            div += SuspendedExchange(r, i, j, k) / Jn;
        const double change = -div * factor;
        a.DZBN(i, j, k) = change;
        sum += change;
    }
    a.DZSUM(i, j) = sum;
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
    for (int j = 2; j <= r.NY - 1; ++j)
        for (int i = IBEG + 1; i <= r.NX - 1; ++i)
            if (a.RN(i, j) <= 10.0)
                NodeChange(r, i, j);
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
                LimitPair(r, i, j, i, j + 1, a.ENOD(i, j));
        for (int i = IBEG; i <= r.NX - 2; ++i)
            for (int j = 2; j <= r.NY - 1; ++j)
                LimitPair(r, i, j, i + 1, j, a.XNOD(i, j));
    }
}

void FinishBedChange(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    engines::OnOneThread([&] {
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
    });
    WETDRY_SEDZG(r);
    const double ratio = r.p.DTRATIO;
#pragma omp for schedule(static)
    for (int j = 1; j <= NY; ++j) {
        for (int i = r.c.IBEG; i <= NX; ++i) {
            a.DZB1(i, j) /= ratio;
            for (int k = 1; k <= r.NK; ++k) {
                a.QBX(i, j, k) /= ratio;
                a.QBY(i, j, k) /= ratio;
            }
        }
    }
}

void WETDRY_SEDZG(MixRun& r)
{
    MixArrays& a = r.a;
    JudgeWetDry(r, a.Z, a.H, {&a.UX, &a.UXPR}, {&a.VY, &a.VYPR});
}

}  // namespace veks::mixsolve
