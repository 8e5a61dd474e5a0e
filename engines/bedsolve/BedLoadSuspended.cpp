#include "BedLoadSuspended.h"

#include "BedLoadConstants.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

namespace veks::bedsolve {

namespace {

double CellFriction(const BedLoadState& s, int i, int j)
{
    return 0.25 * (s.ustar(i, j) + s.ustar(i + 1, j) + s.ustar(i, j + 1) + s.ustar(i + 1, j + 1));
}

// Depth-averaged concentration in equilibrium with the pick-up rate; decay = exp(-beta).
double Equilibrium(double pick, double beta, double decay)
{
    return pick * (1.0 - decay) / beta;
}

double Equilibrium(double pick, double beta)
{
    return Equilibrium(pick, beta, std::exp(-beta));
}

struct Suspension {
    const BedLoadState& s;
    const BedLoadParams& p;

    bool shallow(int i, int j) const { return s.h(i, j) < p.minDepth; }
    double c(int i, int j) const { return s.cs(i, j); }

    bool firstOrder(int i, int j) const
    {
        if (p.suspendedScheme == 1 || i <= 2 || i >= s.NI - 2 || j <= 2 || j >= s.NJ - 2)
            return true;
        for (int jj = j - 1; jj <= j + 1; ++jj)
            for (int ii = i - 1; ii <= i + 1; ++ii)
                if (shallow(ii, jj))
                    return true;
        return shallow(i - 2, j) || shallow(i + 2, j) || shallow(i, j - 2) || shallow(i, j + 2);
    }

    // Face value of c on the face after cell (i, j) along (di, dj) by the higher-order form.
    double quickValue(int i, int j, int di, int dj, double flux) const
    {
        const int ui = flux < 0.0 ? i + di : i;
        const int uj = flux < 0.0 ? j + dj : j;
        const double mean = 0.5 * (c(i, j) + c(i + di, j + dj));
        const double along = c(ui + di, uj + dj) - 2.0 * c(ui, uj) + c(ui - di, uj - dj);
        const double across = c(ui + dj, uj + di) - 2.0 * c(ui, uj) + c(ui - dj, uj - di);
        return mean - along / 8.0 + across / 24.0;
    }

    // Advective flux through the face after cell (i, j) along (di, dj); q the grid discharge.
    double advective(int i, int j, int di, int dj, double q, double Jface, bool quick) const
    {
        if (quick)
            return quickValue(i, j, di, dj, q) * q / Jface;
        const int ui = q < 0.0 ? i + di : i;
        const int uj = q < 0.0 ? j + dj : j;
        return shallow(ui, uj) ? 0.0 : q * c(ui, uj) / Jface;
    }

    // Difference of the two-cell means across a face: central, one-sided or 0 by wetness.
    double crossDifference(double upper, double lower, double centre, bool upperWet,
                           bool lowerWet, bool atLower, bool atUpper) const
    {
        if (atLower)
            return upperWet ? upper - centre : 0.0;
        if (atUpper)
            return lowerWet ? centre - lower : 0.0;
        if (upperWet && lowerWet)
            return 0.5 * (upper - lower);
        if (lowerWet)
            return centre - lower;
        if (upperWet)
            return upper - centre;
        return 0.0;
    }

    // Dispersive flux through the i-face a+1 between cells (a, j) and (a + 1, j); 0 when the
    // neighbour cell (other, j) is shallow.
    double dispersionI(int a, int j, int other) const
    {
        if (shallow(other, j))
            return 0.0;
        const double hF = s.iDispersion.depth(a + 1, j);
        const double dXi = c(a + 1, j) - c(a, j);
        auto row = [&](int jj) { return 0.5 * (c(a, jj) + c(a + 1, jj)); };
        auto wetRow = [&](int jj) { return !shallow(a, jj) && !shallow(a + 1, jj); };
        const double dEta = crossDifference(row(j + 1), row(j - 1), row(j), wetRow(j + 1),
                                            wetRow(j - 1), j == 1, j == s.NJ - 1);
        return (s.iDispersion.along(a + 1, j) * dXi + s.iDispersion.across(a + 1, j) * dEta) * hF
               / s.iFace.J(a + 1, j);
    }

    // Dispersive flux through the j-face b+1 between cells (i, b) and (i, b + 1); 0 at the banks
    // and when the neighbour cell (i, other) is shallow.
    double dispersionJ(int i, int b, int other) const
    {
        if (b < 1 || b >= s.NJ - 1 || shallow(i, other))
            return 0.0;
        const double hF = s.jDispersion.depth(i, b + 1);
        const double dEta = c(i, b + 1) - c(i, b);
        auto column = [&](int ii) { return 0.5 * (c(ii, b) + c(ii, b + 1)); };
        auto wetColumn = [&](int ii) { return !shallow(ii, b) && !shallow(ii, b + 1); };
        const double dXi = crossDifference(column(i + 1), column(i - 1), column(i),
                                           wetColumn(i + 1), wetColumn(i - 1), false, false);
        return (s.jDispersion.across(i, b + 1) * dXi + s.jDispersion.along(i, b + 1) * dEta) * hF
               / s.jFace.J(i, b + 1);
    }
};

// Dispersion coefficients of the face whose nodes are (i1, j1) and (i2, j2), of depth hF: K
// along the flow, K = 5.93 u* h, turned into the grid's indices. along: the weight of the
// difference along the face's normal index ni (xi for an i-face, eta for a j-face), across:
// that along the other.
void SetDispersion(const BedLoadState& s, BedLoadState::DispersionFaces& d, int i, int j,
                   int i2, int j2, double hF, bool iFace)
{
    const double ub = 0.5 * (s.u(i, j) + s.u(i2, j2));
    const double vb = 0.5 * (s.v(i, j) + s.v(i2, j2));
    const double V = std::sqrt(ub * ub + vb * vb);
    const double cosT = V >= kTinySpeed ? ub / V : 1.0;
    const double sinT = V >= kTinySpeed ? vb / V : 0.0;
    const double us = 0.5 * (s.ustar(i, j) + s.ustar(i2, j2));
    const double Kx = kDispersion * us * hF * cosT;
    const double Ky = kDispersion * us * hF * sinT;
    const BedLoadState::FaceMeans& m = iFace ? s.iFace : s.jFace;
    const double xix = m.xix(i, j), xiy = m.xiy(i, j), etx = m.etx(i, j), ety = m.ety(i, j);
    const double mixed = xix * etx * Kx + xiy * ety * Ky;
    d.along(i, j) = iFace ? xix * xix * Kx + xiy * xiy * Ky : etx * etx * Kx + ety * ety * Ky;
    d.across(i, j) = mixed;
    d.depth(i, j) = hF;
}

// The dispersion coefficients of the faces from the flow of the step.
void SetDispersionFaces(BedLoadState& s)
{
#pragma omp for schedule(static)
    for (int j = 1; j <= s.NJ - 1; ++j) {
        for (int i = 1; i <= s.NI - 1; ++i) {
            const double hI = 0.5 * (s.h(i - 1, j) + s.h(i, j));
            const double hJ = 0.5 * (s.h(i, j - 1) + s.h(i, j));
            SetDispersion(s, s.iDispersion, i, j, i, j + 1, hI, true);
            SetDispersion(s, s.jDispersion, i, j, i + 1, j, hJ, false);
        }
    }
}

// The equilibrium concentration at the start of the suspended load.
void StartAtEquilibrium(BedLoadState& s, const BedLoadParams& p)
{
    const double md = p.minDepth;
    for (int j = 1; j <= s.NJ - 1; ++j) {
        for (int i = 1; i <= s.NI - 1; ++i) {
            const double us = CellFriction(s, i, j);
            const bool shallow = s.h(i, j) < md || s.h(i + 1, j) < md || s.h(i, j + 1) < md
                                 || s.h(i + 1, j + 1) < md;
            if (shallow || us <= 1e-6) {
                s.cs(i, j) = s.csNew(i, j) = 0.0;
                continue;
            }
            s.cs(i, j) = s.csNew(i, j) = Equilibrium(s.pick(i, j), 15.0 * s.w0[i] / us);
        }
    }
    for (int j = 1; j <= s.NJ - 1; ++j) {
        const double us = CellFriction(s, 1, j);
        const bool neighbourShallow = s.h(2, j) < md || s.h(2, j + 1) < md || s.h(1, j + 1) < md;
        if (s.h(1, j) >= md && us > 1e-7 && !neighbourShallow) {
            s.cs(1, j) = Equilibrium(s.pick(1, j), 15.0 * s.w0[1] / us);
        } else {
            s.cs(1, j) = 0.0;
            if (neighbourShallow)
                s.csNew(1, j) = 0.0;
        }
    }
}

// The new concentration of the cell (i, j), which reads the concentration of its neighbours
// within two cells along one index and one along both.
void UpdateSuspendedCell(BedLoadState& s, const BedLoadParams& p, const Suspension& sus, int i,
                         int j, bool firstSedimentStep)
{
    const int NJ = s.NJ;
    if (sus.shallow(i, j)) {
        s.csNew(i, j) = 0.0;
        return;
    }
    const bool quick = !sus.firstOrder(i, j);
    const double JfR = s.iFace.J(i + 1, j);
    const double JfL = s.iFace.J(i, j);
    const double JgT = s.jFace.J(i, j + 1);
    const double JgB = s.jFace.J(i, j);
    const double FR = sus.advective(i, j, 1, 0, s.Qxi(i + 1, j), JfR, quick);
    const double FL = sus.advective(i - 1, j, 1, 0, s.Qxi(i, j), JfL, quick);
    const double GT = j == NJ - 1 ? 0.0 : sus.advective(i, j, 0, 1, s.Qet(i, j + 1), JgT, quick);
    const double GB = j == 1 ? 0.0 : sus.advective(i, j - 1, 0, 1, s.Qet(i, j), JgB, quick);
    const double DR = sus.dispersionI(i, j, i + 1);
    const double DL = sus.dispersionI(i - 1, j, i - 1);
    const double DT = sus.dispersionJ(i, j, j + 1);
    const double DB = sus.dispersionJ(i, j - 1, j - 1);

    // A neighbour outside the grid does not bar the exchange: the bank row exchanges like the
    // other bank's.
    const double us = s.cellFriction(i, j);
    const bool exchanges = us > 1e-6 && !sus.shallow(i + 1, j)
                           && (j == 1 || !sus.shallow(i, j - 1)) && !sus.shallow(i, j + 1);
    if (!exchanges) {
        s.csNew(i, j) = 0.0;
        return;
    }
    const double beta = s.exchangeBeta(i, j);
    const double decay = s.exchangeDecay(i, j);
    const double profile = beta / (1.0 - decay);
    // Deposition relaxes cs toward its equilibrium at the rate w0 profile / h. In slow water
    // over coarse sand that rate is beyond what the explicit step can follow and cs would
    // oscillate without bound, dumping it on the bed; there the cell takes the equilibrium
    // that the exchange enforces, and exchanges nothing net.
    if (p.dt * s.w0[i] * profile / s.h(i, j) > kStiffExchange) {
        s.cs(i, j) = s.csNew(i, j) = Equilibrium(s.pick(i, j), beta, decay);
        s.dcsOld(i, j) = 0.0;
        s.dzbSusp(i, j) = 0.0;
        return;
    }
    const double cb = profile * s.cs(i, j);
    const double S = s.w0[i] * (s.pick(i, j) - cb);
    const double Jc = s.Jcell(i, j);
    const double R = (-(FR - FL) / p.dxi - (GT - GB) / p.deta + S / Jc + (DR - DL) / p.dxi
                      + (DT - DB) / p.deta + s.suspSource(i, j))
                     * Jc * p.dt / s.h(i, j);
    if (firstSedimentStep)
        s.dcsOld(i, j) = R;
    const double cnew = s.cs(i, j) + 1.5 * R - 0.5 * s.dcsOld(i, j);
    s.csNew(i, j) = cnew;
    s.dcsOld(i, j) = R;
    s.cs(i, j) = cnew > kTinyConcentration ? cnew : 0.0;
    s.dzbSusp(i, j) = -S / (1.0 - p.porosity);
}

// The cells 2..NI-2 x 1..NJ-1 update cs in place, row by row, so that (i, j) reads the new
// values of (i - 2..i - 1, j), (i - 1..i + 1, j - 1) and (i, j - 2) and the old ones of
// (i + 1..i + 2, j), (i - 1..i + 1, j + 1) and (i, j + 2). The threads keep that order as a
// wavefront: each takes a band of rows and goes along it in tiles, each row of a tile one
// cell behind the row before; a band starts a tile once the band before has gone far enough
// past it, so every cell reads what it reads in the plain row order.
void SweepSuspended(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep)
{
    const Suspension sus{s, p};
    const int rows = s.NJ - 1;
    const int bands = std::min(omp_get_num_threads(), rows);
    const int band = omp_get_thread_num();
    if (band >= bands)
        return;
    auto firstRow = [&](int b) {
        return 1 + static_cast<int>(static_cast<long long>(b) * rows / bands);
    };
    const int tallest = (rows + bands - 1) / bands;
    const int width = std::max(tallest, 8);
    const int last = s.NI - 2;
    const int tiles = (last - 2 + tallest + width - 1) / width;
    const int j0 = firstRow(band);
    const int j1 = firstRow(band + 1) - 1;
    const int lead = band == 0 ? 0 : (j0 - firstRow(band - 1) + width - 1) / width + 1;
    for (int tile = 0; tile < tiles; ++tile) {
        if (band > 0) {
            std::atomic<int>& before = s.suspendedProgress[band - 1];
            const int need = std::min(tiles, tile + lead);
            for (int done = before.load(std::memory_order_acquire); done < need;
                 done = before.load(std::memory_order_acquire))
                before.wait(done, std::memory_order_acquire);
        }
        for (int j = j0; j <= j1; ++j) {
            const int from = std::max(2, 2 + tile * width - (j - j0));
            const int to = std::min(last, 1 + (tile + 1) * width - (j - j0));
            for (int i = from; i <= to; ++i)
                UpdateSuspendedCell(s, p, sus, i, j, firstSedimentStep);
        }
        s.suspendedProgress[band].store(tile + 1, std::memory_order_release);
        s.suspendedProgress[band].notify_one();
    }
}

}  // namespace

void BuildPickupTable(BedLoadState& s, const BedLoadParams& p)
{
    for (int k = 1; k <= 1000; ++k) {
        const double x = k * kPickupStep;
        if (p.pickupFormula == 1) {
            s.pickupTable[k] =
                std::pow(0.5 / x * std::exp(-x * x), kPickupExp) * kPickupLane / kPickupS / 1.0e6;
            continue;
        }
        const double xi = x / 0.75;
        const double density = std::exp(-xi * xi / 2.0) / kSqrt2Pi;
        double tail = 0.0;
        for (int m = 0; m <= 999; ++m) {
            const double t = xi + 0.01 * m;
            tail += 0.01 * std::exp(-t * t / 2.0);
        }
        s.pickupTable[k] = kPickupNormal * (density / xi - tail / kSqrt2Pi);
    }
}

void LookupPickupRate(BedLoadState& s, const BedLoadParams& p)
{
#pragma omp for schedule(static)
    for (int j = 1; j <= s.NJ - 1; ++j) {
        for (int i = 1; i <= s.NI - 1; ++i) {
            const double us = CellFriction(s, i, j);
            s.cellFriction(i, j) = us;
            if (us <= 0.0 || s.h(i, j) < p.minDepth) {
                s.pick(i, j) = 0.0;
                continue;
            }
            if (us > 1e-6) {
                const double beta = 15.0 * s.w0[i] / us;
                s.exchangeBeta(i, j) = beta;
                s.exchangeDecay(i, j) = std::exp(-beta);
            }
            const double arg = 1000.0 * s.w0[i] / us + 0.5;
            const long long k = arg < 9.0e18 ? static_cast<long long>(arg) : 1001;
            s.pick(i, j) = k <= 0 ? s.pickupTable[1] : k <= 1000 ? s.pickupTable[k] : 0.0;
        }
    }
}

void ComputeSuspendedTransport(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep)
{
    const int NI = s.NI;
    const int NJ = s.NJ;
#pragma omp single
    {
        if (p.continueRun == 0 && firstSedimentStep)
            StartAtEquilibrium(s, p);
        else
            for (int j = 1; j <= NJ - 1; ++j)
                s.cs(1, j) = s.cs(2, j);
        for (int b = 0; b < NJ - 1; ++b)
            s.suspendedProgress[b].store(0, std::memory_order_relaxed);
    }
    SetDispersionFaces(s);
    SweepSuspended(s, p, firstSedimentStep);
#pragma omp barrier
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ - 1; ++j) {
        for (int i = 2; i <= NI - 2; ++i)
            if (s.csNew(i, j) <= 0.0)
                s.dzbSusp(i, j) = 0.0;
        s.dzbSusp(NI - 1, j) = s.dzbSusp(NI - 2, j);
        s.cs(NI - 1, j) = s.cs(NI - 2, j);
    }
}

}  // namespace veks::bedsolve
