/*
 * Moves the grain mix of one bed node between its exchange, transition and deposit layers as the
 * bed rises or falls. UpdateExchangeLayer takes the full-layer update when the exchange layer is
 * full before and after the change, and the thin-layer one when rock leaves less room. If the bed
 * is not above the rock, only the thickness is stored. The state lives in the arrays of r.a, and
 * DZBP must hold this node's class changes before the call. Both updates end by scaling the
 * fractions and deriving the mean diameter from them.
 */
#include "MixLayers.h"

#include "FreeFormat.h"
#include "MixState.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <ostream>
#include <string>

namespace veks::mixsolve {

using engines::F32;

namespace {

const double kFull = F32(0.99999f);
const double kLimit = F32(0.999f);
const double kThinLeast = F32(1.0e-11f);
const double kThinTransition = F32(1.0e-7f);
const double kEmptySet = F32(0.1f);

// Mean of class k of a fraction array over the neighbours of node (i, j) inside the grid.
template <typename Get>
double NeighbourMean(const MixRun& r, int i, int j, Get get)
{
    // Points outside the grid are left out of the divisor too, so a corner node averages two
    // values; with no neighbour at all the result is 0.
    double sum = 0.0;
    int n = 0;
    const int di[] = {1, -1, 0, 0};
    const int dj[] = {0, 0, 1, -1};
    for (int q = 0; q < 4; ++q) {
        const int in = i + di[q];
        const int jn = j + dj[q];
        if (in < 1 || in > r.NX || jn < 1 || jn > r.NY)
            continue;
        sum += get(in, jn);
        ++n;
    }
    return n > 0 ? sum / n : 0.0;
}

void MeanDiameter(MixRun& r, int i, int j)
{
    MixArrays& a = r.a;
    a.DM(i, j) = 0.0;
    for (int k = 1; k <= r.NK; ++k)
        a.DM(i, j) += a.DI[k] * a.FM(i, j, k);
}

// Divides a set of fractions by its sum, or takes the neighbours' means for an empty set.
template <typename Ref>
void Renormalise(MixRun& r, int i, int j, Ref ref)
{
    // The sum is complete before any fraction changes, so all classes share one divisor: 0.3 and
    // 0.9 become 0.25 and 0.75. Neighbours' means are stored without a further division.
    double sum = 0.0;
    for (int k = 1; k <= r.NK; ++k)
        sum += ref(i, j, k);
    for (int k = 1; k <= r.NK; ++k) {
        if (sum <= kEmptySet)
            ref(i, j, k) = NeighbourMean(r, i, j, [&](int in, int jn) { return ref(in, jn, k); });
        else
            ref(i, j, k) /= sum;
    }
}

// The operator's confirmation of a change larger than the exchange layer: a prompt and a line
// from a terminal; without one, one note that the run goes on.
void AwaitOperator(MixRun& r)
{
    MixConsole& io = r.io;
    if (!io.waits) {
        if (!io.noted && io.out)
            *io.out << " The run goes on without waiting for confirmation.\n";
        io.noted = true;
        return;
    }
    std::cerr << " Press Enter to continue." << std::endl;
    std::string line;
    // End of input turns waiting off, so the next large change takes the branch with the note
    // instead of prompting again.
    if (!std::getline(std::cin, line))
        io.waits = false;
}

void ReportLimit(MixRun& r, int i, int j, double s, double eo)
{
    if (r.io.out) {
        *r.io.out << engines::FreeLine().real(std::fabs(s)).real(eo).str() << '\n'
                  << engines::FreeLine(" I=").integer(i).text("J=").integer(j)
                         .text("Dzb is greater than Em.").str()
                  << '\n';
    }
    AwaitOperator(r);
}

void DropLowestLayer(MixRun& r, int i, int j)
{
    MixArrays& a = r.a;
    const int NL = r.p.NL;
    // Layer 1 is lost and the others move down one; layer NL keeps its old mix until the caller
    // overwrites it.
    for (int k = 1; k <= r.NK; ++k)
        for (int m = 1; m <= NL - 1; ++m)
            a.FD(i, j, k, m) = a.FD(i, j, k, m + 1);
    if (r.io.out) {
        *r.io.out << engines::FreeLine(" Nbnew=Nl").text(" I=").integer(i).text(" J=").integer(j)
                         .text(" T=").real(r.p.TIME).str()
                  << '\n';
    }
}

// The full-layer update for a change s smaller than the exchange layer.
void MEAN_DIAMETER(MixRun& r, double s, int i, int j, double share)
{
    MixArrays& a = r.a;
    const double EMD = r.c.EMD;
    const double eo = a.EMB(i, j);
    const double et = a.ET(i, j);
    const int nbo = std::max(static_cast<int>(a.NB(i, j)), 1);
    double etNew = 0.0;
    int nb = nbo;
    const bool filling = s >= 0.0;
    // With EMD = 1, ET 0.8 and s 0.5 finish a deposit layer and leave ET 0.3, NB one higher. ET
    // 0.2 and s -0.5 use up the transition layer, open deposit layer NB and leave ET 0.7, NB one
    // lower.
    const bool crossing = filling ? et + s > EMD : et + s <= 0.0;
    if (filling)
        etNew = crossing ? et + s - EMD : et + s;
    else
        etNew = crossing ? EMD + et + s : et + s;
    if (crossing)
        nb = filling ? nbo + 1 : nbo - 1;
    // Erosion deeper than EMD + ET would leave a negative thickness; a tiny positive one replaces
    // it.
    if (etNew < 0.0)
        etNew = std::fabs(s) * kThinTransition;
    // Layer 1 stays the lowest, so erosion through it goes on drawing on its mix.
    if (nb == 0)
        nb = 1;
    if (nb == r.p.NL + 1) {
        DropLowestLayer(r, i, j);
        nb = r.p.NL;
    }
    for (int k = 1; k <= r.NK; ++k) {
        const double fm = a.FM(i, j, k);
        const double ft = a.FT(i, j, k);
        const double dz = a.DZBP[k] * share;
        double fmNew = 0.0;
        double ftNew = 0.0;
        if (filling) {
            fmNew = (1.0 - s / eo) * fm + dz / eo;
            if (crossing) {
                // The finished layer is EMD thick: the old transition layer, topped up with old
                // exchange material. ET 0.8 of EMD 1 gives 0.8 ft + 0.2 fm.
                a.FD(i, j, k, nb) = (et / EMD) * ft + (1.0 - et / EMD) * fm;
                ftNew = fm;
            } else {
                ftNew = (et * ft + s * fm) / etNew;
            }
        } else if (!crossing) {
            fmNew = fm - (s / eo) * ft + dz / eo;
            ftNew = ft;
        } else {
            // Minus (et + s) is the depth cut into the deposit layer. With ET 0.2 and s -0.5 the
            // exchange layer gains 0.2 ft + 0.3 fd.
            const double fd = a.FD(i, j, k, nbo);
            fmNew = fm + (et * ft - (et + s) * fd) / eo + dz / eo;
            ftNew = fd;
        }
        a.FM(i, j, k) = std::max(fmNew, 0.0);
        a.FT(i, j, k) = std::max(ftNew, 0.0);
        a.FD(i, j, k, nb) = std::max(a.FD(i, j, k, nb), 0.0);
    }
    a.ET(i, j) = etNew;
    a.NB(i, j) = nb;
    Renormalise(r, i, j, [&](int in, int jn, int k) -> double& { return a.FD(in, jn, k, nb); });
    Renormalise(r, i, j, [&](int in, int jn, int k) -> double& { return a.FT(in, jn, k); });
    Renormalise(r, i, j, [&](int in, int jn, int k) -> double& { return a.FM(in, jn, k); });
    MeanDiameter(r, i, j);
}

// The thin-layer update near the rigid bed, to the new thickness eb.
void MEAN_DIAMETER2(MixRun& r, double s, int i, int j, double eb)
{
    MixArrays& a = r.a;
    const double EM = r.p.EM;
    const double eo = a.EMB(i, j);
    // Thickness beyond EM passes to the transition layer: eo 0.08, s 0.05 and EM 0.1 give x =
    // 0.03, so 0.05 of old mix stays under 0.05 of deposit.
    const double x = std::max(eo + s - EM, 0.0);
    for (int k = 1; k <= r.NK; ++k) {
        const double fm = a.FM(i, j, k);
        const double ft = a.FT(i, j, k);
        const double dz = a.DZBP[k];
        double fmNew = 0.0;
        if (s >= 0.0 && eo + s > 0.0)
            fmNew = ((eo - x) * fm + dz) / eb;
        else if (s >= 0.0)
            fmNew = NeighbourMean(r, i, j, [&](int in, int jn) { return a.FM(in, jn, k); });
        else if (a.ET(i, j) >= 0.0)
            fmNew = (eo * fm - a.ET(i, j) * ft + dz) / eb;
        else
            fmNew = (eo * fm + dz) / eb;
        const double ftNew = eo + s > EM ? fm : 0.0;
        a.FM(i, j, k) = std::max(fmNew, 0.0);
        a.FT(i, j, k) = std::max(ftNew, 0.0);
    }
    a.ET(i, j) = eo + s - EM > kThinLeast ? eo + s - EM : kThinLeast;
    Renormalise(r, i, j, [&](int in, int jn, int k) -> double& { return a.FM(in, jn, k); });
    MeanDiameter(r, i, j);
}

}  // namespace

void UpdateExchangeLayer(MixRun& r, int i, int j, double& s, double zb)
{
    MixArrays& a = r.a;
    const double EM = r.p.EM;
    // The room above the rock, held between EMMIN and EM; the lower bound gives way if EMMIN
    // exceeds EM.
    const double eb = std::min(std::max(zb - a.ZBROCK(i, j), r.c.EMMIN), EM);
    const double eo = a.EMB(i, j);
    if (eb >= kFull * EM && eo >= kFull * EM) {
        if (std::fabs(s) >= eo) {
            ReportLimit(r, i, j, s, eo);
            // Booked in parts smaller than the layer, so that the layers follow the bed. A
            // change deeper than NL + 1 layers renews or empties the whole record: it goes in
            // at most NL + 1 parts, which bounds the work of one node.
            const double wanted = std::ceil(std::fabs(s) / (kLimit * eo));
            // A change of 2.5 eo goes in 3 parts, and one of exactly eo in 2. The comparison is
            // made in double, so a huge ratio is never cast to int.
            const int parts = wanted < r.p.NL + 1 ? static_cast<int>(wanted) : r.p.NL + 1;
            for (int n = 0; n < parts; ++n)
                MEAN_DIAMETER(r, s / parts, i, j, 1.0 / parts);
        } else {
            MEAN_DIAMETER(r, s, i, j, 1.0);
        }
    } else if (zb > a.ZBROCK(i, j)) {
        MEAN_DIAMETER2(r, s, i, j, eb);
    }
    // Stored last, because both updates, and each part of a divided change, read the old thickness
    // from EMB.
    a.EMB(i, j) = eb;
}

}  // namespace veks::mixsolve
