#include "MixMomentum.h"

#include "MixFlow.h"
#include "EngineThreads.h"
#include "MixGrid.h"
#include "MixState.h"
#include "MixTrace.h"
#include "Rounding.h"
#include "TeamRegion.h"
#include "VectorRows.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace veks::mixsolve {

using engines::F32;

namespace {

const double kClosed = F32(1.0e-11f);
const double kTwoThirds = F32(2.0f / 3.0f);
const double kFiveThirds = F32(5.0f / 3.0f);
const double kTvdWeight = F32(0.05f);

// Direction of the grid's first index at cell point (i, j): x_xi is proportional to eta_y and
// y_xi to -eta_x.
struct GridFrame {
    double c = 1.0;
    double s = 0.0;
    GridFrame(const MixArrays& a, int i, int j) : c(a.FRAMEC(i, j)), s(a.FRAMES(i, j)) {}
    double along(double u, double v) const { return c * u + s * v; }
    double across(double u, double v) const { return -s * u + c * v; }
};

// The rows of CellStressesOfRow around a row j of cell points: N the next row (at most
// NY - 1), S the one before (at least 1); H the depths of node rows j and j + 1.
struct RowStress {
    const double *h, *hN, *uc, *ucN, *ucS, *vc, *vcN, *vcS, *frc, *fc, *fs;
    double *ruu, *rvv, *ruv;
    double cdiff;
    int nx;
};

// Where a row of cell points lies: the first (along the right bank), an inner one, the last.
enum RowKind { kFirstRow, kInnerRow, kLastRow };

// The stresses of cell point i of a row; Ends for the first and last point, whose neighbours
// along the row are clamped to it. The stresses are formed from the velocity components along
// and across the grid's first index and turned back to x and y, so that a grid laid in any
// direction carries the same flow. The bank stress opposes the velocity along the bank.
template <RowKind Kind, bool Ends>
[[gnu::always_inline]] inline void StressPoint(const RowStress& a, int i)
{
    const double kFactor = F32(2.07f);
    const int last = a.nx - 1;
    const int im = Ends ? std::max(i - 1, 1) : i - 1;
    const int ip = Ends ? std::min(i + 1, last) : i + 1;
    const double hc = 0.25 * (a.h[i] + a.h[ip] + a.hN[i] + a.hN[ip]);
    const double us = Speed(a.uc[i], a.vc[i]) * a.frc[i];
    const double nut = a.cdiff * hc * us;
    const double k = kFactor * us * us;
    const double c = a.fc[i];
    const double s = a.fs[i];
    auto u = [&](const double* uc, const double* vc, int ci) { return c * uc[ci] + s * vc[ci]; };
    auto v = [&](const double* uc, const double* vc, int ci) { return -s * uc[ci] + c * vc[ci]; };
    const double uc = u(a.uc, a.vc, i);
    const double vc = v(a.uc, a.vc, i);
    double ruu = 0.0;
    double rvv = 0.0;
    double ruv = 0.0;
    if constexpr (Kind == kFirstRow) {
        rvv = (2.0 * nut * 0.5 * (vc + v(a.ucN, a.vcN, i)) - kTwoThirds * k) * hc;
        ruv = std::copysign(us * us, uc) * hc;
    } else if constexpr (Kind == kLastRow) {
        rvv = (-2.0 * nut * 0.5 * (vc + v(a.ucS, a.vcS, i)) - kTwoThirds * k) * hc;
        ruv = -std::copysign(us * us, uc) * hc;
    } else {
        const double ue = 0.5 * (uc + u(a.uc, a.vc, ip));
        const double uw = 0.5 * (uc + u(a.uc, a.vc, im));
        const double un = 0.5 * (uc + u(a.ucN, a.vcN, i));
        const double uss = 0.5 * (uc + u(a.ucS, a.vcS, i));
        const double ve = 0.5 * (vc + v(a.uc, a.vc, ip));
        const double vw = 0.5 * (vc + v(a.uc, a.vc, im));
        const double vn = 0.5 * (vc + v(a.ucN, a.vcN, i));
        const double vs = 0.5 * (vc + v(a.ucS, a.vcS, i));
        ruu = (2.0 * nut * (ue - uw) - kTwoThirds * k) * hc;
        rvv = (2.0 * nut * (vn - vs) - kTwoThirds * k) * hc;
        ruv = nut * ((un - uss) + (ve - vw)) * hc;
    }
    const double cc = c * c;
    const double ss = s * s;
    const double cs = c * s;
    a.ruu[i] = cc * ruu - 2.0 * cs * ruv + ss * rvv;
    a.rvv[i] = ss * ruu + 2.0 * cs * ruv + cc * rvv;
    a.ruv[i] = cs * (ruu - rvv) + (cc - ss) * ruv;
}

template <RowKind Kind>
VEKS_ROW_KERNEL void StressRow(const RowStress a, int i0, int i1)
{
#pragma omp simd
    for (int i = i0; i <= i1; ++i)
        StressPoint<Kind, false>(a, i);
}

// Every cell point of a row: the inner ones in the row kernel, the two ends on their own.
template <RowKind Kind>
void StressesOfRow(const RowStress& a)
{
    const int last = a.nx - 1;
    StressPoint<Kind, true>(a, 1);
    StressRow<Kind>(a, 2, last - 1);
    if (last > 1)
        StressPoint<Kind, true>(a, last);
}

// The node means k0 .. k1 of a row of a cell array: the four cells around node k, those of
// row c and of the row s before it.
VEKS_ROW_KERNEL void NodeMeanRow(const double* c, const double* s, double* node, int k0, int k1)
{
#pragma omp simd
    for (int k = k0; k <= k1; ++k)
        node[k] = 0.25 * (c[k] + c[k - 1] + s[k] + s[k - 1]);
}

// The stresses of the cell points of row j (1 .. NY - 1).
void CellStressesOfRow(MixRun& r, int j)
{
    MixArrays& a = r.a;
    const int NY = r.NY;
    auto row = [j](Array2& f, int dj) { return &f(0, j + dj); };
    const int dn = j < NY - 1 ? 1 : 0;
    const int ds = j > 1 ? -1 : 0;
    const RowStress w{row(a.H, 0),      row(a.H, 1),      row(a.UCFL, 0),   row(a.UCFL, dn),
                      row(a.UCFL, ds),  row(a.VCFL, 0),   row(a.VCFL, dn),  row(a.VCFL, ds),
                      row(a.FRC, 0),    row(a.FRAMEC, 0), row(a.FRAMES, 0), row(a.RUUHFL, 0),
                      row(a.RVVHFL, 0), row(a.RUVHFL, 0), r.c.CDIFF,        r.NX};
    if (j == 1)
        StressesOfRow<kFirstRow>(w);
    else if (j == NY - 1)
        StressesOfRow<kLastRow>(w);
    else
        StressesOfRow<kInnerRow>(w);
}

// The node means of the stresses of node row l (2 .. NY - 1).
void NodeStressesOfRow(MixRun& r, int l)
{
    MixArrays& a = r.a;
    for (auto [node, cell] : {std::pair{&a.RUUN, &a.RUUHFL}, std::pair{&a.RVVN, &a.RVVHFL},
                              std::pair{&a.RUVN, &a.RUVHFL}})
        NodeMeanRow(&(*cell)(0, l), &(*cell)(0, l - 1), &(*node)(0, l), 2, r.NX - 1);
}

// The largest speeds along (cu) and across (cv) the grid's first index plus sqrt(g h) of the
// interior cells of row j (2 .. NY - 2), taken into cu and cv. The largest of all rows is the
// same whatever rows a thread takes and in whatever order.
void WaveSpeedsOfRow(const MixRun& r, int j, double& cu, double& cv)
{
    const MixArrays& a = r.a;
    for (int i = 2; i <= r.NX - 2; ++i) {
        const double h = 0.25 * (a.H(i, j) + a.H(i + 1, j) + a.H(i, j + 1) + a.H(i + 1, j + 1));
        const double c = std::sqrt(r.c.GRAV * h);
        const GridFrame f(a, i, j);
        cu = std::max(cu, std::fabs(f.along(a.UCFL(i, j), a.VCFL(i, j))) + c);
        cv = std::max(cv, std::fabs(f.across(a.UCFL(i, j), a.VCFL(i, j))) + c);
    }
}

// Drag of the force of size f along the cell velocity (u, v), projected on (mx, my). Both
// sides of the selects of a row kernel are computed; a side that does not apply is dropped.
double Along(double mx, double my, double f, double u, double v, double speed)
{
    const double along = mx * f * u / speed + my * f * v / speed;
    return f == 0.0 ? 0.0 : along;
}

// Conserved first-index momentum h u / J of face (k + 1/2, l); the depth of node k2 and the
// Jacobian of cell point (k, lm) complete the face.
double QU(const MixArrays& a, int k, int k2, int l, int lm)
{
    return 0.5 * (a.H(k, l) + a.H(k2, l)) * a.UX(k, l) / (0.5 * (a.TRAFL(k, l) + a.TRAFL(k, lm)));
}

// Conserved second-index momentum h v / J of face (k, l + 1/2).
double QV(const MixArrays& a, int k, int km, int l, int l2)
{
    return 0.5 * (a.H(k, l) + a.H(k, l2)) * a.VY(k, l) / (0.5 * (a.TRAFL(k, l) + a.TRAFL(km, l)));
}

// The face momenta of row l (1 .. NY - 1) of both kinds. QU of every face, with the last
// face's depth its own and the first row's Jacobian from its own cell point, as the limited
// advection takes them; QV of every face, the first column's Jacobian from its own cell point.
// With the last row, in row NY what stage 2 takes beyond the last rows: for QU the momentum of
// the bank nodes over the last row's Jacobians, for QV the momenta of the last row of faces
// with the depth of their own nodes only.
void FaceMomentaOfRow(MixRun& r, int l)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    for (int k = 1; k <= NX - 1; ++k)
        a.QUF(k, l) = QU(a, k, std::min(k + 1, NX - 1), l, std::max(l - 1, 1));
    for (int k = 1; k <= NX - 1; ++k)
        a.QVF(k, l) = QV(a, k, std::max(k - 1, 1), l, l + 1);
    if (l == NY - 1) {
        for (int k = 1; k <= NX - 1; ++k)
            a.QUF(k, NY) = 0.5 * (a.H(k, NY) + a.H(k + 1, NY)) * a.UX(k, NY)
                           / (0.5 * (a.TRAFL(k, l) + a.TRAFL(k, l)));
        for (int k = 2; k <= NX - 1; ++k)
            a.QVF(k, NY) = 0.5 * (a.H(k, l) + a.H(k, l)) * a.VY(k, l)
                           / (0.5 * (a.TRAFL(k, l) + a.TRAFL(k - 1, l)));
    }
}

// Five face momenta in a row, from two before the face to two after it.
struct Five {
    double v0, v1, v2, v3, v4;
};

// Correction of the first-index difference with the limiters zeroed near the ends.
[[gnu::always_inline]] inline double LimitedAlong(const Five q, double nu, bool noUpper,
                                                  bool noLower)
{
    const double dp = q.v3 - q.v2;
    const double dm = q.v2 - q.v1;
    const double p1 = FLIMIT(q.v1, q.v2, q.v2, q.v3);
    const double p2 = FLIMIT(q.v2, q.v3, q.v1, q.v2);
    const double l3 = FLIMIT(q.v3, q.v4, q.v2, q.v3);
    const double l4 = FLIMIT(q.v0, q.v1, q.v1, q.v2);
    const double p3 = noUpper ? 0.0 : l3;
    const double p4 = noLower ? 0.0 : l4;
    const double an = std::fabs(nu);
    const double cp = (1.0 - an) * (nu + an) / 4.0;
    const double cm = (1.0 - an) * (an - nu) / 4.0;
    return ((1.0 - p3) * cm + (1.0 - p1) * cp) * dp - ((1.0 - p2) * cm + (1.0 - p4) * cp) * dm;
}

[[gnu::always_inline]] inline double LimitedAcross(const Five q, double nu)
{
    const double dp = q.v3 - q.v2;
    const double dm = q.v2 - q.v1;
    const double p1 = FLIMIT(q.v1, q.v2, q.v2, q.v3);
    const double p2 = FLIMIT(q.v2, q.v3, q.v1, q.v2);
    const double p3 = FLIMIT(q.v3, q.v4, q.v2, q.v3);
    const double p4 = FLIMIT(q.v0, q.v1, q.v1, q.v2);
    const double an = std::fabs(nu);
    const double low = an * (1.0 - an);
    const double c = an <= 0.5 ? low : 0.25;
    return ((1.0 - p1) * c + (1.0 - p3) * c) * dp - ((1.0 - p2) * c + (1.0 - p4) * c) * dm;
}

// Differences of the cell stresses along the face's own index (between the means around its
// two nodes) and across it (between the two cells beside it).
struct StressDifferences {
    double uu, vv, uv, uuCross, vvCross, uvCross;
};

// Pressure, turbulent stresses, bed shear tau and vegetation drag of a face's momentum.
double FaceForces(const FaceCoefficients& f, double hf, double g, double dz, double dzCross,
                  const StressDifferences& d, double tau, double drag)
{
    const double p = -hf * g * (dz * f.own / f.jf + dzCross * f.cross / f.jf);
    const double s = f.sUU * d.uu + f.sVV * d.vv + f.sUV * d.uv + f.sUUx * d.uuCross
                     + f.sVVx * d.vvCross + f.sUVx * d.uvCross - tau / f.jf - drag / f.jf;
    return p + s;
}

// Size of the vegetation drag over the height of the plants under water; coefficient is
// 0.5 CDVEG VEGFAC.
double DragSize(double coefficient, double plantHeight, double hf, double speed, double density)
{
    return coefficient * std::min(plantHeight, hf) * speed * speed * density;
}

// The metric term: the change of the face's own metric coefficients (x part dx..., y part
// dy...) across the face and between its nodes, carried by the cell velocity (uc, vc).
double MetricTerm(const FaceCoefficients& f, double hf, double uc, double vc,
                  double crossVelocity, double ownVelocity)
{
    return hf * uc / f.jf * (f.dxAcross * crossVelocity + f.dxNodes * ownVelocity)
           + hf * vc / f.jf * (f.dyAcross * crossVelocity + f.dyNodes * ownVelocity);
}

// The conserved momentum q advanced by the advection flux, the metric term m and the forces:
// a full step in stage 1, the mean with the step's start value old in stage 2.
double Advance(bool second, double q, double old, double flux, double m, double forces,
               double dt)
{
    if (!second)
        return q - dt * (flux - m) + dt * forces;
    return 0.5 * (old + q) - 0.5 * dt * (flux - m) + 0.5 * dt * forces;
}

// The bed shear is explicit and comes from the cell velocities around the face; in a thin
// film beside deep flow it outweighs the face's own momentum and would reverse the film and
// drive it on. The step's change from base is therefore damped by the implicit part of the
// friction, us^2 / (speed h) per second; a steady state keeps its balance.
double DampedByFriction(bool second, double base, double qNew, double dt, double us,
                        double speed, double hf)
{
    const double weight = (second ? 0.5 : 1.0) * dt * us * us / (speed * hf);
    const double damped = base + (qNew - base) / (1.0 + weight);
    return speed <= 0.0 ? qNew : damped;
}

// The rows of a row of first-index faces (i + 1/2, j) and of those around it: S the row
// before (j - 1), SS the one before that (at least 1), N the next (at most NY - 1; the face
// momenta of row j + 1, which FaceMomentaOfRow sets for the last row too); q the rows
// j - 2 .. j + 2 of the face momenta, each within 1 .. NY - 1, for the limiter.
struct RowUX {
    FaceRow f;
    const double *rn, *h, *z, *zN, *zS, *uc, *ucS, *vc, *vcS, *ub, *ubS, *vb, *vbS;
    const double *vy, *vyS, *vySS, *vyN, *ux, *fru, *quf, *qufS, *qufN, *q[5];
    const double *ruun, *rvvn, *ruvn, *ruu, *ruuS, *rvv, *rvvS, *ruv, *ruvS, *vegeh, *vege;
    const double *hpr, *hpr1;
    double* uxpr;
    double g, dt, drag;        // drag: 0.5 CDVEG VEGFAC
    double nuAlong, nuAcross;  // the wave speeds times DT
    int nx;
};

// First-index faces i0 .. i1 of a row, stage 2 when Second, with the limited advection
// when Tvd. Branch-free, so that it vectorises: a dry face computes its value too and takes
// the closed one.
template <bool Second, bool Tvd>
VEKS_ROW_KERNEL void FaceRowUX(const RowUX a, int i0, int i1)
{
    const double dt = a.dt;
#pragma omp simd
    for (int i = i0; i <= i1; ++i) {
        const FaceCoefficients fm = a.f[i];
        const double jf = fm.jf;
        const double hf = 0.5 * (a.h[i] + a.h[i + 1]);
        const double zn = 0.25 * (a.z[i] + a.z[i + 1] + a.zN[i] + a.zN[i + 1]);
        const double zs = 0.25 * (a.z[i] + a.z[i + 1] + a.zS[i] + a.zS[i + 1]);
        const double uc = 0.5 * (a.uc[i] + a.ucS[i]);
        const double vc = 0.5 * (a.vc[i] + a.vcS[i]);
        const double vcs = std::sqrt(uc * uc + vc * vc);
        const double ub = 0.5 * (a.ub[i] + a.ubS[i]);
        const double vb = 0.5 * (a.vb[i] + a.vbS[i]);
        const double vbs = std::sqrt(ub * ub + vb * vb);
        const double vbar = 0.25 * (a.vy[i] + a.vy[i + 1] + a.vyS[i] + a.vyS[i + 1]);
        const double us = vcs * a.fru[i];
        const double q = a.quf[i];

        const StressDifferences sd{a.ruun[i + 1] - a.ruun[i], a.rvvn[i + 1] - a.rvvn[i],
                                   a.ruvn[i + 1] - a.ruvn[i], a.ruu[i] - a.ruuS[i],
                                   a.rvv[i] - a.rvvS[i],      a.ruv[i] - a.ruvS[i]};
        const double drag = DragSize(a.drag, 0.5 * (a.vegeh[i] + a.vegeh[i + 1]), hf, vcs,
                                     0.5 * (a.vege[i] + a.vege[i + 1]));
        const double forces =
            FaceForces(fm, hf, a.g, a.z[i + 1] - a.z[i], zn - zs, sd,
                       Along(fm.mx, fm.my, std::fabs(us) * us, ub, vb, vbs),
                       Along(fm.mx, fm.my, drag, uc, vc, vcs));
        const double m = MetricTerm(fm, hf, uc, vc, vbar, a.ux[i]);

        double qNew = 0.0;
        double base = q;
        if constexpr (!Second) {
            const double adv = a.ux[i] * q - a.ux[i - 1] * a.quf[i - 1];
            const double vbm = 0.25 * (a.vyS[i] + a.vyS[i + 1] + a.vySS[i] + a.vySS[i + 1]);
            const double cross = vbar * q - vbm * a.qufS[i];
            qNew = Advance(false, q, 0.0, adv + cross, m, forces, dt);
        } else {
            const double adv = a.ux[i + 1] * a.quf[i + 1] - a.ux[i] * q;
            const double vbp = 0.25 * (a.vy[i] + a.vy[i + 1] + a.vyN[i] + a.vyN[i + 1]);
            const double cross = vbp * a.qufN[i] - vbar * q;
            const double old = 0.5 * (a.hpr1[i] + a.hpr1[i + 1]) * a.uxpr[i] / jf;
            qNew = Advance(true, q, old, adv + cross, m, forces, dt);
            if constexpr (Tvd) {
                // The ends of the row take no limiter beyond the faces they have.
                const Five along{a.quf[i - 2], a.quf[i - 1], q, a.quf[i + 1], a.quf[i + 2]};
                const double da = LimitedAlong(along, a.nuAlong / fm.nodes, i > a.nx - 4, i < 3);
                const Five across{a.q[0][i], a.q[1][i], a.q[2][i], a.q[3][i], a.q[4][i]};
                qNew += kTvdWeight * (da + LimitedAcross(across, a.nuAcross / fm.points));
            }
            base = 0.5 * (old + q);
        }
        qNew = DampedByFriction(Second, base, qNew, dt, us, vcs, hf);
        const double u = qNew * jf / (0.5 * (a.hpr[i] + a.hpr[i + 1]));
        a.uxpr[i] = 0.5 * (a.rn[i] + a.rn[i + 1]) >= 10.0 ? kClosed : u;
    }
}

RowUX RowOfUX(MixRun& r, int j)
{
    MixArrays& a = r.a;
    const int NY = r.NY;
    const int jm = j - 1;
    const int jmm = j <= 2 ? 1 : j - 2;
    const int jp = j == NY - 1 ? NY - 1 : j + 1;
    auto row = [](Array2& f, int l) { return &f(0, l); };
    RowUX w{};
    w.f = a.XIF.row(j);
    w.rn = row(a.RN, j);
    w.h = row(a.H, j);
    w.z = row(a.Z, j);
    w.zN = row(a.Z, jp);
    w.zS = row(a.Z, jm);
    w.uc = row(a.UCFL, j);
    w.ucS = row(a.UCFL, jm);
    w.vc = row(a.VCFL, j);
    w.vcS = row(a.VCFL, jm);
    w.ub = row(a.UBEDCFL, j);
    w.ubS = row(a.UBEDCFL, jm);
    w.vb = row(a.VBEDCFL, j);
    w.vbS = row(a.VBEDCFL, jm);
    w.vy = row(a.VY, j);
    w.vyS = row(a.VY, jm);
    w.vySS = row(a.VY, jmm);
    w.vyN = row(a.VY, jp);
    w.ux = row(a.UX, j);
    w.fru = row(a.FRU, j);
    w.quf = row(a.QUF, j);
    w.qufS = row(a.QUF, jm);
    w.qufN = row(a.QUF, j + 1);
    for (int m = 0; m < 5; ++m)
        w.q[m] = row(a.QUF, std::clamp(j - 2 + m, 1, NY - 1));
    w.ruun = row(a.RUUN, j);
    w.rvvn = row(a.RVVN, j);
    w.ruvn = row(a.RUVN, j);
    w.ruu = row(a.RUUHFL, j);
    w.ruuS = row(a.RUUHFL, jm);
    w.rvv = row(a.RVVHFL, j);
    w.rvvS = row(a.RVVHFL, jm);
    w.ruv = row(a.RUVHFL, j);
    w.ruvS = row(a.RUVHFL, jm);
    w.vegeh = row(a.VEGEH, j);
    w.vege = row(a.VEGE, j);
    w.hpr = row(a.HPR, j);
    w.hpr1 = row(a.HPR1, j);
    w.uxpr = &a.UXPR(0, j);
    w.g = r.c.GRAV;
    w.dt = r.p.DT;
    w.drag = 0.5 * r.c.CDVEG * r.VEGFAC;
    w.nuAlong = r.cuUX * r.p.DT;
    w.nuAcross = r.cvUX * r.p.DT;
    w.nx = r.NX;
    return w;
}

// The rows of a row of second-index faces (i, j + 1/2) and of those around it: N the next row
// (j + 1), NN the one after (at most NY - 1), S the row before; qN the face momenta beyond
// (row j + 1, or for the last row the momenta of the bank nodes that FaceMomentaOfRow keeps in
// row NY); q the rows j - 2 .. j + 2 of the face momenta, each within 1 .. NY - 1.
struct RowVY {
    FaceRow f;
    const double *rn, *rnN, *h, *hN, *z, *zN, *uc, *vc, *ub, *vb, *ux, *uxN, *vy, *vyN, *vyS;
    const double *frv, *qvf, *qvfS, *qN, *q[5], *trafl;
    const double *ruun, *ruunN, *rvvn, *rvvnN, *ruvn, *ruvnN, *ruu, *rvv, *ruv;
    const double *vegeh, *vegehN, *vege, *vegeN, *hpr, *hprN, *hpr1, *hpr1N;
    double* vypr;
    double g, dt, drag;        // drag: 0.5 CDVEG VEGFAC
    double nuAlong, nuAcross;  // the wave speeds times DT
    int nx;
};

// Index k within first .. last at the ends of a row; an inner face needs no bound.
template <bool Ends>
[[gnu::always_inline]] inline int Within(int k, int first, int last)
{
    if constexpr (Ends)
        return std::clamp(k, first, last);
    return k;
}

// Second-index face i of a row, stage 2 when Second, with the limited advection when Tvd;
// Ends for the faces whose neighbours reach the ends of the row (i = 2, NX - 2, NX - 1),
// which take the nearest face within the row. Branch-free but at the ends, so that the inner
// faces vectorise: a dry face computes its value too and takes the closed one.
template <bool Second, bool Tvd, bool Ends>
[[gnu::always_inline]] inline void FaceVY(const RowVY& a, int i)
{
    const double dt = a.dt;
    const int last = a.nx - 1;
    const int im = i - 1;
    const int imm = Within<Ends>(i - 2, 1, last);
    const int ip = Within<Ends>(i + 1, 1, last);
    const FaceCoefficients fm = a.f[i];
    const double jf = fm.jf;
    const double hf = 0.5 * (a.h[i] + a.hN[i]);
    const double ze = 0.25 * (a.z[i] + a.zN[i] + a.z[ip] + a.zN[ip]);
    const double zw = 0.25 * (a.z[i] + a.zN[i] + a.z[im] + a.zN[im]);
    const double uc = 0.5 * (a.uc[i] + a.uc[im]);
    const double vc = 0.5 * (a.vc[i] + a.vc[im]);
    const double vcs = std::sqrt(uc * uc + vc * vc);
    const double ub = 0.5 * (a.ub[i] + a.ub[im]);
    const double vb = 0.5 * (a.vb[i] + a.vb[im]);
    const double vbs = std::sqrt(ub * ub + vb * vb);
    const double ubar = 0.25 * (a.ux[i] + a.uxN[i] + a.ux[im] + a.uxN[im]);
    const double us = vcs * a.frv[i];
    const double q = a.qvf[i];

    const StressDifferences sd{a.ruunN[i] - a.ruun[i], a.rvvnN[i] - a.rvvn[i],
                               a.ruvnN[i] - a.ruvn[i], a.ruu[i] - a.ruu[im],
                               a.rvv[i] - a.rvv[im],   a.ruv[i] - a.ruv[im]};
    const double drag = DragSize(a.drag, 0.5 * (a.vegeh[i] + a.vegehN[i]), hf, vcs,
                                 0.5 * (a.vege[i] + a.vegeN[i]));
    const double forces = FaceForces(fm, hf, a.g, a.zN[i] - a.z[i], ze - zw, sd,
                                     Along(fm.mx, fm.my, std::fabs(us) * us, ub, vb, vbs),
                                     Along(fm.mx, fm.my, drag, uc, vc, vcs));
    const double m = MetricTerm(fm, hf, uc, vc, ubar, a.vy[i]);

    double qNew = 0.0;
    double base = q;
    if constexpr (!Second) {
        const double adv = a.vy[i] * q - a.vyS[i] * a.qvfS[i];
        const double ubm = 0.25 * (a.ux[im] + a.uxN[im] + a.ux[imm] + a.uxN[imm]);
        const double cross = ubar * q - ubm * a.qvf[im];
        qNew = Advance(false, q, 0.0, adv + cross, m, forces, dt);
    } else {
        const double adv = a.vyN[i] * a.qN[i] - a.vy[i] * q;
        const double ubp = 0.25 * (a.ux[i] + a.uxN[i] + a.ux[ip] + a.uxN[ip]);
        double qi = a.qvf[ip];
        if constexpr (Ends) {
            // The last face takes the momentum of its own node's column beyond it.
            if (i == last)
                qi = 0.5 * (a.h[i + 1] + a.hN[i + 1]) * a.vy[i + 1]
                     / (0.5 * (a.trafl[ip] + a.trafl[i]));
        }
        const double cross = ubp * qi - ubar * q;
        const double old = 0.5 * (a.hpr1[i] + a.hpr1N[i]) * a.vypr[i] / jf;
        qNew = Advance(true, q, old, adv + cross, m, forces, dt);
        if constexpr (Tvd) {
            const Five along{a.qvf[imm], a.qvf[im], q, a.qvf[ip],
                             a.qvf[Within<Ends>(i + 2, 1, last)]};
            const double da = LimitedAlong(along, a.nuAlong / fm.points, false, false);
            const Five across{a.q[0][i], a.q[1][i], a.q[2][i], a.q[3][i], a.q[4][i]};
            qNew += kTvdWeight * (da + LimitedAcross(across, a.nuAcross / fm.nodes));
        }
        base = 0.5 * (old + q);
    }
    qNew = DampedByFriction(Second, base, qNew, dt, us, vcs, hf);
    const double v = qNew * jf / (0.5 * (a.hpr[i] + a.hprN[i]));
    a.vypr[i] = 0.5 * (a.rn[i] + a.rnN[i]) >= 10.0 ? kClosed : v;
}

// The inner second-index faces i0 .. i1 of a row.
template <bool Second, bool Tvd>
VEKS_ROW_KERNEL void FaceRowVY(const RowVY a, int i0, int i1)
{
#pragma omp simd
    for (int i = i0; i <= i1; ++i)
        FaceVY<Second, Tvd, false>(a, i);
}

// Every second-index face of a row: the inner ones in the row kernel, the ends on their own.
template <bool Second, bool Tvd>
void FacesVY(const RowVY& a)
{
    const int last = a.nx - 1;
    FaceVY<Second, Tvd, true>(a, 2);
    FaceRowVY<Second, Tvd>(a, 3, last - 2);
    for (int i = std::max(3, last - 1); i <= last; ++i)
        FaceVY<Second, Tvd, true>(a, i);
}

RowVY RowOfVY(MixRun& r, int j)
{
    MixArrays& a = r.a;
    const int NY = r.NY;
    auto row = [](Array2& f, int l) { return &f(0, l); };
    RowVY w{};
    w.f = a.ETF.row(j);
    w.rn = row(a.RN, j);
    w.rnN = row(a.RN, j + 1);
    w.h = row(a.H, j);
    w.hN = row(a.H, j + 1);
    w.z = row(a.Z, j);
    w.zN = row(a.Z, j + 1);
    w.uc = row(a.UCFL, j);
    w.vc = row(a.VCFL, j);
    w.ub = row(a.UBEDCFL, j);
    w.vb = row(a.VBEDCFL, j);
    w.ux = row(a.UX, j);
    w.uxN = row(a.UX, j + 1);
    w.vy = row(a.VY, j);
    w.vyN = row(a.VY, j + 1);
    w.vyS = row(a.VY, j - 1);
    w.frv = row(a.FRV, j);
    w.qvf = row(a.QVF, j);
    w.qvfS = row(a.QVF, j - 1);
    w.qN = row(a.QVF, j == NY - 2 ? NY : j + 1);
    for (int m = 0; m < 5; ++m)
        w.q[m] = row(a.QVF, std::clamp(j - 2 + m, 1, NY - 1));
    w.trafl = row(a.TRAFL, j);
    w.ruun = row(a.RUUN, j);
    w.ruunN = row(a.RUUN, j + 1);
    w.rvvn = row(a.RVVN, j);
    w.rvvnN = row(a.RVVN, j + 1);
    w.ruvn = row(a.RUVN, j);
    w.ruvnN = row(a.RUVN, j + 1);
    w.ruu = row(a.RUUHFL, j);
    w.rvv = row(a.RVVHFL, j);
    w.ruv = row(a.RUVHFL, j);
    w.vegeh = row(a.VEGEH, j);
    w.vegehN = row(a.VEGEH, j + 1);
    w.vege = row(a.VEGE, j);
    w.vegeN = row(a.VEGE, j + 1);
    w.hpr = row(a.HPR, j);
    w.hprN = row(a.HPR, j + 1);
    w.hpr1 = row(a.HPR1, j);
    w.hpr1N = row(a.HPR1, j + 1);
    w.vypr = &a.VYPR(0, j);
    w.g = r.c.GRAV;
    w.dt = r.p.DT;
    w.drag = 0.5 * r.c.CDVEG * r.VEGFAC;
    w.nuAlong = r.cuUX * r.p.DT;
    w.nuAcross = r.cvUX * r.p.DT;
    w.nx = r.NX;
    return w;
}

void InflowFaces(MixRun& r)
{
    MixArrays& a = r.a;
    const int NY = r.NY;
    auto width = [&](int j) {
        const double lx = j == 2 ? a.X(1, 1) : 0.5 * (a.X(1, j - 1) + a.X(1, j));
        const double ly = j == 2 ? a.Y(1, 1) : 0.5 * (a.Y(1, j - 1) + a.Y(1, j));
        const double rx = j == NY - 1 ? a.X(1, NY) : 0.5 * (a.X(1, j) + a.X(1, j + 1));
        const double ry = j == NY - 1 ? a.Y(1, NY) : 0.5 * (a.Y(1, j) + a.Y(1, j + 1));
        return Distance(lx, ly, rx, ry);
    };
    auto wet = [&](int j) { return a.DM(1, j) < a.HPR(1, j); };
    // The velocities of the first interior faces, in m/s, shape the distribution, so that the
    // inflow carries the profile that the banks have formed downstream; without any flow
    // downstream the Manning-type shape h^(2/3) stands in.
    auto profile = [&](int j) { return std::max(a.UX(2, j), 0.0) * NodeDistance(a, 2, j, 3, j); };
    double k = 0.0;
    for (int j = 2; j <= NY - 1; ++j)
        if (wet(j))
            k += a.HPR(1, j) * profile(j) * width(j);
    const bool followsProfile = k > 0.0;
    if (!followsProfile) {
        for (int j = 2; j <= NY - 1; ++j)
            if (wet(j))
                k += std::pow(a.HPR(1, j), kFiveThirds) * width(j);
    }
    for (int j = 2; j <= NY - 1; ++j) {
        const double shape = followsProfile ? profile(j) : std::pow(a.HPR(1, j), kTwoThirds);
        const double u = wet(j) ? shape * r.QIN / k : kClosed;
        const double l = Distance(a.X(1, j), a.Y(1, j), 0.5 * (a.X(2, j) + a.X(3, j)),
                                  0.5 * (a.Y(2, j) + a.Y(3, j)));
        a.UXPR(1, j) = u / l;
    }
}

// The outflow faces of row j (2 .. NY - 1) from the last interior face of the row; with row 2
// and row NY - 1, complete, the bank rows beside them take their faces.
void OutflowOfRow(MixRun& r, int j)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    const double la = Distance(a.X(NX - 1, j), a.Y(NX - 1, j), a.X(NX, j), a.Y(NX, j));
    const double lb = Distance(a.X(NX - 2, j), a.Y(NX - 2, j), a.X(NX - 1, j), a.Y(NX - 1, j));
    const double u = a.UXPR(NX - 2, j)
                     * (0.5 * (a.HPR(NX - 2, j) + a.HPR(NX - 1, j)) / a.HPR(NX - 1, j))
                     * (la / lb);
    a.UXPR(NX - 1, j) = std::max(u, kClosed);
    a.UXPR(NX, j) = a.UXPR(NX - 1, j);
    if (j == 2) {
        for (int i = 1; i <= NX; ++i)
            a.UXPR(i, 1) = a.UXPR(i, 2);
    }
    if (j == NY - 1) {
        for (int i = 1; i <= NX; ++i)
            a.UXPR(i, NY) = a.UXPR(i, NY - 1);
    }
}

// The first-index faces of row j (2 .. NY - 1) and its outflow faces.
void FacesUXOfRow(MixRun& r, bool second, bool tvd, int j)
{
    const RowUX w = RowOfUX(r, j);
    if (!second)
        FaceRowUX<false, false>(w, 2, r.NX - 2);
    else if (tvd)
        FaceRowUX<true, true>(w, 2, r.NX - 2);
    else
        FaceRowUX<true, false>(w, 2, r.NX - 2);
    OutflowOfRow(r, j);
}

// The second-index faces of row j (2 .. NY - 2); those of the last two columns are closed.
void FacesVYOfRow(MixRun& r, bool second, bool tvd, int j)
{
    const RowVY w = RowOfVY(r, j);
    if (!second)
        FacesVY<false, false>(w);
    else if (tvd)
        FacesVY<true, true>(w);
    else
        FacesVY<true, false>(w);
    r.a.VYPR(r.NX - 1, j) = 0.0;
    r.a.VYPR(r.NX, j) = 0.0;
}

}  // namespace

double Speed(double u, double v)
{
    return std::sqrt(u * u + v * v);
}

double FrictionFactor(double h, double n)
{
    return std::sqrt(F32(9.81f) * n * n / std::pow(h, F32(1.0f / 3.0f)));
}

double US_AVE(double u, double v, double h, double n)
{
    return Speed(u, v) * FrictionFactor(h, n);
}



void MomentumStage(MixRun& r, bool second)
{
    const int NY = r.NY;
    const bool tvd = r.c.ITVD == 1;
    // The inflow faces read no face of this pass but their own.
    engines::OnFirstThread([&r, second] {
        if (r.trace)
            r.trace->mark("241", r.p.TIME, r.a.HPR(r.NX, std::min(5, r.NY)));
        for (const char* marker : {"2411", "2412"})
            Mark(r.trace, marker);
        InflowFaces(r);
        Mark(r.trace, "2414");
        if (second) {
            r.cuUX = 0.0;
            r.cvUX = 0.0;
        }
    });
    // Every cell point and face is its own: the rows are shared out among the threads.
#pragma omp for schedule(static)
    for (int j = 1; j <= NY - 1; ++j) {
        CellStressesOfRow(r, j);
        FaceMomentaOfRow(r, j);
    }
    engines::OnFirstThread([&r] {
        for (int j : {1, r.NY - 1}) {
            r.a.VYPR(r.NX - 1, j) = 0.0;
            r.a.VYPR(r.NX, j) = 0.0;
        }
        Mark(r.trace, "242");
    });
    // Both momentum components of stage 2 limit their advection with the same wave speeds.
    double cu = 0.0;
    double cv = 0.0;
#pragma omp for schedule(static) nowait
    for (int l = 2; l <= NY - 1; ++l) {
        NodeStressesOfRow(r, l);
        if (second && l <= NY - 2)
            WaveSpeedsOfRow(r, l, cu, cv);
    }
    if (second) {
#pragma omp critical(mixsolve_wave_speeds)
        {
            r.cuUX = std::max(r.cuUX, cu);
            r.cvUX = std::max(r.cvUX, cv);
        }
    }
#pragma omp barrier
    // The faces of the two kinds read the velocities of the other kind at the start of the
    // stage only.
#pragma omp for schedule(static) nowait
    for (int j = 2; j <= NY - 1; ++j)
        FacesUXOfRow(r, second, tvd, j);
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 2; ++j)
        FacesVYOfRow(r, second, tvd, j);
    WETDRYZG(r);
}

void WATERVELOCITY(MixRun& r)
{
    const bool second = r.ISTAGE == 2;
    engines::OnOneThread([&r, second] {
        if (second)
            EXCHANGEM(r);
    });
    MomentumStage(r, second);
    engines::OnOneThread([&r, second] {
        if (second)
            EXCHANGEM(r);
        Mark(r.trace, "246");
    });
}

}  // namespace veks::mixsolve
