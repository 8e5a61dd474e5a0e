#include "DepthMeans.h"

#include "PhysicsConstants.h"
#include "RowKernel.h"
#include "StepRegion.h"

namespace veks::solver::physics {

namespace {

// Mean depth of the cells with h > 0 around the nodes k0..k1-1 of a row, branch-free.
VEKS_ROW_KERNEL void RowNodeDepths(const double* h, double* hNode, std::size_t W, std::size_t k0,
                                   std::size_t k1)
{
#pragma omp simd
    for (std::size_t k = k0; k < k1; ++k) {
        double sum = 0.0, count = 0.0;
        auto add = [&](std::size_t c) {
            const bool wet = h[c] > 0.0;
            sum += wet ? h[c] : 0.0;
            count += wet ? 1.0 : 0.0;
        };
        add(k - W - 1);
        add(k - W);
        add(k - 1);
        add(k);
        const double mean = sum / count;
        hNode[k] = count > 0.0 ? mean : 0.0;
    }
}

}  // namespace

void ComputeDepthMeans(SolverState& s)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const std::size_t W = static_cast<std::size_t>(mx + 1);
    const double* h = s.h.data();
    OnStepThreads(s, [&] {
        // The curvature and the stresses that follow read none of these, and the secondary
        // flow beside them reads the face depth factors of the calling thread's rows of
        // RowsOfThread(1, ny) alone; the routines after them wait for them.
        const auto [j0, j1] = RowsOfThread(1, ny);
        for (int j = j0; j < j1; ++j) {
            RowNodeDepths(h, s.h_node.data(), W, s.node(1, j), s.node(mx + 1, j));
            // The xi-face k lies between cells k - 1 and k, the eta-face k between k - W and k.
            for (std::size_t k = s.node(1, j); k < s.node(mx + 1, j); ++k) {
                s.hf13_xi[k] = FrictionDepthFactor(0.5 * (h[k - 1] + h[k]));
                s.hf13_eta[k] = FrictionDepthFactor(0.5 * (h[k - W] + h[k]));
            }
        }
    });
}

}  // namespace veks::solver::physics
