/*
 * Takes the depth field one time step forward and then makes the new state the current one.
 * SolveContinuity forms h_new from the discharges of the current level, keeping each cell's
 * increment in dh_prev for its next step. AdvanceTimeLevel overwrites the old level and derives
 * the face velocities U and V from it, so h_new, qxi_new and qeta_new must be complete before it
 * runs.
 */
#include "LandedStep.h"

#include "PhysicsConstants.h"
#include "FixedFormat.h"

#include <cmath>

namespace veks::solver::landed {

// dh = -dt Jc [ (qxi_e / Je - qxi_w / Jw) + (qeta_n / Jn - qeta_s / Js) ]
// h_new = h + 1.5 dh - 0.5 dh_prev  (dh_prev = dh on step 1, so that step is a forward step)
// q / J of a face is its volume flux [m3/s].
void SolveContinuity(SolverState& s, const SolverParams& p)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const auto& J = s.J;
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 2; i <= mx - 2; ++i) {
            const std::size_t k = s.cell(i, j);
            if (s.mask[k] != 0.0)
                continue;
            const double J00 = J[s.node(i, j)];
            const double J10 = J[s.node(i + 1, j)];
            const double J01 = J[s.node(i, j + 1)];
            const double J11 = J[s.node(i + 1, j + 1)];
            const double Jc = 0.25 * (J00 + J10 + J01 + J11);
            const double Je = 0.5 * (J10 + J11);
            const double Jw = 0.5 * (J00 + J01);
            const double Jn = 0.5 * (J01 + J11);
            const double Js = 0.5 * (J00 + J10);
            const double dh = -p.dt * Jc
                              * ((s.qxi[s.face(i + 1, j)] / Je - s.qxi[s.face(i, j)] / Jw)
                                 + (s.qeta[s.face(i, j + 1)] / Jn - s.qeta[s.face(i, j)] / Js));
            s.dh[k] = dh;
            if (s.it == 1)
                s.dh_prev[k] = dh;
            s.h_new[k] = s.h[k] + 1.5 * dh - 0.5 * s.dh_prev[k];
            s.dh_prev[k] = dh;
            // With h = 0.10, dh = -0.08 and dh_prev = -0.02 the step gives 0.10 - 0.12 + 0.01 =
            // -0.01, which becomes 0. Clearing dh_prev keeps the cut-off outflow from entering the
            // next step.
            if (s.h_new[k] < 0.0) {
                s.h_new[k] = 0.0;
                s.dh_prev[k] = 0.0;
            }
        }
    }
    // Column mx mirrors column mx - 1, which the loop above does not compute. Its h takes the new
    // depth already here.
    for (int j = 1; j <= ny - 1; ++j) {
        s.h_new[s.cell(mx, j)] = s.h_new[s.cell(mx - 1, j)];
        s.h[s.cell(mx, j)] = s.h_new[s.cell(mx - 1, j)];
    }
}

// After an abort the discharges and depths are those of the new level, but U and V are updated
// only up to the failing face.
void AdvanceTimeLevel(SolverState& s, const SolverParams& p, SolverIo& io)
{
    const int mx = s.mx;
    const int ny = s.ny;
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= mx; ++i) {
            const std::size_t k = s.idx(i, j);
            s.qxi[k] = s.qxi_new[k];
            s.qeta[k] = s.qeta_new[k];
            // Row ny repeats the last cell row, so the means taken at j = ny below equal the depth
            // of row ny - 1.
            s.h[k] = j < ny ? s.h_new[k] : s.h_new[s.cell(i, ny - 1)];
        }
    }
    auto abort = [&](const char* consoleText, const char* logText, int i, int j, double value) {
        const std::string tail = engines::FormatInteger(i, 5) + engines::FormatInteger(j, 5)
                                 + engines::FormatExponent(value, 15, 3);
        io.console << consoleText << tail << '\n';
        io.log << logText << tail << '\n';
        s.ierr = 1;
    };
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= mx; ++i) {
            const std::size_t k = s.idx(i, j);
            if (s.mask[k] != 0.0)
                continue;
            // At the ends both indices fall on one cell, 1 and 1 at i = 1, mx - 1 twice at i = mx,
            // so hf is that cell's own depth.
            const int im = i == 1 ? 1 : i - 1;
            const int ip = i == mx ? mx - 1 : i;
            const double hf = 0.5 * (s.h[s.cell(im, j)] + s.h[s.cell(ip, j)]);
            // Written so that a NaN depth fails the test as well.
            if (!(hf <= kAbortDepth)) {
                abort("sub next. worning large depth(m)", "Sub next. worning large depth(m)", i, j,
                      hf);
                return;
            }
            if (!std::isfinite(s.qxi[k]) || !std::isfinite(s.qeta[k])) {
                const double q = std::isfinite(s.qxi[k]) ? s.qeta[k] : s.qxi[k];
                abort("sub next. worning non-finite discharge",
                      "Sub next. worning non-finite "
                      "discharge",
                      i, j, q);
                return;
            }
            // Below hst the velocity is set to zero, as dividing by a very thin depth would blow
            // it up.
            s.U[k] = hf < p.hst ? 0.0 : s.qxi[k] / hf;
            if (j == 1) {
                s.V[k] = 0.0;
            } else {
                const double hg = 0.5 * (s.h[s.cell(ip, j - 1)] + s.h[s.cell(ip, j)]);
                s.V[k] = hg < p.hst ? 0.0 : s.qeta[k] / hg;
            }
        }
    }
}

}  // namespace veks::solver::landed
