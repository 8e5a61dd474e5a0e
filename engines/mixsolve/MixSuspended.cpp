#include "MixSuspended.h"

#include "MixBedLoad.h"
#include "MixMomentum.h"
#include "MixState.h"
#include "Rounding.h"
#include "Sediment.h"
#include "VectorRows.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

using engines::F32;

namespace {

const double kRubeyA = F32(3.6288573e-11f);
const double kItakura = F32(0.008f);
const double kItakuraB = F32(0.14f);
const double kItakuraC = F32(14.0f);
const double kItakuraD = F32(0.9f);
const double kLane = F32(5.55f);
const double kLaneExp = F32(1.61f);
const double kBetaLow = F32(0.9999f);
const double kBetaHigh = F32(1.0001f);
const double kBetaMax = F32(6.9f);

// expBeta is exp(-beta).
double EquilibriumConcentration(double E, double w0, double beta, double expBeta)
{
    return (1.0 - expBeta) * (E / w0) / beta;
}

// Mean of a cell array over the two cells (i1, j1), (i2, j2).
double Mean2(const Array2& f, int i1, int j1, int i2, int j2)
{
    return 0.5 * (f(i1, j1) + f(i2, j2));
}

// Diffusivity times depth at a face between nodes (i, j) and (in, jn), cells (i1, j1),
// (i2, j2), strip depth h.
double FaceDiffusion(const MixRun& r, int i, int j, int in, int jn, int i1, int j1, int i2,
                     int j2, double h)
{
    const MixArrays& a = r.a;
    const double us = US_AVE(Mean2(a.UCFL, i1, j1, i2, j2), Mean2(a.VCFL, i1, j1, i2, j2), h,
                             0.5 * (a.CMN(i, j) + a.CMN(in, jn)));
    const double depth = 0.5 * (a.H(i, j) + a.H(in, jn));
    return depth * r.c.CDIFF * depth * us;
}

// The rows of the budget of one class around node row j: C the concentrations of the step's
// start (rows of Array4 from i = 1), N the next row, S the one before; the other rows of the
// node arrays indexed by i.
struct RowBudget {
    const double *c, *cN, *cS, *qsu, *beta, *expb;
    const double *h, *hN, *hS, *ux, *vy, *vyS, *dfe, *dfn, *dfnS, *xown, *xcrs, *xjf;
    const double *eown, *eownS, *ecrs, *ecrsS, *ejf, *ejfS, *t, *tS, *uc, *ucS, *vc, *vcS, *rn;
    double *capr, *qsx, *qsy;
    double w0, dt;
};

// One explicit step of the depth-integrated budget of one class at the interior nodes i0 .. i1
// of a row, and its fluxes; the faces' own products of the metrics are xi.xi on the faces
// along i and eta.eta on those along j, their cross products xi.eta. A dry node keeps what
// the node loop gave it.
VEKS_ROW_KERNEL void BudgetRow(const RowBudget a, int i0, int i1)
{
    const double DT = a.dt;
#pragma omp simd
    for (int i = i0; i <= i1; ++i) {
        const int n = i - 1;  // the index of node i in a row of Array4
        const double c0 = a.c[n];
        const double cNE = 0.25 * (c0 + a.c[n + 1] + a.cN[n] + a.cN[n + 1]);
        const double cSE = 0.25 * (c0 + a.c[n + 1] + a.cS[n] + a.cS[n + 1]);
        const double cNW = 0.25 * (c0 + a.c[n - 1] + a.cN[n] + a.cN[n - 1]);
        const double cSW = 0.25 * (c0 + a.c[n - 1] + a.cS[n] + a.cS[n - 1]);
        const double fE =
            a.dfe[i] * ((a.c[n + 1] - c0) * a.xown[i] + (cNE - cSE) * a.xcrs[i]) / a.xjf[i];
        const double fW = a.dfe[i - 1]
                          * ((c0 - a.c[n - 1]) * a.xown[i - 1] + (cNW - cSW) * a.xcrs[i - 1])
                          / a.xjf[i - 1];
        const double fN =
            a.dfn[i] * ((a.cN[n] - c0) * a.eown[i] + (cNE - cNW) * a.ecrs[i]) / a.ejf[i];
        const double fS =
            a.dfnS[i] * ((c0 - a.cS[n]) * a.eownS[i] + (cSE - cSW) * a.ecrsS[i]) / a.ejfS[i];
        const double h = a.h[i];
        const double aE = 0.5 * (h + a.h[i + 1]) * a.ux[i] * (0.5 * (c0 + a.c[n + 1])) / a.xjf[i];
        const double aW =
            0.5 * (h + a.h[i - 1]) * a.ux[i - 1] * (0.5 * (c0 + a.c[n - 1])) / a.xjf[i - 1];
        const double aN = 0.5 * (h + a.hN[i]) * a.vy[i] * (0.5 * (c0 + a.cN[n])) / a.ejf[i];
        const double aS = 0.5 * (h + a.hS[i]) * a.vyS[i] * (0.5 * (c0 + a.cS[n])) / a.ejfS[i];
        const double J = 0.25 * (a.tS[i - 1] + a.tS[i] + a.t[i - 1] + a.t[i]);
        const double R = h * c0 - J * DT * ((aE - aW) + (aN - aS))
                         + J * DT * ((fE - fW) + (fN - fS))
                         + DT * (a.qsu[n] - Deposition(a.w0, a.beta[n], c0, a.expb[n]));
        const double c = std::max(R, 0.0) / h;
        const double u = 0.25 * (a.uc[i] + a.uc[i - 1] + a.ucS[i] + a.ucS[i - 1]);
        const double v = 0.25 * (a.vc[i] + a.vc[i - 1] + a.vcS[i] + a.vcS[i - 1]);
        const bool dry = a.rn[i] > 10.0;
        a.capr[n] = dry ? a.capr[n] : c;
        a.qsx[n] = dry ? a.qsx[n] : u * c * h;
        a.qsy[n] = dry ? a.qsy[n] : v * c * h;
    }
}

// The node means of the depth-averaged velocity.
struct NodeVelocity {
    double u, v;
};

NodeVelocity NodeMeanVelocity(const MixRun& r, int i, int j)
{
    const MixArrays& a = r.a;
    const int im = std::max(i - 1, 1);
    const int ic = std::min(i, r.NX - 1);
    const int jm = std::max(j - 1, 1);
    const int jc = std::min(j, r.NY - 1);
    auto mean = [&](const Array2& f) {
        return 0.25 * (f(ic, jc) + f(im, jc) + f(ic, jm) + f(im, jm));
    };
    return {mean(a.UCFL), mean(a.VCFL)};
}

void SetFluxes(MixRun& r, int i, int j, int k)
{
    MixArrays& a = r.a;
    const NodeVelocity n = NodeMeanVelocity(r, i, j);
    a.QSX(i, j, k) = n.u * a.CAPR(i, j, k) * a.H(i, j);
    a.QSY(i, j, k) = n.v * a.CAPR(i, j, k) * a.H(i, j);
}

// Divides the concentrations, pick-up and fluxes of a node whose total exceeds 1.
void LimitNode(MixRun& r, int i, int j)
{
    MixArrays& a = r.a;
    double sum = 0.0;
    for (int k = 1; k <= r.NK; ++k)
        sum += a.CAPR(i, j, k);
    if (sum <= 1.0)
        return;
    for (int k = 1; k <= r.NK; ++k)
        for (Array4* f : {&a.CAPR, &a.QSU, &a.QSX, &a.QSY})
            (*f)(i, j, k) /= sum;
}

void CopyConcentration(MixRun& r, int ti, int tj, int fi, int fj)
{
    MixArrays& a = r.a;
    for (int k = 1; k <= r.NK; ++k)
        for (Array4* f : {&a.CAPR, &a.QSX, &a.QSY})
            (*f)(ti, tj, k) = (*f)(fi, fj, k);
}

void KeepConcentrations(MixRun& r)
{
    r.a.CA = r.a.CAPR;
}

void LimitRow(MixRun& r, int j)
{
    for (int i = r.c.IBEG; i <= r.NX; ++i)
        LimitNode(r, i, j);
}

// The limit of node row j (2 .. NY - 1) and its last node from the one before; with row 2 and
// row NY - 1 the bank rows beside them, limited first and then taking the row's values.
void FinishSuspendedRow(MixRun& r, int j)
{
    const int NX = r.NX;
    const int NY = r.NY;
    if (j == 2)
        LimitRow(r, 1);
    if (j == NY - 1)
        LimitRow(r, NY);
    LimitRow(r, j);
    CopyConcentration(r, NX, j, NX - 1, j);
    if (j == 2) {
        for (int i = 1; i <= NX; ++i)
            CopyConcentration(r, i, 1, i, 2);
    }
    if (j == NY - 1) {
        for (int i = 1; i <= NX; ++i)
            CopyConcentration(r, i, NY, i, NY - 1);
    }
}

}  // namespace

double SettlingVelocityOf(const MixRun& r, double d)
{
    return engines::SettlingVelocity(d, 1.0 + r.c.SG1, r.c.GRAV, kRubeyA);
}

double PickUpRate(const MixRun& r, const ClassShear& shear, double w0, double d)
{
    if (!shear.moving)
        return 0.0;
    const double s = r.c.SG1 + 1.0;
    const double root = std::sqrt(r.c.SG1 * r.c.GRAV * d);
    double E = 0.0;
    if (r.p.IPICK == 2) {
        const double t = std::sqrt(shear.tau);
        E = kItakura * (kItakuraB / s * (kItakuraC * t - kItakuraD / t) - w0 / root) * root;
    } else {
        const double f = std::exp(-w0 / shear.us);
        E = kLane * 1.0e-3 * std::pow(shear.us / (2.0 * w0) * f, kLaneExp) / s * w0;
    }
    return std::max(E * shear.supply, 0.0);
}

double LimitedBeta(double w0, double cdiffUs)
{
    const double beta = w0 / cdiffUs;
    if (beta <= kBetaLow)
        return beta;
    if (beta < kBetaHigh)
        return 1.0;
    return std::min(beta, kBetaMax);
}

void SettlingVelocities(MixRun& r)
{
    for (int k = 1; k <= r.NK; ++k)
        r.a.W0[k] = SettlingVelocityOf(r, r.a.DI[k]);
}

void FaceDiffusions(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
#pragma omp for schedule(static) nowait
    for (int j = 1; j <= NY - 1; ++j) {
        for (int i = 1; i <= NX - 1; ++i) {
            if (j >= 2) {
                const double h = 0.25 * (a.RDY(i + 1, j) + a.RDY(i, j) + a.RDY(i + 1, j - 1)
                                         + a.RDY(i, j - 1));
                a.DFE(i, j) = FaceDiffusion(r, i, j, i + 1, j, i, j, i, j - 1, h);
            }
            if (i >= 2)
                a.DFN(i, j) = FaceDiffusion(r, i, j, i, j + 1, i, j, i - 1, j, a.RDY(i, j));
        }
    }
}

void SuspendedOfClass(MixRun& r, int i, int j, int k, const ClassShear& shear)
{
    MixArrays& a = r.a;
    const double d = a.DI[k];
    const double w0 = a.W0[k];
    const double E = PickUpRate(r, shear, w0, d);
    a.QSU(i, j, k) = E;
    const double beta = LimitedBeta(w0, r.c.CDIFF * shear.us);
    const double expBeta = std::exp(-beta);
    a.BETA(i, j, k) = beta;
    a.EXPB(i, j, k) = expBeta;
    // The interior nodes take their budget in TransportedConcentrationsOfRow.
    if (i <= r.c.IBEG + 1) {
        a.CAPR(i, j, k) = EquilibriumConcentration(E, w0, beta, expBeta);
        SetFluxes(r, i, j, k);
    }
}

void TransportedConcentrationsOfRow(MixRun& r, int j)
{
    MixArrays& a = r.a;
    const int first = r.c.IBEG + 2;
    for (int k = 1; k <= r.NK; ++k) {
        const RowBudget w{&a.CA(1, j, k),    &a.CA(1, j + 1, k), &a.CA(1, j - 1, k),
                          &a.QSU(1, j, k),   &a.BETA(1, j, k),   &a.EXPB(1, j, k),
                          a.H.row(j),        a.H.row(j + 1),     a.H.row(j - 1),
                          a.UX.row(j),       a.VY.row(j),        a.VY.row(j - 1),
                          a.DFE.row(j),      a.DFN.row(j),       a.DFN.row(j - 1),
                          a.XIF.own().row(j), a.XIF.cross().row(j), a.XIF.jf().row(j),
                          a.ETF.own().row(j), a.ETF.own().row(j - 1), a.ETF.cross().row(j),
                          a.ETF.cross().row(j - 1), a.ETF.jf().row(j), a.ETF.jf().row(j - 1),
                          a.TRAFL.row(j),    a.TRAFL.row(j - 1), a.UCFL.row(j),
                          a.UCFL.row(j - 1), a.VCFL.row(j),      a.VCFL.row(j - 1),
                          a.RN.row(j),       &a.CAPR(1, j, k),   &a.QSX(1, j, k),
                          &a.QSY(1, j, k),   a.W0[k],            r.p.DT};
        BudgetRow(w, first, r.NX - 1);
    }
}

void FinishSuspended(MixRun& r)
{
    MixArrays& a = r.a;
    // Every node is its own; the edges take the nodes beside them once those are limited.
#pragma omp for schedule(static)
    for (int j = 2; j <= r.NY - 1; ++j)
        FinishSuspendedRow(r, j);
    const std::size_t n = a.CA.values().size();
#pragma omp for schedule(static) nowait
    for (std::size_t k = 0; k < n; ++k)
        a.CA.values()[k] = a.CAPR.values()[k];
}

void EquilibriumSuspended(MixRun& r)
{
    MixArrays& a = r.a;
    for (int i = 1; i <= r.NX; ++i) {
        for (int j = 1; j <= r.NY; ++j) {
            const bool dry = a.RN(i, j) > 10.0;
            const NodeVelocity n = NodeMeanVelocity(r, i, j);
            const double hr = 0.5 * (a.RDY(std::min(i, r.NX - 1), std::min(j, r.NY - 1))
                                     + a.RDY(std::min(i, r.NX - 1), std::max(j - 1, 1)));
            const double us = US_AVE(n.u, n.v, hr, a.CMN(i, j));
            const double fe = ExchangeFactor(r, i, j);
            for (int k = 1; k <= r.NK; ++k) {
                a.CAPR(i, j, k) = 0.0;
                a.QSU(i, j, k) = 0.0;
                if (!dry) {
                    const double d = a.DI[k];
                    const double w0 = SettlingVelocityOf(r, d);
                    const ClassShear shear{us, us * us / (r.c.SG1 * r.c.GRAV * d),
                                           a.FM(i, j, k) * fe, true};
                    a.QSU(i, j, k) = PickUpRate(r, shear, w0, d);
                    const double beta = LimitedBeta(w0, r.c.CDIFF * us);
                    a.CAPR(i, j, k) =
                        EquilibriumConcentration(a.QSU(i, j, k), w0, beta, std::exp(-beta));
                }
                SetFluxes(r, i, j, k);
            }
            LimitNode(r, i, j);
        }
    }
    KeepConcentrations(r);
}

}  // namespace veks::mixsolve
