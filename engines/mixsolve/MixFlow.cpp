#include "MixFlow.h"

#include "MixFaces.h"
#include "MixGrid.h"
#include "MixMomentum.h"
#include "MixOutput.h"
#include "MixState.h"
#include "MixStatus.h"
#include "MixStep.h"
#include "MixTrace.h"
#include "Rounding.h"
#include "TeamRegion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace veks::mixsolve {

using engines::F32;

namespace {

const double kPorosity = F32(0.4f);

double TableValue(const std::vector<double>& table, const MixRun& r, double t)
{
    if (r.NHQ == 1 || t <= 0.0)
        return table[1];
    const double rows = t / r.DTHQ;
    if (rows >= r.NHQ - 1)
        return table[r.NHQ];
    const int n = static_cast<int>(rows) + 1;
    return table[n] + (table[n + 1] - table[n]) / r.DTHQ * (t - (n - 1) * r.DTHQ);
}

void StripDepth(MixRun& r)
{
    MixArrays& a = r.a;
#pragma omp for schedule(static)
    for (int j = 1; j <= r.NY - 1; ++j) {
        for (int i = 1; i <= r.NX; ++i) {
            const double l = Distance(a.X(i, j), a.Y(i, j), a.X(i, j + 1), a.Y(i, j + 1));
            const double dz = a.ZB(i, j + 1) - a.ZB(i, j);
            a.RDY(i, j) = 0.5 * (a.H(i, j) + a.H(i, j + 1)) * l / std::sqrt(l * l + dz * dz);
        }
    }
}

// Froude number of section i from QCR and the current depths.
double SectionFroude(const MixRun& r, int i)
{
    const MixArrays& a = r.a;
    double area = 0.0;
    double perimeter = 0.0;
    for (int j = 1; j <= r.NY - 1; ++j) {
        const double l = Distance(a.X(i, j), a.Y(i, j), a.X(i, j + 1), a.Y(i, j + 1));
        const double dz = a.ZB(i, j + 1) - a.ZB(i, j);
        area += 0.5 * (a.H(i, j) + a.H(i, j + 1)) * l;
        perimeter += std::sqrt(l * l + dz * dz);
    }
    return (a.QCR[i] / area) / std::sqrt(r.c.GRAV * area / perimeter);
}

double NodeJacobian(const MixArrays& a, int i, int j)
{
    return 0.25 * (a.TRAFL(i, j) + a.TRAFL(i - 1, j) + a.TRAFL(i, j - 1) + a.TRAFL(i - 1, j - 1));
}

// A level change dz from zOld across the top zt of the porous surface layer: below the top
// only the pores take the water.
double PorousLevel(double zOld, double dz, double zt)
{
    if (zOld > zt) {
        double z = zOld + dz;
        if (z <= zt)
            z = zt + (z - zt) / kPorosity;
        return z;
    }
    double z = zOld + dz / kPorosity;
    if (z > zt)
        z = zt + kPorosity * (z - zt);
    return z;
}

void InteriorContinuity(MixRun& r)
{
    MixArrays& a = r.a;
    const bool second = r.ISTAGE == 2;
    // Every node is its own: the rows are shared out among the threads.
#pragma omp for schedule(static)
    for (int j = 2; j <= r.NY - 1; ++j) {
        for (int i = 2; i <= r.NX - 2; ++i) {
            const double he = 0.5 * (a.H(i, j) + a.H(i + 1, j)) / a.XJF(i, j);
            const double hw = 0.5 * (a.H(i, j) + a.H(i - 1, j)) / a.XJF(i - 1, j);
            const double hn = 0.5 * (a.H(i, j) + a.H(i, j + 1)) / a.EJF(i, j);
            const double hs = 0.5 * (a.H(i, j) + a.H(i, j - 1)) / a.EJF(i, j - 1);
            const double d = (a.UX(i, j) * he - a.UX(i - 1, j) * hw)
                             + (a.VY(i, j) * hn - a.VY(i, j - 1) * hs);
            const double jn = NodeJacobian(a, i, j);
            const double dz = second ? -0.5 * r.p.DT * d * jn : -r.p.DT * d * jn;
            const double zOld = second ? 0.5 * (a.ZPR1(i, j) + a.Z(i, j)) : a.Z(i, j);
            const double z = PorousLevel(zOld, dz, a.ZB(i, j) + a.DM(i, j));
            a.ZPR(i, j) = z;
            a.HPR(i, j) = z - a.ZB(i, j);
        }
    }
}

void SideWalls(MixRun& r)
{
    MixArrays& a = r.a;
#pragma omp for schedule(static)
    for (int i = 1; i <= r.NX; ++i) {
        a.ZPR(i, 1) = a.ZPR(i, 2);
        a.ZPR(i, r.NY) = a.ZPR(i, r.NY - 1);
        a.HPR(i, 1) = a.ZPR(i, 1) - a.ZB(i, 1);
        a.HPR(i, r.NY) = a.ZPR(i, r.NY) - a.ZB(i, r.NY);
    }
}

// In subcritical flow the last node takes the downstream level and the node before it lies on
// the surface between the last interior node and that level, so that a drawdown or backwater
// runs on to the outlet instead of bending to the bed slope over the last cell.
void DownstreamLevel(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    r.FRDOWN = SectionFroude(r, NX - 1);
    const double s = r.SLOPE * r.DXDOWN;
    for (int j = 1; j <= r.NY; ++j) {
        if (r.FRDOWN > 1.0) {
            a.ZPR(NX - 1, j) = a.ZPR(NX - 2, j) - s;
            a.ZPR(NX, j) = a.ZPR(NX - 1, j) - s;
        } else {
            const double inner = NodeDistance(a, NX - 2, j, NX - 1, j);
            const double outer = NodeDistance(a, NX - 1, j, NX, j);
            a.ZPR(NX, j) = r.ZDOWN;
            a.ZPR(NX - 1, j) =
                a.ZPR(NX - 2, j) + (r.ZDOWN - a.ZPR(NX - 2, j)) * inner / (inner + outer);
        }
        for (int i = NX - 1; i <= NX; ++i)
            a.HPR(i, j) = std::max(a.ZPR(i, j) - a.ZB(i, j), a.DM(i, j));
    }
}

void UpstreamLevel(MixRun& r)
{
    MixArrays& a = r.a;
    r.FRUP = SectionFroude(r, 2);
    if (r.FRUP > 1.0)
        return;
    double first = 0.0;
    double second = 0.0;
    for (int j = 2; j <= r.NY - 1; ++j) {
        first += a.ZB(1, j);
        second += a.ZB(2, j);
    }
    const double delta = (first - second) / (r.NY - 2);
    for (int j = 1; j <= r.NY; ++j) {
        a.ZPR(1, j) = a.ZPR(2, j) + delta;
        a.HPR(1, j) = a.ZPR(1, j) - a.ZB(1, j);
    }
}

void CopyStepStart(MixArrays& a)
{
    const std::size_t n = a.H.values().size();
#pragma omp for schedule(static)
    for (std::size_t k = 0; k < n; ++k) {
        a.HPR1.values()[k] = a.H.values()[k];
        a.ZPR1.values()[k] = a.Z.values()[k];
    }
}

// The step on every thread of the team: the loops are shared out among
// them, the rest runs on one thread while the others wait.
void FlowStages(MixRun& r)
{
    PrepareFlowStep(r);
#pragma omp single
    {
        r.ISTAGE = 1;
        Mark(r.trace, "23");
    }
    WATERSURFACE(r);
#pragma omp single
    Mark(r.trace, "24");
    WATERVELOCITY(r);
#pragma omp single
    {
        r.ISTAGE = 2;
        Mark(r.trace, "25");
    }
    WATERSURFACE(r);
#pragma omp single
    Mark(r.trace, "26");
    WATERVELOCITY(r);
#pragma omp single
    {
        for (const char* marker : {"271", "272", "273"})
            Mark(r.trace, marker);
        if (r.TDISP >= r.p.DTDISP - F32(0.001f) * r.p.DT) {
            if (r.io.out)
                PrintStatusBlock(r, *r.io.out);
            r.TDISP = 0.0;
        }
    }
}

}  // namespace

void SectionDischarge(MixRun& r)
{
    MixArrays& a = r.a;
#pragma omp for schedule(static)
    for (int i = 1; i <= r.NX - 1; ++i) {
        double q = 0.0;
        for (int j = 2; j <= r.NY - 1; ++j) {
            const double w = Distance(a.XFL(i, j - 1), a.YFL(i, j - 1), a.XFL(i, j), a.YFL(i, j));
            const double l =
                i == 1 ? Distance(a.X(1, j), a.Y(1, j), 0.5 * (a.X(2, j) + a.X(3, j)),
                                  0.5 * (a.Y(2, j) + a.Y(3, j)))
                       : Distance(a.X(i, j), a.Y(i, j), a.X(i + 1, j), a.Y(i + 1, j));
            q += 0.5 * (a.H(i, j) + a.H(i + 1, j)) * a.UX(i, j) * l * w;
        }
        a.QCR[i] = q;
    }
}

void PrepareFlowStep(MixRun& r)
{
#pragma omp single
    {
        Mark(r.trace, "2");
        const double t = r.p.TIME;
        r.QIN = TableValue(r.a.QUP, r, t);
        r.ZDOWN = TableValue(r.a.ZDO, r, t);
        if (std::fabs(t) <= F32(1.0e-11f))
            r.p.TIME = 0.0;
        const double step = r.p.DTRATIO * r.p.DT;
        r.p.TIME += step;
        r.ACCOUT += step;
        r.TDISP += step;
    }
    CURVETOCARTESIANNEW(r);
    SectionDischarge(r);
    StripDepth(r);
    FrictionFactors(r);
    // The step's start state, for the means of stage 2 (stage 1's seepage overwrites H, Z).
    CopyStepStart(r.a);
}

void FLOW_CALCULATION(MixRun& r)
{
    engines::OnTeam(MixThreads(r), [&r] { FlowStages(r); });
}

void WATERSURFACE(MixRun& r)
{
#pragma omp single
    {
        Mark(r.trace, "231");
        if (r.ISTAGE == 2)
            EXCHANGEM(r);
        Mark(r.trace, "232");
    }
    InteriorContinuity(r);
#pragma omp single
    Mark(r.trace, "233");
    SideWalls(r);
#pragma omp single
    {
        DownstreamLevel(r);
        UpstreamLevel(r);
        Mark(r.trace, "235");
    }
    SEEPAGE(r);
    WETDRYZG(r);
#pragma omp single
    {
        Mark(r.trace, "236");
        if (r.ISTAGE == 2)
            EXCHANGEM(r);
        Mark(r.trace, "237");
    }
}

void EXCHANGEM(MixRun& r)
{
    MixArrays& a = r.a;
    std::swap(a.H, a.HPR);
    std::swap(a.Z, a.ZPR);
    std::swap(a.UX, a.UXPR);
    std::swap(a.VY, a.VYPR);
}

void JudgeWetDry(MixRun& r, const Array2& level, Array2& depth,
                 std::initializer_list<Array2*> ux, std::initializer_list<Array2*> vy)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
#pragma omp for schedule(static)
    for (int j = 1; j <= NY; ++j) {
        for (int i = 1; i <= NX; ++i) {
            const double d = a.DM(i, j);
            if (level(i, j) <= a.ZB(i, j) + d) {
                depth(i, j) = d;
                a.RN(i, j) = 1.0e6;
            } else {
                a.RN(i, j) = d;
            }
        }
    }
    const double closed = F32(1.0e-11f);
#pragma omp for schedule(static)
    for (int j = 1; j <= NY; ++j) {
        for (int i = 1; i <= NX - 1; ++i) {
            const double rn = i == 1        ? a.RN(1, j)
                              : i == NX - 1 ? a.RN(NX, j)
                                            : 0.5 * (a.RN(i, j) + a.RN(i + 1, j));
            if (rn > 9.0e5)
                for (Array2* f : ux)
                    (*f)(i, j) = closed;
        }
    }
#pragma omp for schedule(static)
    for (int j = 1; j <= NY - 1; ++j) {
        for (int i = 1; i <= NX; ++i) {
            const double rn = j == 1        ? a.RN(i, 1)
                              : j == NY - 1 ? a.RN(i, NY)
                                            : 0.5 * (a.RN(i, j) + a.RN(i, j + 1));
            if (rn > 9.0e5)
                for (Array2* f : vy)
                    (*f)(i, j) = closed;
        }
    }
}

void WETDRYZG(MixRun& r)
{
    MixArrays& a = r.a;
    JudgeWetDry(r, a.ZPR, a.HPR, {&a.UXPR}, {&a.VYPR});
}

// The Darcy velocities are contravariant velocities, k_s times the level gradient along each
// index; the level change divides their fluxes by the face Jacobians once, as continuity does.
void SEEPAGE(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    const double ks = F32(1.0e-5f);
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 1; ++j) {
        for (int i = 2; i <= NX - 1; ++i) {
            const double zn =
                0.25 * (a.Z(i, j) + a.Z(i + 1, j) + a.Z(i, j + 1) + a.Z(i + 1, j + 1));
            const double zs =
                0.25 * (a.Z(i, j) + a.Z(i + 1, j) + a.Z(i, j - 1) + a.Z(i + 1, j - 1));
            a.UG(i, j) =
                -ks * (a.XOWN(i, j) * (a.Z(i + 1, j) - a.Z(i, j)) + a.XCRS(i, j) * (zn - zs));
        }
    }
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 2; ++j) {
        for (int i = 2; i <= NX - 1; ++i) {
            const double ze =
                0.25 * (a.Z(i, j) + a.Z(i, j + 1) + a.Z(i + 1, j) + a.Z(i + 1, j + 1));
            const double zw =
                0.25 * (a.Z(i, j) + a.Z(i, j + 1) + a.Z(i - 1, j) + a.Z(i - 1, j + 1));
            a.VG(i, j) =
                -ks * (a.EOWN(i, j) * (a.Z(i, j + 1) - a.Z(i, j)) + a.ECRS(i, j) * (ze - zw));
        }
    }
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 1; ++j) {
        a.UG(1, j) = a.UG(2, j);
        a.UG(NX, j) = a.UG(NX - 1, j);
        a.VG(1, j) = 0.0;
        a.VG(NX, j) = a.VG(NX - 1, j);
    }
#pragma omp for schedule(static)
    for (int i = 1; i <= NX; ++i) {
        a.UG(i, 1) = a.UG(i, 2);
        a.UG(i, NY) = a.UG(i, NY - 1);
        a.VG(i, 1) = 0.0;
        a.VG(i, NY - 1) = 0.0;
    }
#pragma omp for schedule(static)
    for (int j = 1; j <= NY; ++j)
        for (int i = 1; i <= NX; ++i)
            a.ZG(i, j) = a.ZPR(i, j) > a.ZB(i, j) + a.DM(i, j) ? a.ZB(i, j) : a.ZPR(i, j);
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 1; ++j) {
        for (int i = 2; i <= NX - 2; ++i) {
            auto thickness = [&](int k, int l) {
                return 0.5 * (a.ZG(i, j) + a.ZG(k, l)) - 0.5 * (a.ZBG(i, j) + a.ZBG(k, l));
            };
            const double je = a.XJF(i, j);
            const double jw = a.XJF(i - 1, j);
            const double jn = a.EJF(i, j);
            const double js = a.EJF(i, j - 1);
            a.DZG(i, j) = -NodeJacobian(a, i, j) * r.p.DT
                          * (a.UG(i, j) * thickness(i + 1, j) / je
                             - a.UG(i - 1, j) * thickness(i - 1, j) / jw
                             + a.VG(i, j) * thickness(i, j + 1) / jn
                             - a.VG(i, j - 1) * thickness(i, j - 1) / js);
            const double zt = a.ZB(i, j) + a.DM(i, j);
            const double z0 = a.ZPR(i, j);
            double z = 0.0;
            if (z0 > zt) {
                z = z0 + kPorosity * a.DZG(i, j);
                if (z <= zt)
                    z = zt + (z - zt) / kPorosity;
            } else {
                z = z0 + a.DZG(i, j);
                if (z > zt)
                    z = zt + kPorosity * (z - zt);
            }
            a.ZPR(i, j) = z;
            a.Z(i, j) = z;
            a.HPR(i, j) = std::max(z - a.ZB(i, j), a.DM(i, j));
            a.H(i, j) = a.HPR(i, j);
        }
    }
}

}  // namespace veks::mixsolve
