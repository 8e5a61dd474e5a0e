#include "MixMomentum.h"

#include "MixFlow.h"
#include "EngineThreads.h"
#include "MixGrid.h"
#include "MixState.h"
#include "MixTrace.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>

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

// The stresses are formed from the velocity components along and across the grid's first
// index and turned back to x and y, so that a grid laid in any direction carries the same
// flow. The bank stress opposes the velocity along the bank.
void TurbulentStresses(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    const double kFactor = F32(2.07f);
    // Every face is its own: the rows are shared out among the threads.
#pragma omp for schedule(static)
    for (int j = 1; j <= NY - 1; ++j) {
        for (int i = 1; i <= NX - 1; ++i) {
            const int im = std::max(i - 1, 1);
            const int ip = std::min(i + 1, NX - 1);
            const int jm = std::max(j - 1, 1);
            const int jp = std::min(j + 1, NY - 1);
            const double hc = 0.25 * (a.H(i, j) + a.H(ip, j) + a.H(i, j + 1) + a.H(ip, j + 1));
            const double us = Speed(a.UCFL(i, j), a.VCFL(i, j)) * a.FRC(i, j);
            const double nut = r.c.CDIFF * hc * us;
            const double k = kFactor * us * us;
            const GridFrame f(a, i, j);
            auto u = [&](int ci, int cj) { return f.along(a.UCFL(ci, cj), a.VCFL(ci, cj)); };
            auto v = [&](int ci, int cj) { return f.across(a.UCFL(ci, cj), a.VCFL(ci, cj)); };
            const double uc = u(i, j);
            const double vc = v(i, j);
            double ruu = 0.0;
            double rvv = 0.0;
            double ruv = 0.0;
            if (j == 1) {
                rvv = (2.0 * nut * 0.5 * (vc + v(i, jp)) - kTwoThirds * k) * hc;
                ruv = std::copysign(us * us, uc) * hc;
            } else if (j == NY - 1) {
                rvv = (-2.0 * nut * 0.5 * (vc + v(i, jm)) - kTwoThirds * k) * hc;
                ruv = -std::copysign(us * us, uc) * hc;
            } else {
                const double ue = 0.5 * (uc + u(ip, j));
                const double uw = 0.5 * (uc + u(im, j));
                const double un = 0.5 * (uc + u(i, jp));
                const double uss = 0.5 * (uc + u(i, jm));
                const double ve = 0.5 * (vc + v(ip, j));
                const double vw = 0.5 * (vc + v(im, j));
                const double vn = 0.5 * (vc + v(i, jp));
                const double vs = 0.5 * (vc + v(i, jm));
                ruu = (2.0 * nut * (ue - uw) - kTwoThirds * k) * hc;
                rvv = (2.0 * nut * (vn - vs) - kTwoThirds * k) * hc;
                ruv = nut * ((un - uss) + (ve - vw)) * hc;
            }
            const double cc = f.c * f.c;
            const double ss = f.s * f.s;
            const double cs = f.c * f.s;
            a.RUUHFL(i, j) = cc * ruu - 2.0 * cs * ruv + ss * rvv;
            a.RVVHFL(i, j) = ss * ruu + 2.0 * cs * ruv + cc * rvv;
            a.RUVHFL(i, j) = cs * (ruu - rvv) + (cc - ss) * ruv;
        }
    }
    auto node4 = [&](const Array2& f, int k, int l) {
        return 0.25 * (f(k, l) + f(k - 1, l) + f(k, l - 1) + f(k - 1, l - 1));
    };
#pragma omp for schedule(static)
    for (int l = 2; l <= NY - 1; ++l) {
        for (int k = 2; k <= NX - 1; ++k) {
            a.RUUN(k, l) = node4(a.RUUHFL, k, l);
            a.RVVN(k, l) = node4(a.RVVHFL, k, l);
            a.RUVN(k, l) = node4(a.RUVHFL, k, l);
        }
    }
}

// Largest speed along and across the grid's first index plus sqrt(g h) over the interior
// cells, for both momentum components of stage 2. Each thread finds the largest of its rows;
// the largest of those is the same whatever the rows of a thread.
void WaveSpeeds(MixRun& r)
{
    const MixArrays& a = r.a;
#pragma omp single
    {
        r.cuUX = 0.0;
        r.cvUX = 0.0;
    }
    double cu = 0.0;
    double cv = 0.0;
#pragma omp for schedule(static) nowait
    for (int j = 2; j <= r.NY - 2; ++j) {
        for (int i = 2; i <= r.NX - 2; ++i) {
            const double h =
                0.25 * (a.H(i, j) + a.H(i + 1, j) + a.H(i, j + 1) + a.H(i + 1, j + 1));
            const double c = std::sqrt(r.c.GRAV * h);
            const GridFrame f(a, i, j);
            cu = std::max(cu, std::fabs(f.along(a.UCFL(i, j), a.VCFL(i, j))) + c);
            cv = std::max(cv, std::fabs(f.across(a.UCFL(i, j), a.VCFL(i, j))) + c);
        }
    }
#pragma omp critical(mixsolve_wave_speeds)
    {
        r.cuUX = std::max(r.cuUX, cu);
        r.cvUX = std::max(r.cvUX, cv);
    }
#pragma omp barrier
#pragma omp single
    {
        r.cuVY = r.cuUX;
        r.cvVY = r.cvUX;
    }
}

// Drag of the force of size f along the cell velocity (u, v), projected on (mx, my).
double Along(double mx, double my, double f, double u, double v, double speed)
{
    if (f == 0.0)
        return 0.0;
    return mx * f * u / speed + my * f * v / speed;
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

// QU of every face, with the last face's depth its own and the first row's Jacobian from its
// own cell point, as the limited advection takes them.
void FaceMomentumU(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
#pragma omp for schedule(static)
    for (int l = 1; l <= r.NY - 1; ++l)
        for (int k = 1; k <= NX - 1; ++k)
            a.QUF(k, l) = QU(a, k, std::min(k + 1, NX - 1), l, std::max(l - 1, 1));
}

// QV of every face, the first column's Jacobian from its own cell point.
void FaceMomentumV(MixRun& r)
{
    MixArrays& a = r.a;
#pragma omp for schedule(static)
    for (int l = 1; l <= r.NY - 1; ++l)
        for (int k = 1; k <= r.NX - 1; ++k)
            a.QVF(k, l) = QV(a, k, std::max(k - 1, 1), l, l + 1);
}

// Correction of the first-index difference with the limiters zeroed near the ends.
double LimitedAlong(const double q[5], double nu, bool noUpper, bool noLower)
{
    const double dp = q[3] - q[2];
    const double dm = q[2] - q[1];
    const double p1 = FLIMIT(q[1], q[2], q[2], q[3]);
    const double p2 = FLIMIT(q[2], q[3], q[1], q[2]);
    const double p3 = noUpper ? 0.0 : FLIMIT(q[3], q[4], q[2], q[3]);
    const double p4 = noLower ? 0.0 : FLIMIT(q[0], q[1], q[1], q[2]);
    const double an = std::fabs(nu);
    const double cp = (1.0 - an) * (nu + an) / 4.0;
    const double cm = (1.0 - an) * (an - nu) / 4.0;
    return ((1.0 - p3) * cm + (1.0 - p1) * cp) * dp - ((1.0 - p2) * cm + (1.0 - p4) * cp) * dm;
}

double LimitedAcross(const double q[5], double nu)
{
    const double dp = q[3] - q[2];
    const double dm = q[2] - q[1];
    const double p1 = FLIMIT(q[1], q[2], q[2], q[3]);
    const double p2 = FLIMIT(q[2], q[3], q[1], q[2]);
    const double p3 = FLIMIT(q[3], q[4], q[2], q[3]);
    const double p4 = FLIMIT(q[0], q[1], q[1], q[2]);
    const double an = std::fabs(nu);
    const double c = an <= 0.5 ? an * (1.0 - an) : 0.25;
    return ((1.0 - p1) * c + (1.0 - p3) * c) * dp - ((1.0 - p2) * c + (1.0 - p4) * c) * dm;
}

double TVD_U(const MixRun& r, int i, int j)
{
    const MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    double q[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    for (int k = std::max(i - 2, 1); k <= std::min(i + 2, NX - 1); ++k)
        q[k - i + 2] = a.QUF(k, j);
    const FaceCoefficients& f = a.XIF(i, j);
    const double nu = r.cuUX * r.p.DT / f.nodes;
    const double da = LimitedAlong(q, nu, i > NX - 4, i < 3);
    double s[5];
    for (int m = 0; m < 5; ++m) {
        const int l = std::clamp(j - 2 + m, 1, NY - 1);
        s[m] = a.QUF(i, l);
    }
    const double nv = r.cvUX * r.p.DT / f.points;
    return da + LimitedAcross(s, nv);
}

double TVD_V(const MixRun& r, int i, int j)
{
    const MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    double q[5];
    for (int m = 0; m < 5; ++m) {
        const int k = std::clamp(i - 2 + m, 1, NX - 1);
        q[m] = a.QVF(k, j);
    }
    const FaceCoefficients& f = a.ETF(i, j);
    const double nu = r.cuVY * r.p.DT / f.points;
    const double da = LimitedAlong(q, nu, false, false);
    double s[5];
    for (int m = 0; m < 5; ++m) {
        const int l = std::clamp(j - 2 + m, 1, NY - 1);
        s[m] = a.QVF(i, l);
    }
    const double nv = r.cvVY * r.p.DT / f.nodes;
    return da + LimitedAcross(s, nv);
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

// Size of the vegetation drag over the height of the plants under water.
double DragSize(const MixRun& r, double plantHeight, double hf, double speed, double density)
{
    return 0.5 * r.c.CDVEG * r.VEGFAC * std::min(plantHeight, hf) * speed * speed * density;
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
    if (speed <= 0.0)
        return qNew;
    const double weight = (second ? 0.5 : 1.0) * dt * us * us / (speed * hf);
    return base + (qNew - base) / (1.0 + weight);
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

void OutflowFaces(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    for (int j = 2; j <= r.NY - 1; ++j) {
        const double la = Distance(a.X(NX - 1, j), a.Y(NX - 1, j), a.X(NX, j), a.Y(NX, j));
        const double lb = Distance(a.X(NX - 2, j), a.Y(NX - 2, j), a.X(NX - 1, j), a.Y(NX - 1, j));
        const double u = a.UXPR(NX - 2, j)
                         * (0.5 * (a.HPR(NX - 2, j) + a.HPR(NX - 1, j)) / a.HPR(NX - 1, j))
                         * (la / lb);
        a.UXPR(NX - 1, j) = std::max(u, kClosed);
        a.UXPR(NX, j) = a.UXPR(NX - 1, j);
    }
    for (int i = 1; i <= NX; ++i) {
        a.UXPR(i, 1) = a.UXPR(i, 2);
        a.UXPR(i, r.NY) = a.UXPR(i, r.NY - 1);
    }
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

double FLIMIT(double a, double b, double c, double d)
{
    if (d == c)
        return 1.0;
    const double ratio = (b - a) / (d - c);
    if (ratio <= 0.0)
        return 0.0;
    if (2.0 * ratio <= 1.0)
        return 2.0 * ratio;
    return 1.0;
}

void WATERVELOCITY(MixRun& r)
{
#pragma omp single
    if (r.ISTAGE == 2)
        EXCHANGEM(r);
    TurbulentStresses(r);
    // Both momentum components of stage 2 limit their advection with the same wave speeds.
    if (r.ISTAGE == 2)
        WaveSpeeds(r);
#pragma omp single
    if (r.trace)
        r.trace->mark("241", r.p.TIME, r.a.HPR(r.NX, std::min(5, r.NY)));
    VELOCITY_UX(r);
#pragma omp single
    Mark(r.trace, "242");
    VELOCITY_VY(r);
    WETDRYZG(r);
#pragma omp single
    {
        if (r.ISTAGE == 2)
            EXCHANGEM(r);
        Mark(r.trace, "246");
    }
}

void VELOCITY_UX(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    const double g = r.c.GRAV;
    const double dt = r.p.DT;
    const bool second = r.ISTAGE == 2;
#pragma omp single
    Mark(r.trace, "2411");
    FaceMomentumU(r);
    // Every face is its own: the rows are shared out among the threads.
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 1; ++j) {
        const int jm = j - 1;
        const int jmm = j <= 2 ? 1 : j - 2;
        const int jp = j == NY - 1 ? NY - 1 : j + 1;
        for (int i = 2; i <= NX - 2; ++i) {
            if (0.5 * (a.RN(i, j) + a.RN(i + 1, j)) >= 10.0) {
                a.UXPR(i, j) = kClosed;
                continue;
            }
            const FaceCoefficients& fm = a.XIF(i, j);
            const double jf = fm.jf;
            const double hf = 0.5 * (a.H(i, j) + a.H(i + 1, j));
            const double zn = 0.25 * (a.Z(i, j) + a.Z(i + 1, j) + a.Z(i, jp) + a.Z(i + 1, jp));
            const double zs = 0.25 * (a.Z(i, j) + a.Z(i + 1, j) + a.Z(i, jm) + a.Z(i + 1, jm));
            const double uc = 0.5 * (a.UCFL(i, j) + a.UCFL(i, jm));
            const double vc = 0.5 * (a.VCFL(i, j) + a.VCFL(i, jm));
            const double vcs = std::sqrt(uc * uc + vc * vc);
            const double ub = 0.5 * (a.UBEDCFL(i, j) + a.UBEDCFL(i, jm));
            const double vb = 0.5 * (a.VBEDCFL(i, j) + a.VBEDCFL(i, jm));
            const double vbs = std::sqrt(ub * ub + vb * vb);
            const double vbar =
                0.25 * (a.VY(i, j) + a.VY(i + 1, j) + a.VY(i, jm) + a.VY(i + 1, jm));
            const double us = vcs * a.FRU(i, j);
            const double q = a.QUF(i, j);

            const StressDifferences sd{
                a.RUUN(i + 1, j) - a.RUUN(i, j),
                a.RVVN(i + 1, j) - a.RVVN(i, j),
                a.RUVN(i + 1, j) - a.RUVN(i, j),
                a.RUUHFL(i, j) - a.RUUHFL(i, jm),
                a.RVVHFL(i, j) - a.RVVHFL(i, jm),
                a.RUVHFL(i, j) - a.RUVHFL(i, jm)};
            const double drag = DragSize(r, 0.5 * (a.VEGEH(i, j) + a.VEGEH(i + 1, j)), hf, vcs,
                                         0.5 * (a.VEGE(i, j) + a.VEGE(i + 1, j)));
            const double forces =
                FaceForces(fm, hf, g, a.Z(i + 1, j) - a.Z(i, j), zn - zs, sd,
                           Along(fm.mx, fm.my, std::fabs(us) * us, ub, vb, vbs),
                           Along(fm.mx, fm.my, drag, uc, vc, vcs));
            const double m = MetricTerm(fm, hf, uc, vc, vbar, a.UX(i, j));

            double qNew = 0.0;
            double base = q;
            if (!second) {
                const double adv = a.UX(i, j) * q - a.UX(i - 1, j) * a.QUF(i - 1, j);
                const double vbm =
                    0.25 * (a.VY(i, jm) + a.VY(i + 1, jm) + a.VY(i, jmm) + a.VY(i + 1, jmm));
                const double cross = vbar * q - vbm * a.QUF(i, jm);
                qNew = Advance(false, q, 0.0, adv + cross, m, forces, dt);
            } else {
                const double adv = a.UX(i + 1, j) * a.QUF(i + 1, j) - a.UX(i, j) * q;
                const double vbp =
                    0.25 * (a.VY(i, j) + a.VY(i + 1, j) + a.VY(i, jp) + a.VY(i + 1, jp));
                const double qp = j < NY - 1
                                      ? a.QUF(i, j + 1)
                                      : 0.5 * (a.H(i, j + 1) + a.H(i + 1, j + 1)) * a.UX(i, j + 1)
                                            / (0.5 * (a.TRAFL(i, jp) + a.TRAFL(i, j)));
                const double cross = vbp * qp - vbar * q;
                const double old = 0.5 * (a.HPR1(i, j) + a.HPR1(i + 1, j)) * a.UXPR(i, j) / jf;
                qNew = Advance(true, q, old, adv + cross, m, forces, dt);
                if (r.c.ITVD == 1)
                    qNew += kTvdWeight * TVD_U(r, i, j);
                base = 0.5 * (old + q);
            }
            qNew = DampedByFriction(second, base, qNew, dt, us, vcs, hf);
            a.UXPR(i, j) = qNew * jf / (0.5 * (a.HPR(i, j) + a.HPR(i + 1, j)));
        }
    }
#pragma omp single
    {
        Mark(r.trace, "2412");
        InflowFaces(r);
        Mark(r.trace, "2414");
        OutflowFaces(r);
    }
}

void VELOCITY_VY(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    const double g = r.c.GRAV;
    const double dt = r.p.DT;
    const bool second = r.ISTAGE == 2;
    FaceMomentumV(r);
    // Every face is its own: the rows are shared out among the threads.
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 2; ++j) {
        const int j2 = j == NY - 2 ? NY - 1 : j + 2;
        for (int i = 2; i <= NX - 1; ++i) {
            if (0.5 * (a.RN(i, j) + a.RN(i, j + 1)) >= 10.0) {
                a.VYPR(i, j) = kClosed;
                continue;
            }
            const int im = i - 1;
            const int imm = i <= 2 ? 1 : i - 2;
            const int ip = i == NX - 1 ? NX - 1 : i + 1;
            const FaceCoefficients& fm = a.ETF(i, j);
            const double jf = fm.jf;
            const double hf = 0.5 * (a.H(i, j) + a.H(i, j + 1));
            const double ze = 0.25 * (a.Z(i, j) + a.Z(i, j + 1) + a.Z(ip, j) + a.Z(ip, j + 1));
            const double zw = 0.25 * (a.Z(i, j) + a.Z(i, j + 1) + a.Z(im, j) + a.Z(im, j + 1));
            const double uc = 0.5 * (a.UCFL(i, j) + a.UCFL(im, j));
            const double vc = 0.5 * (a.VCFL(i, j) + a.VCFL(im, j));
            const double vcs = std::sqrt(uc * uc + vc * vc);
            const double ub = 0.5 * (a.UBEDCFL(i, j) + a.UBEDCFL(im, j));
            const double vb = 0.5 * (a.VBEDCFL(i, j) + a.VBEDCFL(im, j));
            const double vbs = std::sqrt(ub * ub + vb * vb);
            const double ubar =
                0.25 * (a.UX(i, j) + a.UX(i, j + 1) + a.UX(im, j) + a.UX(im, j + 1));
            const double us = vcs * a.FRV(i, j);
            const double q = a.QVF(i, j);

            const StressDifferences sd{
                a.RUUN(i, j + 1) - a.RUUN(i, j),
                a.RVVN(i, j + 1) - a.RVVN(i, j),
                a.RUVN(i, j + 1) - a.RUVN(i, j),
                a.RUUHFL(i, j) - a.RUUHFL(im, j),
                a.RVVHFL(i, j) - a.RVVHFL(im, j),
                a.RUVHFL(i, j) - a.RUVHFL(im, j)};
            const double drag = DragSize(r, 0.5 * (a.VEGEH(i, j) + a.VEGEH(i, j + 1)), hf, vcs,
                                         0.5 * (a.VEGE(i, j) + a.VEGE(i, j + 1)));
            const double forces =
                FaceForces(fm, hf, g, a.Z(i, j + 1) - a.Z(i, j), ze - zw, sd,
                           Along(fm.mx, fm.my, std::fabs(us) * us, ub, vb, vbs),
                           Along(fm.mx, fm.my, drag, uc, vc, vcs));
            const double m = MetricTerm(fm, hf, uc, vc, ubar, a.VY(i, j));

            double qNew = 0.0;
            double base = q;
            if (!second) {
                const double adv = a.VY(i, j) * q - a.VY(i, j - 1) * a.QVF(i, j - 1);
                const double ubm =
                    0.25 * (a.UX(im, j) + a.UX(im, j + 1) + a.UX(imm, j) + a.UX(imm, j + 1));
                const double cross = ubar * q - ubm * a.QVF(im, j);
                qNew = Advance(false, q, 0.0, adv + cross, m, forces, dt);
            } else {
                const double qj = j < NY - 2
                                      ? a.QVF(i, j + 1)
                                      : 0.5 * (a.H(i, j + 1) + a.H(i, j2)) * a.VY(i, j + 1)
                                            / (0.5 * (a.TRAFL(i, j + 1) + a.TRAFL(im, j + 1)));
                const double adv = a.VY(i, j + 1) * qj - a.VY(i, j) * q;
                const double ubp =
                    0.25 * (a.UX(i, j) + a.UX(i, j + 1) + a.UX(ip, j) + a.UX(ip, j + 1));
                const double qi = i < NX - 1
                                      ? a.QVF(i + 1, j)
                                      : 0.5 * (a.H(i + 1, j) + a.H(i + 1, j + 1)) * a.VY(i + 1, j)
                                            / (0.5 * (a.TRAFL(ip, j) + a.TRAFL(i, j)));
                const double cross = ubp * qi - ubar * q;
                const double old = 0.5 * (a.HPR1(i, j) + a.HPR1(i, j + 1)) * a.VYPR(i, j) / jf;
                qNew = Advance(true, q, old, adv + cross, m, forces, dt);
                if (r.c.ITVD == 1)
                    qNew += kTvdWeight * TVD_V(r, i, j);
                base = 0.5 * (old + q);
            }
            qNew = DampedByFriction(second, base, qNew, dt, us, vcs, hf);
            a.VYPR(i, j) = qNew * jf / (0.5 * (a.HPR(i, j) + a.HPR(i, j + 1)));
        }
    }
#pragma omp single
    for (int j = 1; j <= NY - 1; ++j) {
        a.VYPR(NX - 1, j) = 0.0;
        a.VYPR(NX, j) = 0.0;
    }
}

}  // namespace veks::mixsolve
