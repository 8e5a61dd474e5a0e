/*
 * Turns the hydrograph values of the moment into boundary values of discharge and depth, then
 * steps the depth of the inner cells and forms the old and new levels. The boundary routine moves
 * counters kept in the state, so it runs once a step. It must come before the row routine, which
 * fills hN only in the cells 2..NI-2 and reads the end depths when it builds the levels.
 */
#include "BedLoadFlow.h"

#include "BedLoadStart.h"

#include <algorithm>
#include <cmath>

namespace veks::bedsolve {

namespace {

// Row k of the table; past its end the last row holds.
double Row(const std::vector<double>& column, int nhq, int k)
{
    return column[std::clamp(k, 1, nhq)];
}

}  // namespace

void ApplyHydrographBoundaries(BedLoadState& s, const BedLoadParams& p,
                               const BedLoadHydrograph& hq)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    // With hqSteps = 4 the first three calls give f = 1/4, 2/4 and 3/4, and the fourth moves to
    // the next row with f = 0.
    if (++s.hqSubstep == hq.hqSteps) {
        ++s.hqRow;
        s.hqSubstep = 0;
    }
    const int k = s.hqRow;
    const double f = static_cast<double>(s.hqSubstep) / static_cast<double>(hq.hqSteps);
    // Past the table both k and k + 1 clamp to the last row, so the difference is 0 and the value
    // holds.
    const double q = Row(hq.hqQ, hq.nhq, k) + f * (Row(hq.hqQ, hq.nhq, k + 1) - Row(hq.hqQ, hq.nhq, k));
    const double level =
        Row(hq.hqH, hq.nhq, k) + f * (Row(hq.hqH, hq.nhq, k + 1) - Row(hq.hqH, hq.nhq, k));

    SpreadRowDischarge(s, 1, q);
    for (int j = 1; j <= NJ - 1; ++j)
        s.QxiN(2, j) = s.QxiN(1, j) / s.Jf(1, j) * s.Jf(2, j);
    for (int j = 1; j <= NJ - 1; ++j) {
        const double out = s.Qxi(NI - 1, j) / s.Jf(NI - 1, j) * s.Jf(NI, j);
        s.QxiN(NI, j) = out;
        s.Qxi(NI, j) = out;
    }
    for (int j = 1; j <= NJ; ++j) {
        s.QetN(1, j) = 0.0;
        for (int i : {NI - 1, NI}) {
            s.QetN(i, j) = s.QetN(NI - 2, j);
            s.Qet(i, j) = s.QetN(NI - 2, j);
            s.Vet(i, j) = s.Vet(NI - 2, j);
        }
    }

    const int jc = s.centreNode();
    const double ds = std::hypot(s.x(2, jc) - s.x(1, jc), s.y(2, jc) - s.y(1, jc));
    double levelSum = 0.0;
    int wet = 0;
    for (int j = 1; j <= NJ - 1; ++j) {
        if (s.h(2, j) > p.minDepth) {
            levelSum += s.h(2, j) + s.zc(2, j);
            ++wet;
        }
    }
    // The wet cells of column 2 share one mean level, carried upstream by the bed slope: mean
    // 5.00, slope 0.001 and ds 10 give 5.01, so a bed at 4.51 gets a depth of 0.50.
    for (int j = 1; j <= NJ - 1; ++j) {
        const double d = wet > 0 ? p.slope * ds + levelSum / wet - s.zc(1, j) : 0.0;
        s.hN(1, j) = d > 0.0 ? d : 0.0;
    }
    for (int j = 1; j <= NJ - 1; ++j) {
        const double d = level - s.zc(NI - 1, j);
        s.hN(NI - 1, j) = s.hN(NI, j) = d >= p.minDepth ? d : 0.0;
    }
}

namespace {

// hN of the cells 2..NI-2 of row j by continuity.
void ContinuityRow(BedLoadState& s, const BedLoadParams& p, int j)
{
    for (int i = 2; i <= s.NI - 2; ++i) {
        const double alongI =
            s.Qxi(i + 1, j) / s.iFace.J(i + 1, j) - s.Qxi(i, j) / s.iFace.J(i, j);
        const double alongJ =
            s.Qet(i, j + 1) / s.jFace.J(i, j + 1) - s.Qet(i, j) / s.jFace.J(i, j);
        const double R = -(alongI / p.dxi + alongJ / p.deta) * s.Jcell(i, j) * p.dt;
        // With the history set to R, 1.5 R - 0.5 R leaves R, a plain Euler first step.
        if (s.KSTEP == 1)
            s.dhdtOld(i, j) = R;
        s.hN(i, j) = s.h(i, j) + 1.5 * R - 0.5 * s.dhdtOld(i, j);
        s.dhdtOld(i, j) = R;
        // A cell that would go negative is emptied and its history cleared, so the next step does
        // not extrapolate from the drainage that emptied it.
        if (s.hN(i, j) < 0.0) {
            s.hN(i, j) = 0.0;
            s.dhdtOld(i, j) = 0.0;
        }
    }
}

// The levels of row j, in loops over the whole row that the compiler turns into vector code.
void LevelRow(BedLoadState& s, int j)
{
    const int NI = s.NI;
    const double* h = s.h.row(j);
    const double* hN = s.hN.row(j);
    const double* zc = s.zc.row(j);
    double* level = s.level.row(j);
    double* newLevel = s.newLevel.row(j);
    for (int i = 0; i <= NI; ++i)
        level[i] = h[i] + zc[i];
    for (int i = 0; i <= NI; ++i)
        newLevel[i] = hN[i] + zc[i];
}

}  // namespace

void SolveContinuityAndLevelsRow(BedLoadState& s, const BedLoadParams& p, int j)
{
    // A row's levels read only its own new depths.
    if (j >= 1 && j <= s.NJ - 1)
        ContinuityRow(s, p, j);
    LevelRow(s, j);
}

}  // namespace veks::bedsolve
