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
#include "VectorRows.h"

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
#pragma omp for schedule(static) nowait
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

// A level change dz from zOld across the top zt of the porous surface layer: below the top
// only the pores take the water. Both sides are computed, so that a row loop vectorises.
[[gnu::always_inline]] inline double PorousLevel(double zOld, double dz, double zt)
{
    const double above = zOld + dz;
    const double aboveIn = above <= zt ? zt + (above - zt) / kPorosity : above;
    const double below = zOld + dz / kPorosity;
    const double belowOut = below > zt ? zt + kPorosity * (below - zt) : below;
    return zOld > zt ? aboveIn : belowOut;
}

// The rows of InteriorContinuity around node row j: N the next, S the one before.
struct RowContinuity {
    const double *h, *hN, *hS, *ux, *vy, *vyS, *xjf, *ejf, *ejfS, *t, *tS, *z, *zpr1, *zb, *dm;
    double *zpr, *hpr;
    double dt;
};

// Nodes i0 .. i1 of a row of InteriorContinuity, stage 2 when Second.
template <bool Second>
VEKS_ROW_KERNEL void ContinuityRow(const RowContinuity a, int i0, int i1)
{
    const double dt = a.dt;
#pragma omp simd
    for (int i = i0; i <= i1; ++i) {
        const double he = 0.5 * (a.h[i] + a.h[i + 1]) / a.xjf[i];
        const double hw = 0.5 * (a.h[i] + a.h[i - 1]) / a.xjf[i - 1];
        const double hn = 0.5 * (a.h[i] + a.hN[i]) / a.ejf[i];
        const double hs = 0.5 * (a.h[i] + a.hS[i]) / a.ejfS[i];
        const double d = (a.ux[i] * he - a.ux[i - 1] * hw) + (a.vy[i] * hn - a.vyS[i] * hs);
        const double jn = 0.25 * (a.t[i] + a.t[i - 1] + a.tS[i] + a.tS[i - 1]);
        const double dz = Second ? -0.5 * dt * d * jn : -dt * d * jn;
        const double zOld = Second ? 0.5 * (a.zpr1[i] + a.z[i]) : a.z[i];
        const double z = PorousLevel(zOld, dz, a.zb[i] + a.dm[i]);
        a.zpr[i] = z;
        a.hpr[i] = z - a.zb[i];
    }
}

void ContinuityOfRow(MixRun& r, bool second, int j)
{
    MixArrays& a = r.a;
    auto row = [j](Array2& f, int dj) { return &f(0, j + dj); };
    const RowContinuity w{row(a.H, 0),           row(a.H, 1),       row(a.H, -1),
                          row(a.UX, 0),          row(a.VY, 0),      row(a.VY, -1),
                          a.XIF.jf().row(j),     a.ETF.jf().row(j), a.ETF.jf().row(j - 1),
                          row(a.TRAFL, 0),       row(a.TRAFL, -1),  row(a.Z, 0),
                          row(a.ZPR1, 0),        row(a.ZB, 0),      row(a.DM, 0),
                          row(a.ZPR, 0),         row(a.HPR, 0),     r.p.DT};
    if (second)
        ContinuityRow<true>(w, 2, r.NX - 2);
    else
        ContinuityRow<false>(w, 2, r.NX - 2);
}

// Bank row `to` takes the levels of row `from` beside it.
void SideWall(MixRun& r, int to, int from)
{
    MixArrays& a = r.a;
    for (int i = 1; i <= r.NX; ++i) {
        a.ZPR(i, to) = a.ZPR(i, from);
        a.HPR(i, to) = a.ZPR(i, to) - a.ZB(i, to);
    }
}

// What the levels at the ends of the rows take: the Froude numbers of the sections next to the
// outlet and the inlet, and the mean step of the bed from the first section to the second.
struct EndSections {
    double frDown = 0.0;
    double frUp = 0.0;
    double delta = 0.0;
};

EndSections EndSectionsOf(const MixRun& r)
{
    EndSections e;
    e.frDown = SectionFroude(r, r.NX - 1);
    e.frUp = SectionFroude(r, 2);
    double first = 0.0;
    double second = 0.0;
    for (int j = 2; j <= r.NY - 1; ++j) {
        first += r.a.ZB(1, j);
        second += r.a.ZB(2, j);
    }
    e.delta = (first - second) / (r.NY - 2);
    return e;
}

// The levels at the ends of row j. In subcritical flow the last node takes the downstream
// level and the node before it lies on the surface between the last interior node and that
// level, so that a drawdown or backwater runs on to the outlet instead of bending to the bed
// slope over the last cell; the first node keeps the bed's step from the second in
// subcritical flow.
void LevelsAtEnds(MixRun& r, const EndSections& e, int j)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    if (e.frDown > 1.0) {
        const double s = r.SLOPE * r.DXDOWN;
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
    if (e.frUp <= 1.0) {
        a.ZPR(1, j) = a.ZPR(2, j) + e.delta;
        a.HPR(1, j) = a.ZPR(1, j) - a.ZB(1, j);
    }
}

// Nodes i0 .. i1 of a row: dry where the level is not over the bed, with the grain diameter
// for depth, and the mark RN of every node (1e6 dry, else the diameter).
VEKS_ROW_KERNEL void DryRow(const double* level, const double* zb, const double* dm, double* depth,
                            double* rn, int i0, int i1)
{
#pragma omp simd
    for (int i = i0; i <= i1; ++i) {
        const double d = dm[i];
        const bool dry = level[i] <= zb[i] + d;
        depth[i] = dry ? d : depth[i];
        rn[i] = dry ? 1.0e6 : d;
    }
}

// Closes faces k0 .. k1 of a row whose mean mark of the nodes (a[k] and b[k]) is dry.
VEKS_ROW_KERNEL void CloseRow(const double* a, const double* b, double* f, int k0, int k1,
                              double closed)
{
#pragma omp simd
    for (int k = k0; k <= k1; ++k)
        f[k] = 0.5 * (a[k] + b[k]) > 9.0e5 ? closed : f[k];
}

// The same for the faces of a bank row, which take the mark of their bank node.
VEKS_ROW_KERNEL void CloseBankRow(const double* rn, double* f, int k0, int k1, double closed)
{
#pragma omp simd
    for (int k = k0; k <= k1; ++k)
        f[k] = rn[k] > 9.0e5 ? closed : f[k];
}

void CloseEndFace(double rn, double& f, double closed)
{
    if (rn > 9.0e5)
        f = closed;
}

void CopyStepStart(MixArrays& a)
{
    const std::size_t n = a.H.values().size();
#pragma omp for schedule(static) nowait
    for (std::size_t k = 0; k < n; ++k) {
        a.HPR1.values()[k] = a.H.values()[k];
        a.ZPR1.values()[k] = a.Z.values()[k];
    }
}

// The Darcy velocities of node row j (2 .. NY - 1) from the current level: UG of its faces, VG
// of those of the rows up to NY - 2, the end faces, and the bank rows beside rows 2 and
// NY - 1. They are contravariant velocities, k_s times the level gradient along each index.
void SeepageVelocitiesOfRow(MixRun& r, int j)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    const double ks = F32(1.0e-5f);
    for (int i = 2; i <= NX - 1; ++i) {
        const double zn = 0.25 * (a.Z(i, j) + a.Z(i + 1, j) + a.Z(i, j + 1) + a.Z(i + 1, j + 1));
        const double zs = 0.25 * (a.Z(i, j) + a.Z(i + 1, j) + a.Z(i, j - 1) + a.Z(i + 1, j - 1));
        a.UG(i, j) = -ks * (a.XIF.own()(i, j) * (a.Z(i + 1, j) - a.Z(i, j))
                            + a.XIF.cross()(i, j) * (zn - zs));
    }
    if (j <= NY - 2) {
        for (int i = 2; i <= NX - 1; ++i) {
            const double ze =
                0.25 * (a.Z(i, j) + a.Z(i, j + 1) + a.Z(i + 1, j) + a.Z(i + 1, j + 1));
            const double zw =
                0.25 * (a.Z(i, j) + a.Z(i, j + 1) + a.Z(i - 1, j) + a.Z(i - 1, j + 1));
            a.VG(i, j) = -ks * (a.ETF.own()(i, j) * (a.Z(i, j + 1) - a.Z(i, j))
                                + a.ETF.cross()(i, j) * (ze - zw));
        }
    }
    a.UG(1, j) = a.UG(2, j);
    a.UG(NX, j) = a.UG(NX - 1, j);
    a.VG(1, j) = 0.0;
    a.VG(NX, j) = a.VG(NX - 1, j);
    if (j == 2) {
        for (int i = 1; i <= NX; ++i) {
            a.UG(i, 1) = a.UG(i, 2);
            a.VG(i, 1) = 0.0;
        }
    }
    if (j == NY - 1) {
        for (int i = 1; i <= NX; ++i) {
            a.UG(i, NY) = a.UG(i, NY - 1);
            a.VG(i, NY - 1) = 0.0;
        }
    }
}

// The level ZG of the water in the porous layer at nodes i0 .. i1 of row j: the bed where the
// water stands over the layer's top, else the level.
void GroundLevels(MixArrays& a, int j, int i0, int i1)
{
    for (int i = i0; i <= i1; ++i)
        a.ZG(i, j) = a.ZPR(i, j) > a.ZB(i, j) + a.DM(i, j) ? a.ZB(i, j) : a.ZPR(i, j);
}

// The rows of the seepage level change around node row j: N the next, S the one before.
struct RowSeepage {
    const double *zg, *zgN, *zgS, *zbg, *zbgN, *zbgS, *ug, *vg, *vgS, *xjf, *ejf, *ejfS, *t, *tS;
    const double *zb, *dm;
    double *dzg, *zpr, *z, *hpr, *h;
    double dt;
};

// Nodes i0 .. i1 of a row: the level change of the seepage fluxes through the porous layer,
// whose pores only take the water below its top. The fluxes divide by the face Jacobians
// once, as continuity does.
VEKS_ROW_KERNEL void SeepageRow(const RowSeepage a, int i0, int i1)
{
#pragma omp simd
    for (int i = i0; i <= i1; ++i) {
        auto thickness = [&](const double* zg, const double* zbg, int k) {
            return 0.5 * (a.zg[i] + zg[k]) - 0.5 * (a.zbg[i] + zbg[k]);
        };
        const double je = a.xjf[i];
        const double jw = a.xjf[i - 1];
        const double jn = a.ejf[i];
        const double js = a.ejfS[i];
        const double node = 0.25 * (a.t[i] + a.t[i - 1] + a.tS[i] + a.tS[i - 1]);
        const double dzg = -node * a.dt
                           * (a.ug[i] * thickness(a.zg, a.zbg, i + 1) / je
                              - a.ug[i - 1] * thickness(a.zg, a.zbg, i - 1) / jw
                              + a.vg[i] * thickness(a.zgN, a.zbgN, i) / jn
                              - a.vgS[i] * thickness(a.zgS, a.zbgS, i) / js);
        a.dzg[i] = dzg;
        const double zt = a.zb[i] + a.dm[i];
        const double z0 = a.zpr[i];
        const double above = z0 + kPorosity * dzg;
        const double aboveIn = above <= zt ? zt + (above - zt) / kPorosity : above;
        const double below = z0 + dzg;
        const double belowOut = below > zt ? zt + kPorosity * (below - zt) : below;
        const double z = z0 > zt ? aboveIn : belowOut;
        a.zpr[i] = z;
        a.z[i] = z;
        const double h = std::max(z - a.zb[i], a.dm[i]);
        a.hpr[i] = h;
        a.h[i] = h;
    }
}

void SeepageOfRow(MixRun& r, int j)
{
    MixArrays& a = r.a;
    auto row = [j](Array2& f, int dj) { return &f(0, j + dj); };
    const RowSeepage w{row(a.ZG, 0),  row(a.ZG, 1),    row(a.ZG, -1),    row(a.ZBG, 0),
                       row(a.ZBG, 1), row(a.ZBG, -1),  row(a.UG, 0),     row(a.VG, 0),
                       row(a.VG, -1), a.XIF.jf().row(j),
                       a.ETF.jf().row(j), a.ETF.jf().row(j - 1),
                       row(a.TRAFL, 0), row(a.TRAFL, -1), row(a.ZB, 0),  row(a.DM, 0),
                       row(a.DZG, 0), row(a.ZPR, 0),   row(a.Z, 0),      row(a.HPR, 0),
                       row(a.H, 0),   r.p.DT};
    SeepageRow(w, 2, r.NX - 2);
}

// Node row j of a wet/dry judgment: its dry nodes from the level over the bed, and its
// first-index faces closed in every array of ux.
void DryRowAndItsFaces(MixRun& r, const Array2& level, Array2& depth,
                       std::initializer_list<Array2*> ux, int j)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    DryRow(level.row(j), a.ZB.row(j), a.DM.row(j), &depth(0, j), &a.RN(0, j), 1, NX);
    const double closed = F32(1.0e-11f);
    // A face takes the mark of the two nodes beside it, a face at an end of its line that of
    // the end node.
    const double* rn = &a.RN(0, j);
    for (Array2* f : ux) {
        double* row = &(*f)(0, j);
        CloseEndFace(rn[1], row[1], closed);
        CloseRow(rn, rn + 1, row, 2, NX - 2, closed);
        if (NX - 1 > 1)
            CloseEndFace(rn[NX], row[NX - 1], closed);
    }
}

// The second-index faces of row j closed in every array of vy, from the marks of node rows j
// and j + 1; a bank row takes those of its bank nodes.
void CloseFacesAcross(MixRun& r, std::initializer_list<Array2*> vy, int j)
{
    MixArrays& a = r.a;
    const int NY = r.NY;
    const double closed = F32(1.0e-11f);
    const bool bank = j == 1 || j == NY - 1;
    const double* rn = &a.RN(0, j == NY - 1 ? NY : j);
    const double* rnN = bank ? rn : &a.RN(0, j + 1);
    for (Array2* f : vy) {
        double* row = &(*f)(0, j);
        if (bank)
            CloseBankRow(rn, row, 1, r.NX, closed);
        else
            CloseRow(rn, rnN, row, 1, r.NX, closed);
    }
}

// The ends of row j and their ground levels, and the wet/dry judgment of a bank row.
void EdgesOfRow(MixRun& r, const EndSections& e, int j, bool bank)
{
    MixArrays& a = r.a;
    LevelsAtEnds(r, e, j);
    GroundLevels(a, j, 1, 1);
    GroundLevels(a, j, r.NX - 1, r.NX);
    if (bank) {
        GroundLevels(a, j, 2, r.NX - 2);
        DryRowAndItsFaces(r, a.ZPR, a.HPR, {&a.UXPR}, j);
    }
}

// The continuity pass of a stage, seepage and wet/dry judgment included, on every thread of
// the team; the marks around it are the caller's. A node row's continuity, its seepage
// velocities (from the level at the start of the pass), its ends and its ground levels share
// one loop; the rows beside the banks take the bank rows with them, whose levels are those of
// the row beside before its ends are set. A row's seepage and its wet/dry judgment share the
// next. The closing of the second-index faces does not wait at its end.
void ContinuityStage(MixRun& r, bool second)
{
    MixArrays& a = r.a;
    const int NY = r.NY;
    // Every thread finds the same values.
    const EndSections e = EndSectionsOf(r);
    engines::OnFirstThread([&r, &e] {
        r.FRDOWN = e.frDown;
        r.FRUP = e.frUp;
        for (const char* marker : {"233", "235"})
            Mark(r.trace, marker);
    });
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 1; ++j) {
        ContinuityOfRow(r, second, j);
        SeepageVelocitiesOfRow(r, j);
        GroundLevels(a, j, 2, r.NX - 2);
        if (j == 2)
            SideWall(r, 1, 2);
        if (j == NY - 1)
            SideWall(r, NY, NY - 1);
        if (j == 2)
            EdgesOfRow(r, e, 1, true);
        EdgesOfRow(r, e, j, false);
        if (j == NY - 1)
            EdgesOfRow(r, e, NY, true);
    }
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 1; ++j) {
        SeepageOfRow(r, j);
        DryRowAndItsFaces(r, a.ZPR, a.HPR, {&a.UXPR}, j);
    }
#pragma omp for schedule(static) nowait
    for (int j = 1; j <= NY - 1; ++j)
        CloseFacesAcross(r, {&a.VYPR}, j);
}

// The step on every thread of the team: the loops are shared out among them, the serial parts
// and the trace run on the first thread. The new arrays of stage 2 are the current ones of
// stage 1: the arrays are exchanged at the start of stage 2 and once more at its end; the
// exchanges after its continuity and before its momentum undo each other and are left out.
void FlowStages(MixRun& r)
{
    PrepareFlowStep(r);
    engines::OnFirstThread([&r] {
        r.ISTAGE = 1;
        for (const char* marker : {"23", "231", "232"})
            Mark(r.trace, marker);
    });
    ContinuityStage(r, false);
    engines::OnFirstThread([&r] {
        for (const char* marker : {"236", "237", "24"})
            Mark(r.trace, marker);
    });
    MomentumStage(r, false);
    engines::OnFirstThread([&r] {
        Mark(r.trace, "246");
        r.ISTAGE = 2;
        for (const char* marker : {"25", "231"})
            Mark(r.trace, marker);
        EXCHANGEM(r);
        Mark(r.trace, "232");
    });
#pragma omp barrier
    ContinuityStage(r, true);
    engines::OnFirstThread([&r] {
        for (const char* marker : {"236", "237", "26"})
            Mark(r.trace, marker);
    });
    MomentumStage(r, true);
    engines::OnFirstThread([&r] {
        EXCHANGEM(r);
        for (const char* marker : {"246", "271", "272", "273"})
            Mark(r.trace, marker);
        if (r.TDISP >= r.p.DTDISP - F32(0.001f) * r.p.DT) {
            if (r.io.out)
                PrintStatusBlock(r, *r.io.out);
            r.TDISP = 0.0;
        }
    });
#pragma omp barrier
}

}  // namespace

void SectionDischarge(MixRun& r)
{
    MixArrays& a = r.a;
#pragma omp for schedule(static) nowait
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
    engines::OnFirstThread([&r] {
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
    });
    CURVETOCARTESIANNEW(r);
    SectionDischarge(r);
    StripDepth(r);
    // The step's start state, for the means of stage 2 (stage 1's seepage overwrites H, Z).
    CopyStepStart(r.a);
#pragma omp barrier
    FrictionFactors(r);
}

void FLOW_CALCULATION(MixRun& r)
{
    engines::OnTeam(MixThreads(r), [&r] { FlowStages(r); });
}

void WATERSURFACE(MixRun& r)
{
    const bool second = r.ISTAGE == 2;
    engines::OnOneThread([&r, second] {
        Mark(r.trace, "231");
        if (second)
            EXCHANGEM(r);
        Mark(r.trace, "232");
    });
    ContinuityStage(r, second);
#pragma omp barrier
    engines::OnOneThread([&r, second] {
        Mark(r.trace, "236");
        if (second)
            EXCHANGEM(r);
        Mark(r.trace, "237");
    });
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
#pragma omp for schedule(static)
    for (int j = 1; j <= r.NY; ++j)
        DryRowAndItsFaces(r, level, depth, ux, j);
#pragma omp for schedule(static)
    for (int j = 1; j <= r.NY - 1; ++j)
        CloseFacesAcross(r, vy, j);
}

void WETDRYZG(MixRun& r)
{
    MixArrays& a = r.a;
    JudgeWetDry(r, a.ZPR, a.HPR, {&a.UXPR}, {&a.VYPR});
}

}  // namespace veks::mixsolve
