#include "Continuity.h"

#include "PhysicsConstants.h"
#include "FixedFormat.h"
#include "StepRegion.h"

#include <algorithm>
#include <cmath>

namespace veks::solver::physics {

// dh = -dt Jc [ (qxi_e / Je - qxi_w / Jw) + (qeta_n / Jn - qeta_s / Js) ]
// h_new = h + 1.5 dh - 0.5 dh_prev  (dh_prev = dh on step 1, so that step is a forward step)
// q / J of a face is its volume flux [m3/s].
void SolveContinuity(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const std::size_t W = static_cast<std::size_t>(mx + 1);
    OnStepThreads(s.size(), [&] {
#pragma omp for schedule(static)
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 2; i <= mx - 2; ++i) {
                const std::size_t k = s.cell(i, j);
                if (s.mask[k] != 0.0)
                    continue;
                // Faces of cell k: xi-faces k (w) and k + 1 (e), eta-faces k (s) and k + W (n).
                const double dh =
                    -p.dt * s.Jc[k]
                    * ((s.qxi[k + 1] * s.invJf_xi[k + 1] - s.qxi[k] * s.invJf_xi[k])
                       + (s.qeta[k + W] * s.invJf_eta[k + W] - s.qeta[k] * s.invJf_eta[k]));
                s.dh[k] = dh;
                if (s.it == 1)
                    s.dh_prev[k] = dh;
                s.h_new[k] = s.h[k] + 1.5 * dh - 0.5 * s.dh_prev[k];
                s.dh_prev[k] = dh;
                if (s.h_new[k] < 0.0) {
                    s.h_new[k] = 0.0;
                    s.dh_prev[k] = 0.0;
                }
            }
        }
        OnOneThread([&] {
            for (int j = 1; j <= ny - 1; ++j) {
                s.h_new[s.cell(mx, j)] = s.h_new[s.cell(mx - 1, j)];
                s.h[s.cell(mx, j)] = s.h_new[s.cell(mx - 1, j)];
            }
        });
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

// Whether node (i, j) of the new level is unusable: a face depth over 1000 m, or a NaN
// depth, or a non-finite discharge.
bool Unusable(const SolverState& s, int i, int j)
{
    const std::size_t k = s.idx(i, j);
    if (s.mask[k] != 0.0)
        return false;
    // Written so that a NaN depth fails the test as well.
    return !(XiFaceDepth(s, i, j) <= kAbortDepth) || !std::isfinite(s.qxi[k])
           || !std::isfinite(s.qeta[k]);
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

// The new level becomes current row by row, and each row notes its first unusable node. The
// face velocities are then computed up to the first unusable node in node order, as one
// thread would, so that an abort leaves the same state whatever the number of threads.
void AdvanceLevel(SolverState& s, const SolverParams& p, SolverIo& io)
{
    const int mx = s.mx;
    const int ny = s.ny;
    Field& firstBad = s.work[2];  // column 0 of row j: first unusable i, or 0
#pragma omp for schedule(static)
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= mx; ++i) {
            const std::size_t k = s.idx(i, j);
            s.qxi[k] = s.qxi_new[k];
            s.qeta[k] = s.qeta_new[k];
            s.h[k] = j < ny ? s.h_new[k] : s.h_new[s.cell(i, ny - 1)];
        }
        double bad = 0.0;
        for (int i = 1; i <= mx && bad == 0.0; ++i) {
            if (Unusable(s, i, j))
                bad = i;
        }
        firstBad[s.idx(0, j)] = bad;
    }
    // Every thread finds the same first unusable node from the marks of the rows.
    int badI = 0, badJ = ny + 1;
    for (int j = 1; j <= ny && badI == 0; ++j) {
        if (firstBad[s.idx(0, j)] != 0.0) {
            badI = static_cast<int>(firstBad[s.idx(0, j)]);
            badJ = j;
        }
    }
#pragma omp for schedule(static)
    for (int j = 1; j <= std::min(badJ, ny); ++j) {
        const int last = j < badJ ? mx : badI - 1;
        for (int i = 1; i <= last; ++i) {
            const std::size_t k = s.idx(i, j);
            if (s.mask[k] != 0.0)
                continue;
            const int ip = i == mx ? mx - 1 : i;
            const double hf = XiFaceDepth(s, i, j);
            s.U[k] = hf < p.hst ? 0.0 : s.qxi[k] / hf;
            if (j == 1) {
                s.V[k] = 0.0;
            } else {
                const double hg = 0.5 * (s.h[s.cell(ip, j - 1)] + s.h[s.cell(ip, j)]);
                s.V[k] = hg < p.hst ? 0.0 : s.qeta[k] / hg;
            }
        }
    }
    if (badI == 0)
        return;
    OnOneThread([&] { ReportUnusable(s, io, badI, badJ); });
}

}  // namespace

void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io)
{
    OnStepThreads(s.size(), [&] { AdvanceLevel(s, p, io); });
}

}  // namespace veks::solver::physics
