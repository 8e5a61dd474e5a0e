#include "Continuity.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "FixedFormat.h"
#include "StepRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veks::solver::physics {

namespace {

struct DepthArrays {
    const double *qxi, *qeta, *invJfXi, *invJfEta, *Jc, *h, *mask;
    double *dh, *dhPrev, *hNew;
    double *rowDh, *rowH;  // the row in hand, cell k at k - base
    std::size_t W, base;
    double dt;
};

// Cells k0..k1-1 of a row; First on step 1. The step is branch-free, so that it vectorises; a
// closed cell keeps what it has, and a cell that would run dry takes the depth 0 and no
// previous increment.
template <bool First>
VEKS_ROW_KERNEL void DepthRow(const DepthArrays a, std::size_t k0, std::size_t k1)
{
    const std::size_t W = a.W;
#pragma omp simd
    for (std::size_t k = k0; k < k1; ++k) {
        // Faces of cell k: xi-faces k (w) and k + 1 (e), eta-faces k (s) and k + W (n).
        const double dh = -a.dt * a.Jc[k]
                          * ((a.qxi[k + 1] * a.invJfXi[k + 1] - a.qxi[k] * a.invJfXi[k])
                             + (a.qeta[k + W] * a.invJfEta[k + W] - a.qeta[k] * a.invJfEta[k]));
        const double prev = First ? dh : a.dhPrev[k];
        a.rowDh[k - a.base] = dh;
        a.rowH[k - a.base] = a.h[k] + 1.5 * dh - 0.5 * prev;
    }
    for (std::size_t k = k0; k < k1; ++k) {
        if (a.mask[k] != 0.0)
            continue;
        const bool dry = a.rowH[k - a.base] < 0.0;
        a.dh[k] = a.rowDh[k - a.base];
        a.hNew[k] = dry ? 0.0 : a.rowH[k - a.base];
        a.dhPrev[k] = dry ? 0.0 : a.rowDh[k - a.base];
    }
}

}  // namespace

// dh = -dt Jc [ (qxi_e / Je - qxi_w / Jw) + (qeta_n / Jn - qeta_s / Js) ]
// h_new = h + 1.5 dh - 0.5 dh_prev  (dh_prev = dh on step 1, so that step is a forward step)
// q / J of a face is its volume flux [m3/s].
void SolveContinuity(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const DepthArrays rows{s.qxi.data(),      s.qeta.data(), s.invJf_xi.data(),
                           s.invJf_eta.data(), s.Jc.data(),   s.h.data(),
                           s.mask.data(),      s.dh.data(),   s.dh_prev.data(),
                           s.h_new.data(),     nullptr,       nullptr,
                           static_cast<std::size_t>(mx + 1), 0, p.dt};
    OnStepThreads(s, [&] {
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            DepthArrays a = rows;
            a.rowDh = ThreadRow(s, 0);
            a.rowH = ThreadRow(s, 1);
            a.base = s.cell(0, j);
            if (s.it == 1)
                DepthRow<true>(a, s.cell(2, j), s.cell(mx - 1, j));
            else
                DepthRow<false>(a, s.cell(2, j), s.cell(mx - 1, j));
            // The last cell column takes the level that the boundary step set beside it.
            s.h_new[s.cell(mx, j)] = s.h_new[s.cell(mx - 1, j)];
            s.h[s.cell(mx, j)] = s.h_new[s.cell(mx - 1, j)];
        }
    });
}

namespace {

// Depth of the xi-face (i, j), the mean of the cells beside it (the single one at the ends).
double XiFaceDepth(const SolverState& s, int i, int j)
{
    const int im = i == 1 ? 1 : i - 1;
    const int ip = i == s.mx ? s.mx - 1 : i;
    return 0.5 * (s.h[s.cell(im, j)] + s.h[s.cell(ip, j)]);
}

// Writes the line of the first unusable node (badI, badJ) and sets the abort flag.
void ReportUnusable(SolverState& s, SolverIo& io, int badI, int badJ)
{
    auto abort = [&](const char* consoleText, const char* logText, double value) {
        const std::string tail = engines::FormatInteger(badI, 5) + engines::FormatInteger(badJ, 5)
                                 + engines::FormatExponent(value, 15, 3);
        io.console << consoleText << tail << '\n';
        io.log << logText << tail << '\n';
        s.ierr = 1;
    };
    const std::size_t k = s.idx(badI, badJ);
    const double hf = XiFaceDepth(s, badI, badJ);
    if (!(hf <= kAbortDepth)) {
        abort("sub next. worning large depth(m)", "Sub next. worning large depth(m)", hf);
    } else {
        const double q = std::isfinite(s.qxi[k]) ? s.qeta[k] : s.qxi[k];
        abort("sub next. worning non-finite discharge", "Sub next. worning non-finite discharge",
              q);
    }
}

struct LevelArrays {
    const double *qxiNew, *qetaNew, *hNew, *mask;
    double *qxi, *qeta, *h, *U, *V;
    double *rowU, *rowV;  // the row in hand, node k at k - base
    std::size_t W, base;
    int mx;
    double hst;
};

// Depth of the xi-face at node k of a row, the mean of the cells beside it (the single one at
// the first and last node).
template <Side side>
[[gnu::always_inline]] inline double FaceDepth(const double* h, std::size_t k)
{
    if constexpr (side == kFirst)
        return 0.5 * (h[k] + h[k]);
    else if constexpr (side == kLast)
        return 0.5 * (h[k - 1] + h[k - 1]);
    else
        return 0.5 * (h[k - 1] + h[k]);
}

// Whether the node k is unusable: a face depth over 1000 m, or a NaN depth, or a non-finite
// discharge; a closed node never is.
template <Side side>
[[gnu::always_inline]] inline bool UnusableAt(const LevelArrays& a, std::size_t k)
{
    // Written so that a NaN depth fails the test as well.
    const bool bad = !(FaceDepth<side>(a.h, k) <= kAbortDepth) | !std::isfinite(a.qxi[k])
                     | !std::isfinite(a.qeta[k]);
    return (a.mask[k] == 0.0) & bad;
}

// Row j takes the new level (row ny the depths of row ny - 1); returns its first unusable
// node i, or 0.
VEKS_ROW_KERNEL double TakeNewLevel(const LevelArrays a, int j, int ny)
{
    const std::size_t k0 = a.W * j + 1, k1 = k0 + a.mx;
    const std::size_t back = j < ny ? 0 : a.W;
#pragma omp simd
    for (std::size_t k = k0; k < k1; ++k) {
        a.qxi[k] = a.qxiNew[k];
        a.qeta[k] = a.qetaNew[k];
        a.h[k] = a.hNew[k - back];
    }
    // The first unusable node as the least of their numbers, exact in any order.
    constexpr double none = std::numeric_limits<double>::infinity();
    double first = UnusableAt<kFirst>(a, k0) ? 1.0 : none;
#pragma omp simd reduction(min : first)
    for (std::size_t k = k0 + 1; k < k1 - 1; ++k)
        first = std::min(first, UnusableAt<kInner>(a, k) ? static_cast<double>(k - k0 + 1) : none);
    if (a.mx > 1 && UnusableAt<kLast>(a, k1 - 1))
        first = std::min(first, static_cast<double>(a.mx));
    return first == none ? 0.0 : first;
}

// Face velocities of node k from the discharges and the face depths; First for row 1.
template <Side side, bool First>
[[gnu::always_inline]] inline void VelocityAt(const LevelArrays& a, std::size_t k)
{
    const double hf = FaceDepth<side>(a.h, k);
    const double Uk = a.qxi[k] / hf;
    a.rowU[k - a.base] = hf < a.hst ? 0.0 : Uk;
    // The cells beside the eta-face, column mx - 1 at the last node.
    const std::size_t c = side == kLast ? k - 1 : k;
    const double hg = 0.5 * (a.h[c - a.W] + a.h[c]);
    const double Vk = a.qeta[k] / hg;
    a.rowV[k - a.base] = First || hg < a.hst ? 0.0 : Vk;
}

// Face velocities of the nodes 1..last of row j; a closed node keeps its own.
template <bool First>
VEKS_ROW_KERNEL void RowVelocities(const LevelArrays a, int j, int last)
{
    const std::size_t k0 = a.W * j + 1, k1 = k0 + last;
    const std::size_t inner = last < a.mx ? k1 : k1 - 1;
    if (last >= 1)
        VelocityAt<kFirst, First>(a, k0);
#pragma omp simd
    for (std::size_t k = k0 + 1; k < inner; ++k)
        VelocityAt<kInner, First>(a, k);
    if (last == a.mx && a.mx > 1)
        VelocityAt<kLast, First>(a, k1 - 1);
    for (std::size_t k = k0; k < k1; ++k) {
        if (a.mask[k] == 0.0) {
            a.U[k] = a.rowU[k - a.base];
            a.V[k] = a.rowV[k - a.base];
        }
    }
}

// The new level becomes current row by row, and each row notes its first unusable node. The
// face velocities are then computed up to the first unusable node in node order, as one
// thread would, so that an abort leaves the same state whatever the number of threads.
void AdvanceLevel(SolverState& s, const SolverParams& p, SolverIo& io, RowAlongside behind,
                  RowAlongside trailing)
{
    const int mx = s.mx;
    const int ny = s.ny;
    Field& firstBad = s.work[2];  // column 0 of row j: first unusable i, or 0
    const LevelArrays a{s.qxi_new.data(), s.qeta_new.data(), s.h_new.data(), s.mask.data(),
                        s.qxi.data(),     s.qeta.data(),     s.h.data(),     s.U.data(),
                        s.V.data(),       nullptr,           nullptr,
                        static_cast<std::size_t>(mx + 1), 0, mx, p.hst};
#pragma omp for schedule(static)
    for (int j = 1; j <= ny; ++j)
        firstBad[s.idx(0, j)] = TakeNewLevel(a, j, ny);
    // Every thread finds the same first unusable node from the marks of the rows.
    int badI = 0, badJ = ny + 1;
    for (int j = 1; j <= ny && badI == 0; ++j) {
        if (firstBad[s.idx(0, j)] != 0.0) {
            badI = static_cast<int>(firstBad[s.idx(0, j)]);
            badJ = j;
        }
    }
    auto velocities = [&](int j) {
        if (j > badJ)
            return;
        const int last = j < badJ ? mx : badI - 1;
        LevelArrays row = a;
        row.rowU = ThreadRow(s, 0);
        row.rowV = ThreadRow(s, 1);
        row.base = s.node(0, j);
        if (j == 1)
            RowVelocities<true>(row, j, last);
        else
            RowVelocities<false>(row, j, last);
    };
    if (trailing) {
        RowsTwoBehind(1, ny, velocities, [&](int j) { behind(s, p, j); },
                      [&](int j) { trailing(s, p, j); });
    } else if (behind) {
        RowsOneBehind(1, ny, velocities, [&](int j) { behind(s, p, j); });
    } else {
#pragma omp for schedule(static)
        for (int j = 1; j <= std::min(badJ, ny); ++j)
            velocities(j);
    }
    if (badI == 0)
        return;
    OnOneThread([&] { ReportUnusable(s, io, badI, badJ); });
}

}  // namespace

void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io)
{
    AdvanceTimeLevel(s, p, io, nullptr);
}

void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io, RowAlongside behind)
{
    OnStepThreads(s, [&] { AdvanceLevel(s, p, io, behind, nullptr); });
}

void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io, RowAlongside behind,
                      RowAlongside trailing)
{
    OnStepThreads(s, [&] { AdvanceLevel(s, p, io, behind, trailing); });
}

}  // namespace veks::solver::physics
