#include "BedLoadSuspended.h"

#include "BedLoadConstants.h"
#include "BedLoadRowKernel.h"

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

// A grid array as a plain pointer with the stride of every grid array, for the wavefront's
// cells, which read and write some twenty arrays each.
struct Flat {
    double* values;
    std::size_t W;
    double& operator()(int i, int j) const { return values[i + W * j]; }
};

Flat FlatOf(BedLoadState& s, Field& f)
{
    return {f.values().data(), static_cast<std::size_t>(s.NI) + 1};
}

struct Suspension {
    const BedLoadState& s;
    const BedLoadParams& p;
    Flat h, cs, csNew, dcsOld, dzbSusp, pick, suspSource, Jcell, Qxi, Qet, iJ, jJ;
    Flat iDepth, iAlong, iAcross, jDepth, jAlong, jAcross;
    Flat cellFriction, exchangeBeta, exchangeDecay;

    Suspension(BedLoadState& state, const BedLoadParams& params)
        : s(state), p(params), h(FlatOf(state, state.h)), cs(FlatOf(state, state.cs)),
          csNew(FlatOf(state, state.csNew)), dcsOld(FlatOf(state, state.dcsOld)),
          dzbSusp(FlatOf(state, state.dzbSusp)), pick(FlatOf(state, state.pick)),
          suspSource(FlatOf(state, state.suspSource)), Jcell(FlatOf(state, state.Jcell)),
          Qxi(FlatOf(state, state.Qxi)), Qet(FlatOf(state, state.Qet)),
          iJ(FlatOf(state, state.iFace.J)), jJ(FlatOf(state, state.jFace.J)),
          iDepth(FlatOf(state, state.iDispersion.depth)),
          iAlong(FlatOf(state, state.iDispersion.along)),
          iAcross(FlatOf(state, state.iDispersion.across)),
          jDepth(FlatOf(state, state.jDispersion.depth)),
          jAlong(FlatOf(state, state.jDispersion.along)),
          jAcross(FlatOf(state, state.jDispersion.across)),
          cellFriction(FlatOf(state, state.cellFriction)),
          exchangeBeta(FlatOf(state, state.exchangeBeta)),
          exchangeDecay(FlatOf(state, state.exchangeDecay))
    {
    }

    bool shallow(int i, int j) const { return h(i, j) < p.minDepth; }
    double c(int i, int j) const { return cs(i, j); }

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
        const double hF = iDepth(a + 1, j);
        const double dXi = c(a + 1, j) - c(a, j);
        auto row = [&](int jj) { return 0.5 * (c(a, jj) + c(a + 1, jj)); };
        auto wetRow = [&](int jj) { return !shallow(a, jj) && !shallow(a + 1, jj); };
        const double dEta = crossDifference(row(j + 1), row(j - 1), row(j), wetRow(j + 1),
                                            wetRow(j - 1), j == 1, j == s.NJ - 1);
        return (iAlong(a + 1, j) * dXi + iAcross(a + 1, j) * dEta) * hF / iJ(a + 1, j);
    }

    // Dispersive flux through the j-face b+1 between cells (i, b) and (i, b + 1); 0 at the banks
    // and when the neighbour cell (i, other) is shallow.
    double dispersionJ(int i, int b, int other) const
    {
        if (b < 1 || b >= s.NJ - 1 || shallow(i, other))
            return 0.0;
        const double hF = jDepth(i, b + 1);
        const double dEta = c(i, b + 1) - c(i, b);
        auto column = [&](int ii) { return 0.5 * (c(ii, b) + c(ii, b + 1)); };
        auto wetColumn = [&](int ii) { return !shallow(ii, b) && !shallow(ii, b + 1); };
        const double dXi = crossDifference(column(i + 1), column(i - 1), column(i),
                                           wetColumn(i + 1), wetColumn(i - 1), false, false);
        return (jAcross(i, b + 1) * dXi + jAlong(i, b + 1) * dEta) * hF / jJ(i, b + 1);
    }
};

// The arrays of the dispersion coefficients of one face direction and what they are made of.
struct DispersionArrays {
    const double *u, *v, *ustar, *xix, *xiy, *etx, *ety;
    double *along, *across, *depth;
};

DispersionArrays DispersionArraysOf(BedLoadState& s, const BedLoadState::FaceMeans& m,
                                    BedLoadState::DispersionFaces& d)
{
    return {s.u.values().data(),   s.v.values().data(),     s.ustar.values().data(),
            m.xix.values().data(), m.xiy.values().data(),   m.etx.values().data(),
            m.ety.values().data(), d.along.values().data(), d.across.values().data(),
            d.depth.values().data()};
}

// Dispersion coefficients of the face k whose nodes are k and k2, of depth hF: K along the
// flow, K = 5.93 u* h, turned into the grid's indices. along: the weight of the difference
// along the face's normal index (xi for an i-face, eta for a j-face), across: that along the
// other.
template <bool IFace>
VEKS_BED_INLINE void SetDispersion(const DispersionArrays& a, std::size_t k, std::size_t k2,
                                   double hF)
{
    const double ub = 0.5 * (a.u[k] + a.u[k2]);
    const double vb = 0.5 * (a.v[k] + a.v[k2]);
    const double V = std::sqrt(ub * ub + vb * vb);
    const double cosT = V >= kTinySpeed ? ub / V : 1.0;
    const double sinT = V >= kTinySpeed ? vb / V : 0.0;
    const double us = 0.5 * (a.ustar[k] + a.ustar[k2]);
    const double Kx = kDispersion * us * hF * cosT;
    const double Ky = kDispersion * us * hF * sinT;
    const double xix = a.xix[k], xiy = a.xiy[k], etx = a.etx[k], ety = a.ety[k];
    const double mixed = xix * etx * Kx + xiy * ety * Ky;
    a.along[k] = IFace ? xix * xix * Kx + xiy * xiy * Ky : etx * etx * Kx + ety * ety * Ky;
    a.across[k] = mixed;
    a.depth[k] = hF;
}

// The faces k0..k1 of a row, in one loop that vectorises.
VEKS_ROW_KERNEL void DispersionRow(const double* h, const DispersionArrays ai,
                                       const DispersionArrays aj, std::size_t W, std::size_t k0,
                                       std::size_t k1)
{
#pragma omp simd
    for (std::size_t k = k0; k <= k1; ++k) {
        SetDispersion<true>(ai, k, k + W, 0.5 * (h[k - 1] + h[k]));
        SetDispersion<false>(aj, k, k + 1, 0.5 * (h[k - W] + h[k]));
    }
}

// The dispersion coefficients of the faces of row j from the flow of the step.
void SetDispersionRow(BedLoadState& s, int j)
{
    const DispersionArrays ai = DispersionArraysOf(s, s.iFace, s.iDispersion);
    const DispersionArrays aj = DispersionArraysOf(s, s.jFace, s.jDispersion);
    const std::size_t W = static_cast<std::size_t>(s.NI) + 1;
    DispersionRow(s.h.values().data(), ai, aj, W, W * j + 1, W * j + s.NI - 1);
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
VEKS_BED_INLINE void UpdateSuspendedCell(const BedLoadState& s, const BedLoadParams& p,
                                         const Suspension& sus, int i, int j,
                                         bool firstSedimentStep)
{
    const int NJ = s.NJ;
    if (sus.shallow(i, j)) {
        sus.csNew(i, j) = 0.0;
        return;
    }
    const bool quick = !sus.firstOrder(i, j);
    const double JfR = sus.iJ(i + 1, j);
    const double JfL = sus.iJ(i, j);
    const double JgT = sus.jJ(i, j + 1);
    const double JgB = sus.jJ(i, j);
    const double FR = sus.advective(i, j, 1, 0, sus.Qxi(i + 1, j), JfR, quick);
    const double FL = sus.advective(i - 1, j, 1, 0, sus.Qxi(i, j), JfL, quick);
    const double GT = j == NJ - 1 ? 0.0 : sus.advective(i, j, 0, 1, sus.Qet(i, j + 1), JgT, quick);
    const double GB = j == 1 ? 0.0 : sus.advective(i, j - 1, 0, 1, sus.Qet(i, j), JgB, quick);
    const double DR = sus.dispersionI(i, j, i + 1);
    const double DL = sus.dispersionI(i - 1, j, i - 1);
    const double DT = sus.dispersionJ(i, j, j + 1);
    const double DB = sus.dispersionJ(i, j - 1, j - 1);

    // A neighbour outside the grid does not bar the exchange: the bank row exchanges like the
    // other bank's.
    const double us = sus.cellFriction(i, j);
    const bool exchanges = us > 1e-6 && !sus.shallow(i + 1, j)
                           && (j == 1 || !sus.shallow(i, j - 1)) && !sus.shallow(i, j + 1);
    if (!exchanges) {
        sus.csNew(i, j) = 0.0;
        return;
    }
    const double beta = sus.exchangeBeta(i, j);
    const double decay = sus.exchangeDecay(i, j);
    const double profile = beta / (1.0 - decay);
    // Deposition relaxes cs toward its equilibrium at the rate w0 profile / h. In slow water
    // over coarse sand that rate is beyond what the explicit step can follow and cs would
    // oscillate without bound, dumping it on the bed; there the cell takes the equilibrium
    // that the exchange enforces, and exchanges nothing net.
    if (p.dt * s.w0[i] * profile / sus.h(i, j) > kStiffExchange) {
        sus.cs(i, j) = sus.csNew(i, j) = Equilibrium(sus.pick(i, j), beta, decay);
        sus.dcsOld(i, j) = 0.0;
        sus.dzbSusp(i, j) = 0.0;
        return;
    }
    const double cb = profile * sus.cs(i, j);
    const double S = s.w0[i] * (sus.pick(i, j) - cb);
    const double Jc = sus.Jcell(i, j);
    const double R = (-(FR - FL) / p.dxi - (GT - GB) / p.deta + S / Jc + (DR - DL) / p.dxi
                      + (DT - DB) / p.deta + sus.suspSource(i, j))
                     * Jc * p.dt / sus.h(i, j);
    if (firstSedimentStep)
        sus.dcsOld(i, j) = R;
    const double cnew = sus.cs(i, j) + 1.5 * R - 0.5 * sus.dcsOld(i, j);
    sus.csNew(i, j) = cnew;
    sus.dcsOld(i, j) = R;
    sus.cs(i, j) = cnew > kTinyConcentration ? cnew : 0.0;
    sus.dzbSusp(i, j) = -S / (1.0 - p.porosity);
}

// The cells 2..NI-2 x 1..NJ-1 update cs in place, row by row, so that (i, j) reads the new
// values of (i - 2..i - 1, j), (i - 1..i + 1, j - 1) and (i, j - 2) and the old ones of
// (i + 1..i + 2, j), (i - 1..i + 1, j + 1) and (i, j + 2). The threads keep that order as a
// wavefront: each takes a band of rows and goes along it in tiles, each row of a tile one
// cell behind the row before; a band starts a tile once the band before has gone far enough
// past it, so every cell reads what it reads in the plain row order. A band that has to wait
// does side work meanwhile while there is any; one band goes along its rows one by one.
void SweepSuspended(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep,
                    SideWork sideWork)
{
    const Suspension sus(s, p);
    const int rows = s.NJ - 1;
    const int bands = std::min(omp_get_num_threads(), rows);
    const int band = omp_get_thread_num();
    if (band >= bands)
        return;
    auto firstRow = [&](int b) {
        return 1 + static_cast<int>(static_cast<long long>(b) * rows / bands);
    };
    const int tallest = (rows + bands - 1) / bands;
    const int last = s.NI - 2;
    // One band takes its rows whole, in one tile.
    const int width = bands == 1 ? last + rows : std::max(tallest, 8);
    const int tiles = (last - 2 + tallest + width - 1) / width;
    const int j0 = firstRow(band);
    const int j1 = firstRow(band + 1) - 1;
    const int lead = band == 0 ? 0 : (j0 - firstRow(band - 1) + width - 1) / width + 1;
    for (int tile = 0; tile < tiles; ++tile) {
        if (band > 0) {
            std::atomic<int>& before = s.suspendedProgress[band - 1];
            const int need = std::min(tiles, tile + lead);
            bool more = true;
            for (int done = before.load(std::memory_order_acquire); done < need;
                 done = before.load(std::memory_order_acquire)) {
                more = more && sideWork(s, p);
                if (!more)
                    before.wait(done, std::memory_order_acquire);
            }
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

// The pick-up rate of the cells of row j, with the cell friction and exchange terms the
// suspended load reads.
void LookupPickupRow(BedLoadState& s, const BedLoadParams& p, int j)
{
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

void ComputeSuspendedTransport(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep,
                               SideWork sideWork)
{
    const int NJ = s.NJ;
    const bool equilibrium = p.continueRun == 0 && firstSedimentStep;
    // What the wavefront reads of a row besides the concentration is the row's own.
#pragma omp for schedule(static)
    for (int j = 1; j <= NJ - 1; ++j) {
        LookupPickupRow(s, p, j);
        SetDispersionRow(s, j);
        if (!equilibrium)
            s.cs(1, j) = s.cs(2, j);
        s.suspendedProgress[j - 1].store(0, std::memory_order_relaxed);
    }
    if (equilibrium) {
#pragma omp single
        StartAtEquilibrium(s, p);
    }
    SweepSuspended(s, p, firstSedimentStep, sideWork);
    while (sideWork(s, p)) {
    }
#pragma omp barrier
}

void FinishSuspendedRow(BedLoadState& s, int j)
{
    const int NI = s.NI;
    for (int i = 2; i <= NI - 2; ++i)
        if (s.csNew(i, j) <= 0.0)
            s.dzbSusp(i, j) = 0.0;
    s.dzbSusp(NI - 1, j) = s.dzbSusp(NI - 2, j);
    s.cs(NI - 1, j) = s.cs(NI - 2, j);
}

}  // namespace veks::bedsolve
