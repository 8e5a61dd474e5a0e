#include "MixBedLoad.h"

#include "MixBedChange.h"
#include "MixGrid.h"
#include "MixMomentum.h"
#include "MixState.h"
#include "MixStep.h"
#include "MixSuspended.h"
#include "MixTrace.h"
#include "Rounding.h"
#include "Sediment.h"
#include "TeamRegion.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

using engines::F32;

namespace {

const double kTiny = F32(1.0e-10f);
const double kFineRatio = F32(0.4f);
const double kFineCoef = F32(0.85f);
const double kHidingCoef = F32(1.64f);
const double kHidingRatio = F32(19.0f);
const double kLoadCoef = F32(17.0f);
const double kLeastSlopeFactor = F32(0.5f);

// Node means of the four cells around node (i, j).
struct NodeFlow {
    double Ub, Vb;    // near-bed velocity, grid components
    double ubx, uby;  // near-bed velocity, x and y
    double Un, Vn;    // depth-averaged velocity, x and y
};

NodeFlow NodeMeans(const MixRun& r, int i, int j)
{
    const MixArrays& a = r.a;
    const int im = std::max(i - 1, 1);
    const int ic = std::min(i, r.NX - 1);
    const int jm = std::max(j - 1, 1);
    const int jc = std::min(j, r.NY - 1);
    auto mean = [&](const Array2& f) {
        return 0.25 * (f(im, jm) + f(ic, jm) + f(im, jc) + f(ic, jc));
    };
    return {mean(a.UBEDFL), mean(a.VBEDFL), mean(a.UBEDCFL),
            mean(a.VBEDCFL), mean(a.UCFL),   mean(a.VCFL)};
}

// Unit vector from node (i1, j1) to node (i2, j2).
struct Direction {
    double x, y;
};

Direction UnitVector(const MixArrays& a, int i1, int j1, int i2, int j2)
{
    const double dx = a.X(i2, j2) - a.X(i1, j1);
    const double dy = a.Y(i2, j2) - a.Y(i1, j1);
    const double l = std::sqrt(dx * dx + dy * dy);
    return {dx / l, dy / l};
}

// Slope angle between two nodes: the higher-index elevation minus the lower over their
// plan distance.
double SlopeAngle(const MixArrays& a, int i1, int j1, int i2, int j2)
{
    const double ds = Distance(a.X(i1, j1), a.Y(i1, j1), a.X(i2, j2), a.Y(i2, j2));
    return std::atan((a.ZB(i2, j2) - a.ZB(i1, j1)) / ds);
}

// The slope terms of a node in the frame of its grid line along i: s along the line towards
// higher i, n across it towards higher j.
struct SlopeTerms {
    Direction s, n;
    double alpha = 0.0;  // near-bed flow angle against s
    double tanX = 0.0, tanY = 0.0;
    double Fsl = 1.0;    // slope factor of the critical shear
    double G1 = 0.0, G2 = 0.0, G3 = 0.0;
};

SlopeTerms NodeSlope(const MixRun& r, int i, int j, const NodeFlow& f)
{
    const MixArrays& a = r.a;
    const MixConstants& c = r.c;
    const int IBEG = c.IBEG;
    const bool forward = f.Ub > 0.0 ? i != r.NX : i == IBEG;
    const double thetaX = forward ? SlopeAngle(a, i, j, i + 1, j) : SlopeAngle(a, i - 1, j, i, j);
    const bool up = f.Vb > 0.0 ? j != r.NY : j == 1;
    const double thetaY = up ? SlopeAngle(a, i, j, i, j + 1) : SlopeAngle(a, i, j - 1, i, j);

    SlopeTerms t;
    t.s = UnitVector(a, std::max(i - 1, 1), j, std::min(i + 1, r.NX), j);
    const Direction across = UnitVector(a, i, std::max(j - 1, 1), i, std::min(j + 1, r.NY));
    const double side = t.s.x * across.y - t.s.y * across.x >= 0.0 ? 1.0 : -1.0;
    t.n = {-side * t.s.y, side * t.s.x};
    if (std::fabs(f.ubx) >= kTiny || std::fabs(f.uby) >= kTiny) {
        t.alpha = std::atan2(f.ubx * t.n.x + f.uby * t.n.y, f.ubx * t.s.x + f.uby * t.s.y);
    }
    t.tanX = std::tan(thetaX);
    t.tanY = std::tan(thetaY);
    const double N =
        (1.0 + 1.0 / c.SG1) * std::cos(t.alpha) * t.tanX + std::sin(t.alpha) * t.tanY;
    t.Fsl = std::max(1.0 + N / c.MUS, kLeastSlopeFactor);
    t.G1 = c.MUK + 1.0 / c.MUS;
    t.G2 = 1.0 / (1.0 + t.tanX * t.tanX + t.tanY * t.tanY);
    t.G3 = std::cos(thetaX) * std::cos(thetaX) / c.SG1 + t.G2;
    return t;
}

// Critical friction velocity of class k among the classes of a bed of mean diameter dm, by
// Egiazaroff's hiding function with the fine classes of Ashida and Michiue.
double CriticalFriction(const MixRun& r, double tauCm, double dm, double dk)
{
    const double rg = r.c.SG1 * r.c.GRAV;
    const double ratio = dk / dm;
    if (ratio <= kFineRatio)
        return std::sqrt(kFineCoef * tauCm * rg * dm);
    return std::sqrt(kHidingCoef * tauCm * rg * dk) / std::log10(kHidingRatio * ratio);
}

void ClearDryNode(MixRun& r, int i, int j)
{
    MixArrays& a = r.a;
    for (int k = 1; k <= r.NK; ++k) {
        for (Array4* f : {&a.QBX, &a.QBY, &a.QSX, &a.QSY, &a.QSU, &a.CAPR})
            (*f)(i, j, k) = 0.0;
    }
}

void BedLoadOfNode(MixRun& r, int i, int j)
{
    MixArrays& a = r.a;
    const MixConstants& c = r.c;
    if (a.RN(i, j) > 10.0) {
        ClearDryNode(r, i, j);
        return;
    }
    const NodeFlow f = NodeMeans(r, i, j);
    const SlopeTerms t = NodeSlope(r, i, j, f);
    const int ic = std::min(i, r.NX - 1);
    const int jm = std::max(j - 1, 1);
    const int jc = std::min(j, r.NY - 1);
    const double hn = (a.RDY(ic, jc) + a.RDY(ic, jm)) / 2.0;
    const double us = US_AVE(f.Un, f.Vn, hn, a.CMN(i, j));
    const double rg = c.SG1 * c.GRAV;
    const double dm = a.DM(i, j);
    const double tauCm = engines::CriticalShields(dm, 1.0 + c.SG1, c.GRAV);
    const double Fs = i == c.IBEG ? r.p.QSRATIO : 1.0;
    const double Fe = ExchangeFactor(r, i, j);
    for (int k = 1; k <= r.NK; ++k) {
        const double dk = a.DI[k];
        const double tauK = us * us / (rg * dk);
        const double usck = CriticalFriction(r, tauCm, dm, dk);
        const double tauCk = usck * usck / (rg * dk);
        const double uscs = std::sqrt(t.Fsl) * usck;
        const ClassShear shear{us, tauK, a.FM(i, j, k) * Fe * Fs, uscs < us};
        if (r.p.ISUS == 2)
            SuspendedOfClass(r, i, j, k, shear);
        if (!shear.moving) {
            a.QBX(i, j, k) = 0.0;
            a.QBY(i, j, k) = 0.0;
            continue;
        }
        const double qb = kLoadCoef * std::sqrt(rg * dk * dk * dk) * std::pow(tauK, 1.5)
                          * (1.0 - t.Fsl * tauCk / tauK) * (1.0 - uscs / us) * shear.supply
                          * r.p.DTRATIO;
        const double A = t.G1 * t.G2 * tauCk / tauK;
        const double B = t.G1 * t.G3 * tauCk / tauK;
        const double beta = std::atan2(std::sin(t.alpha) - A * t.tanY,
                                       std::cos(t.alpha) - B * t.tanX);
        const double along = std::cos(beta);
        const double across = std::sin(beta);
        a.QBX(i, j, k) = qb * (along * t.s.x + across * t.n.x);
        a.QBY(i, j, k) = qb * (along * t.s.y + across * t.n.y);
    }
}

// The bed load that enters at the first column: the supply ratio times what the flow carries
// at the next column, class by class, so that an equilibrium supply matches the capacity
// across the channel downstream of the inlet; a first column with less sand in its exchange
// layer (a rigid inlet) supplies as much less.
void SupplyOfFirstColumn(MixRun& r)
{
    MixArrays& a = r.a;
    const int i = r.c.IBEG;
    for (int j = 1; j <= r.NY; ++j) {
        const double next = ExchangeFactor(r, i + 1, j);
        if (a.RN(i, j) > 10.0 || next <= 0.0)
            continue;
        const double f = r.p.QSRATIO * ExchangeFactor(r, i, j) / next;
        for (int k = 1; k <= r.NK; ++k) {
            a.QBX(i, j, k) = f * a.QBX(i + 1, j, k);
            a.QBY(i, j, k) = f * a.QBY(i + 1, j, k);
        }
    }
}

// BED_LOAD on every thread of the team: the rates and the changes of the nodes are shared
// out; the booking, which reads the layers of the nodes booked before, and the slope limit,
// whose pairs follow one another, run on the first thread, as do the trace marks.
void BedLoadStages(MixRun& r)
{
    MixArrays& a = r.a;
    const bool suspended = r.p.ISUS == 2;
    engines::OnFirstThread([&r] {
        Mark(r.trace, "31");
        SettlingVelocities(r);
    });
    const std::size_t n = a.ZB.values().size();
#pragma omp for schedule(static) nowait
    for (std::size_t k = 0; k < n; ++k)
        a.ZBPR.values()[k] = a.ZB.values()[k];
    if (suspended)
        FaceDiffusions(r);
#pragma omp barrier
    // Every node is its own; the budget of a row's suspended load reads the node loop's
    // values of that row only.
#pragma omp for schedule(static)
    for (int j = 1; j <= r.NY; ++j) {
        for (int i = r.c.IBEG; i <= r.NX; ++i)
            BedLoadOfNode(r, i, j);
        if (suspended && j >= 2 && j <= r.NY - 1)
            TransportedConcentrationsOfRow(r, j);
    }
    // The supply reads and sets bed load only, the end of the suspended load the rest.
    engines::OnFirstThread([&r] {
        SupplyOfFirstColumn(r);
        Mark(r.trace, "32");
    });
    if (suspended)
        FinishSuspended(r);
    else {
#pragma omp barrier
    }
    NodeChanges(r);
    engines::OnFirstThread([&r] {
        BookNodeChanges(r);
        MODI_ZB(r);
        Mark(r.trace, "33");
        Mark(r.trace, "34");
        BankAndEndBeds(r);
    });
#pragma omp barrier
    FinishBedChange(r);
}

}  // namespace

double ExchangeFactor(const MixRun& r, int i, int j)
{
    const MixArrays& a = r.a;
    const double EM = r.p.EM;
    if (r.p.IBED == 2)
        return a.EMB(i, j) / EM;
    return std::min(std::max(a.ZB(i, j) - a.ZBROCK(i, j), r.c.EMMIN), EM) / EM;
}

void BED_LOAD(MixRun& r)
{
    engines::OnTeam(MixThreads(r), [&r] { BedLoadStages(r); });
}

}  // namespace veks::mixsolve
