#include "MixCurve.h"

#include "MixGrid.h"
#include "MixMomentum.h"
#include "MixState.h"
#include "MixStep.h"
#include "Rounding.h"
#include "TeamRegion.h"

#include <algorithm>
#include <cmath>

namespace veks::mixsolve {

using engines::F32;

namespace {

const double kStill = F32(1.0e-11f);
const double kTiny = F32(1.0e-10f);
const double kLogA = F32(8.5f);

void InteriorCell(MixRun& r, int i, int j)
{
    MixArrays& a = r.a;
    double u = a.UCFL(i, j);
    const double v = a.VCFL(i, j);
    if (std::fabs(u) <= kStill && std::fabs(v) <= kStill) {
        a.UBEDCFL(i, j) = 0.0;
        a.VBEDCFL(i, j) = 0.0;
        a.RAFL(i, j) = 1.0e10;
        return;
    }
    if (std::fabs(u) < kStill) {
        a.UCFL(i, j) = kStill;
        u = kStill;
    }
    const double theta = std::atan2(v, u);
    const double q2 = u * u + v * v;
    const double q = std::sqrt(q2);
    const double ds = a.CDS(i, j);
    const double du = (u + a.UCFL(i + 1, j)) / 2.0 - (u + a.UCFL(i - 1, j)) / 2.0;
    const double dv = (v + a.VCFL(i + 1, j)) / 2.0 - (v + a.VCFL(i - 1, j)) / 2.0;
    const double phi = theta + F32(4.712388f);
    double curv = (du * std::cos(phi) + dv * std::sin(phi)) / ds * q2;
    if (std::fabs(curv) < 1.0e-35)
        curv = 1.0e-35;
    if (q2 < F32(2.0e-21f)) {
        a.RAFL(i, j) = F32(1.0e-21f);
    } else {
        const double radius = std::pow(q2, 1.5) / curv;
        a.RAFL(i, j) = std::fabs(radius) >= 1.0e10 ? 1.0e10 : radius;
    }
    const double ub = kLogA * q * a.FRC(i, j);
    const double hc = 0.25 * (a.H(i, j) + a.H(i + 1, j) + a.H(i, j + 1) + a.H(i + 1, j + 1));
    const double ratio = std::min(a.CDB(i, j) / 2.0 / hc, 1.0);
    double vn = -(hc * r.p.CSEC * ub / a.RAFL(i, j)) * ratio;
    if (std::fabs(vn) >= 100.0)
        vn = 0.0;
    const double turn = std::fabs(u) < kTiny && std::fabs(v) < kTiny ? 0.0 : theta;
    a.UBEDCFL(i, j) = ub * std::cos(turn) - vn * std::sin(turn);
    a.VBEDCFL(i, j) = ub * std::sin(turn) + vn * std::cos(turn);
}

void GridComponents(MixArrays& a, int i, int j)
{
    a.UBEDFL(i, j) = a.GUXFL(i, j) * a.UBEDCFL(i, j) + a.GUYFL(i, j) * a.VBEDCFL(i, j);
    a.VBEDFL(i, j) = a.EAXFL(i, j) * a.UBEDCFL(i, j) + a.EAYFL(i, j) * a.VBEDCFL(i, j);
}

void CopyCell(MixArrays& a, int fi, int fj, int ti, int tj)
{
    for (Array2* f : {&a.UBEDCFL, &a.VBEDCFL, &a.UBEDFL, &a.VBEDFL, &a.RAFL})
        (*f)(ti, tj) = (*f)(fi, fj);
}

// The first column: the near-bed speed of the Manning law along the streamwise speed of
// both velocity components, no secondary flow.
void InflowColumn(MixRun& r)
{
    MixArrays& a = r.a;
    for (int j = 1; j <= r.NY; ++j) {
        const int jm = std::max(j - 1, 1);
        const int jc = std::min(j, r.NY - 1);
        const double ua = (a.UCFL(1, jc) + a.UCFL(1, jm)) / 2.0;
        const double va = (a.VCFL(1, jc) + a.VCFL(1, jm)) / 2.0;
        const double hr = (a.RDY(1, jc) + a.RDY(1, jm)) / 2.0;
        const double us = US_AVE(ua, va, hr, a.CMN(1, j));
        const double u = a.UCFL(1, j);
        const double v = a.VCFL(1, j);
        const double turn = std::fabs(u) < kTiny && std::fabs(v) < kTiny ? 0.0 : std::atan2(v, u);
        a.UBEDCFL(1, j) = kLogA * us * std::cos(turn);
        a.VBEDCFL(1, j) = kLogA * us * std::sin(turn);
    }
}

// The bank rows take the cells of the rows beside them, from i = 2 on.
void CopyToBankRow(MixArrays& a, int nx, int from, int to)
{
    for (int i = 2; i <= nx - 1; ++i)
        CopyCell(a, i, from, i, to);
}

// The ends of row j: the last two columns take the cells of column NX - 2, the first those of
// column 2; and the velocities that are all but still are set still.
void RowEnds(MixArrays& a, int nx, int j)
{
    for (int i : {nx - 1, nx}) {
        a.UBEDCFL(i, j) = a.UBEDCFL(nx - 2, j);
        a.VBEDCFL(i, j) = a.VBEDCFL(nx - 2, j);
        a.UBEDFL(i, j) = a.UBEDFL(nx - 2, j);
        a.RAFL(i, j) = a.RAFL(nx - 2, j);
        a.VBEDFL(i, j) = kStill;
    }
    a.UBEDFL(1, j) = a.UBEDFL(2, j);
    a.RAFL(1, j) = a.RAFL(2, j);
    a.VBEDFL(1, j) = kStill;
    for (int i = 1; i <= nx; ++i) {
        for (Array2* f : {&a.UBEDCFL, &a.VBEDCFL, &a.UBEDFL, &a.VBEDFL})
            if (std::fabs((*f)(i, j)) <= kStill)
                (*f)(i, j) = kStill;
    }
}

// CURVE on every thread of the team: the rows are shared out, the first column runs on the
// first thread beside them (it reads no cell of the others).
void CurveStages(MixRun& r)
{
    MixArrays& a = r.a;
    const int NX = r.NX;
    const int NY = r.NY;
    engines::OnFirstThread([&r, &a, NX, NY] {
        InflowColumn(r);
        // Without interior rows the bank rows take each other's cells.
        if (NY - 2 < 2) {
            CopyToBankRow(a, NX, 2, 1);
            CopyToBankRow(a, NX, NY - 2, NY - 1);
        }
    });
    // A cell reads the velocities of its own row only, the one before it already set: the
    // rows are shared out among the threads. The bank rows take theirs with the rows beside
    // them, before the ends of those rows are set.
#pragma omp for schedule(static)
    for (int j = 2; j <= NY - 2; ++j) {
        for (int i = 2; i <= NX - 2; ++i) {
            InteriorCell(r, i, j);
            GridComponents(a, i, j);
        }
        if (j == 2)
            CopyToBankRow(a, NX, 2, 1);
        if (j == NY - 2)
            CopyToBankRow(a, NX, NY - 2, NY - 1);
    }
#pragma omp for schedule(static)
    for (int j = 1; j <= NY; ++j)
        RowEnds(a, NX, j);
}

}  // namespace

void CURVE(MixRun& r)
{
    engines::OnTeam(MixThreads(r), [&r] { CurveStages(r); });
}

}  // namespace veks::mixsolve
