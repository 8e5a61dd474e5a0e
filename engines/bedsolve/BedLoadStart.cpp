/*
 * Turns the node coordinates into grid metrics, then gives the run its first depths, discharges
 * and face velocities. The metrics come first, because spreading a discharge over a row divides by
 * face means of J. A cold start builds levels, depths and discharges in that order, while a
 * continued run copies its loaded depth and discharges into the new-step arrays. Both paths end by
 * dividing discharges by face depths.
 */
#include "BedLoadStart.h"

#include "BedLoadConstants.h"

#include <cmath>

namespace veks::bedsolve {

namespace {

// Derivative of f along i (dj = 0) or j (di = 0) at a node: central inside, one-sided at the ends.
double NodeDerivative(const Field& f, int i, int j, int di, int dj, int last, double spacing)
{
    const int k = di != 0 ? i : j;
    if (k == 1)
        return (f(i + di, j + dj) - f(i, j)) / spacing;
    if (k == last)
        return (f(i, j) - f(i - di, j - dj)) / spacing;
    return (f(i + di, j + dj) - f(i - di, j - dj)) / (2.0 * spacing);
}

// Face velocities of the current depth and discharges.
void ComputeFaceVelocities(BedLoadState& s, const BedLoadParams& p)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    for (int i = 1; i <= NI; ++i) {
        // At the first and last row both indices fall on the same cell, so the end faces take the
        // depth of the adjoining cell, 1 or NI - 1, instead of a mean.
        const int im = i == 1 ? 1 : i - 1;
        const int ip = i == NI ? NI - 1 : i;
        for (int j = 1; j <= NJ; ++j) {
            const double hf = 0.5 * (s.h(im, j) + s.h(ip, j));
            s.Uxi(i, j) = hf >= p.minDepth ? s.Qxi(i, j) / hf : 0.0;
            // The faces j = 1 and j = NJ are the banks, which let no flow through.
            if (j == 1 || j == NJ) {
                s.Vet(i, j) = 0.0;
                continue;
            }
            const double hg = 0.5 * (s.h(ip, j - 1) + s.h(ip, j));
            s.Vet(i, j) = hg < p.minDepth ? 0.0 : s.Qet(i, j) / hg;
        }
    }
}

}  // namespace

std::optional<std::pair<int, int>> ComputeBedLoadMetrics(BedLoadState& s)
{
    std::optional<std::pair<int, int>> bad;
    for (int j = 1; j <= s.NJ; ++j) {
        for (int i = 1; i <= s.NI; ++i) {
            s.xxi(i, j) = NodeDerivative(s.x, i, j, 1, 0, s.NI, 1.0);
            s.yxi(i, j) = NodeDerivative(s.y, i, j, 1, 0, s.NI, 1.0);
            s.xet(i, j) = NodeDerivative(s.x, i, j, 0, 1, s.NJ, 1.0);
            s.yet(i, j) = NodeDerivative(s.y, i, j, 0, 1, s.NJ, 1.0);
            const double det = s.xxi(i, j) * s.yet(i, j) - s.xet(i, j) * s.yxi(i, j);
            // Written as a negation so that a NaN determinant is caught too. The loop still fills
            // the remaining nodes, and only the first bad one is kept.
            if (!(det > 0.0) && !bad)
                bad = std::make_pair(i, j);
            s.J(i, j) = 1.0 / det;
            s.xix(i, j) = s.J(i, j) * s.yet(i, j);
            s.xiy(i, j) = -s.J(i, j) * s.xet(i, j);
            s.etx(i, j) = -s.J(i, j) * s.yxi(i, j);
            s.ety(i, j) = s.J(i, j) * s.xxi(i, j);
        }
    }
    // Needs a pass of its own, since a face reads J and the inverse metrics of the next node in i
    // or j.
    auto mean = [&](BedLoadState::FaceMeans& m, int i, int j, int i2, int j2) {
        m.J(i, j) = 0.5 * (s.J(i, j) + s.J(i2, j2));
        m.xix(i, j) = 0.5 * (s.xix(i, j) + s.xix(i2, j2));
        m.xiy(i, j) = 0.5 * (s.xiy(i, j) + s.xiy(i2, j2));
        m.etx(i, j) = 0.5 * (s.etx(i, j) + s.etx(i2, j2));
        m.ety(i, j) = 0.5 * (s.ety(i, j) + s.ety(i2, j2));
    };
    for (int j = 1; j <= s.NJ; ++j) {
        for (int i = 1; i <= s.NI; ++i) {
            if (j < s.NJ)
                mean(s.iFace, i, j, i, j + 1);
            if (i < s.NI)
                mean(s.jFace, i, j, i + 1, j);
        }
    }
    for (int j = 1; j <= s.NJ - 1; ++j)
        for (int i = 1; i <= s.NI - 1; ++i)
            s.Jcell(i, j) = s.Jc(i, j);
    return bad;
}

void SpreadRowDischarge(BedLoadState& s, int i, double q)
{
    double sum = 0.0;
    for (int j = 1; j <= s.NJ - 1; ++j) {
        const double hj = s.h(i, j) > 0.0 ? s.h(i, j) : 0.0;
        // QxiN first holds the bare weight h^(5/3) and is scaled below. Dividing by Jf turns a
        // grid discharge into the real one: with Jf = 1, depths 1 and 8 weigh 1 and 32, so q = 66
        // gives c = 2 and discharges 2 and 64.
        s.QxiN(i, j) = std::pow(hj, kFiveThirds);
        sum += s.QxiN(i, j) / s.Jf(i, j);
    }
    const double c = q > 0.0 && sum > 0.0 ? q / sum : 0.0;
    for (int j = 1; j <= s.NJ - 1; ++j)
        s.QxiN(i, j) *= c;
}

void SetBedLoadInitialState(BedLoadState& s, const BedLoadParams& p, const BedLoadHydrograph& hq)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
    const int jc = s.centreNode();
    std::vector<double> level(NI + 1, 0.0);
    level[NI - 1] = hq.hqH[1];
    double length = 0.0;
    // Works upstream from the last cell row, adding the centre-line distance: with slope 0.001 and
    // nodes 50 m apart, each row lies 0.05 m higher.
    for (int i = NI - 2; i >= 1; --i) {
        length += std::hypot(s.x(i + 1, jc) - s.x(i, jc), s.y(i + 1, jc) - s.y(i, jc));
        level[i] = level[NI - 1] + p.slope * length;
    }
    for (int i = 1; i <= NI - 1; ++i) {
        for (int j = 1; j <= NJ - 1; ++j) {
            const double d = level[i] - s.zc(i, j);
            s.h(i, j) = s.hN(i, j) = d >= p.minDepth ? d : 0.0;
        }
    }
    // Row NI has no cells of its own, yet the loop below spreads the discharge over it and needs
    // its depth.
    for (int j = 1; j <= NJ - 1; ++j) {
        s.h(NI, j) = s.h(NI - 1, j);
        s.zc(NI, j) = s.zc(NI - 1, j);
    }
    for (int i = 1; i <= NI; ++i) {
        SpreadRowDischarge(s, i, hq.hqQ[1]);
        for (int j = 1; j <= NJ - 1; ++j)
            s.Qxi(i, j) = s.QxiN(i, j);
    }
    ComputeFaceVelocities(s, p);
}

void PrepareContinuedState(BedLoadState& s, const BedLoadParams& p)
{
    // Old and new values start out equal, for the depth and both discharges.
    s.hN = s.h;
    s.QxiN = s.Qxi;
    s.QetN = s.Qet;
    ComputeFaceVelocities(s, p);
}

}  // namespace veks::bedsolve
