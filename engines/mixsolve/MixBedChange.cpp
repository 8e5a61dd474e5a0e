#include "MixBedChange.h"

#include "MixFlow.h"
#include "MixGrid.h"
#include "MixLayers.h"
#include "MixMomentum.h"
#include "MixState.h"
#include "MixSuspended.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

using engines::F32;

namespace {

const double kBelowRock = F32(1.0e-10f);
constexpr double kReposeSlope = 0.7812854322568643;
constexpr double kSlideSlope = 0.7890982791285145;
constexpr int kSlopePasses = 11;

int CellColumn(const MixRun& r, int c)
{
    return std::clamp(c, 1, r.NX - 1);
}

int CellRow(const MixRun& r, int c)
{
    return std::clamp(c, 1, r.NY - 1);
}

// Flux of class k through the side at node column col between node rows row and row + 1.
double XiFlux(const MixRun& r, int k, int col, int row)
{
    const MixArrays& a = r.a;
    const int n = std::min(col, r.NX - 1);
    const double qx = 0.5 * (a.QBX(n, row, k) + a.QBX(n, row + 1, k));
    const double qy = 0.5 * (a.QBY(n, row, k) + a.QBY(n, row + 1, k));
    const int cl = CellColumn(r, col - 1);
    const int cr = CellColumn(r, col);
    const int cj = CellRow(r, row);
    auto mean = [&](const Array2& f) { return 0.5 * (f(cl, cj) + f(cr, cj)); };
    return (mean(a.GUXFL) * qx + mean(a.GUYFL) * qy) / mean(a.TRAFL);
}

// Flux of class k through the side at node row row between node columns col and col + 1.
double EtaFlux(const MixRun& r, int k, int col, int row)
{
    if (row == 1 || row == r.NY)
        return 0.0;
    const MixArrays& a = r.a;
    const double qx = 0.5 * (a.QBX(col, row, k) + a.QBX(col + 1, row, k));
    const double qy = 0.5 * (a.QBY(col, row, k) + a.QBY(col + 1, row, k));
    const int ci = CellColumn(r, col);
    const int cb = CellRow(r, row - 1);
    const int ct = CellRow(r, row);
    auto mean = [&](const Array2& f) { return 0.5 * (f(ci, cb) + f(ci, ct)); };
    return (mean(a.EAXFL) * qx + mean(a.EAYFL) * qy) / mean(a.TRAFL);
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

// Pick-up minus deposition of class k at node (i, j) [m/s].
double SuspendedExchange(const MixRun& r, int i, int j, int k, double us)
{
    const MixArrays& a = r.a;
    const double w0 = SettlingVelocityOf(r, a.DI[k]);
    const double beta = LimitedBeta(w0, r.c.CDIFF * us);
    return a.QSU(i, j, k) - Deposition(w0, beta, a.CAPR(i, j, k));
}

// The class changes of node (i, j) into DZBP; their sum.
double NodeChange(MixRun& r, int i, int j)
{
    MixArrays& a = r.a;
    auto mean = [&](const Array2& f) {
        return 0.25 * (f(i - 1, j - 1) + f(i, j - 1) + f(i - 1, j) + f(i, j));
    };
    const double Ub = mean(a.UBEDFL);
    const double Vb = mean(a.VBEDFL);
    const double Jn = mean(a.TRAFL);
    const int ci = Ub > 0.0 ? i - 1 : i;
    const int cj = Vb >= 0.0 ? j - 1 : j;
    const double factor = Jn * r.p.DT / (1.0 - r.c.C04A);
    const bool suspended = r.p.ISUS == 2;
    const double us = suspended ? US_AVE(mean(a.UCFL), mean(a.VCFL),
                                         0.5 * (a.RDY(i, j) + a.RDY(i, j - 1)), a.CMN(i, j))
                                : 0.0;
    double sum = 0.0;
    for (int k = 1; k <= r.NK; ++k) {
        double div = (XiFlux(r, k, ci + 1, cj) - XiFlux(r, k, ci, cj))
                     + (EtaFlux(r, k, ci, cj + 1) - EtaFlux(r, k, ci, cj));
        if (suspended)
            div += SuspendedExchange(r, i, j, k, us) / Jn;
        a.DZBP[k] = -div * factor;
        sum += a.DZBP[k];
    }
    return sum;
}

// Lowers the higher node of a pair steeper than the slide slope to the slope of repose,
// raising the lower one by as much, unless the higher node lies on its rigid bed.
void LimitPair(MixRun& r, int ip, int jp, int iq, int jq)
{
    MixArrays& a = r.a;
    const double L = NodeDistance(a, ip, jp, iq, jq);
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

void BedChangeOfNodes(MixRun& r)
{
    MixArrays& a = r.a;
    const int IBEG = r.c.IBEG;
    for (int i = IBEG + 1; i <= r.NX - 1; ++i) {
        for (int j = 2; j <= r.NY - 1; ++j) {
            if (a.RN(i, j) > 10.0)
                continue;
            double s = NodeChange(r, i, j);
            Book(r, i, j, s);
            if (i == IBEG + 1)
                Book(r, IBEG, j, s);
        }
    }
}

void MODI_ZB(MixRun& r)
{
    const int IBEG = r.c.IBEG;
    for (int pass = 0; pass < kSlopePasses; ++pass) {
        for (int i = IBEG; i <= r.NX; ++i)
            for (int j = 2; j <= r.NY - 2; ++j)
                LimitPair(r, i, j, i, j + 1);
        for (int i = IBEG; i <= r.NX - 2; ++i)
            for (int j = 2; j <= r.NY - 1; ++j)
                LimitPair(r, i, j, i + 1, j);
    }
}

void FinishBedChange(MixRun& r)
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
    WETDRY_SEDZG(r);
    const double ratio = r.p.DTRATIO;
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
