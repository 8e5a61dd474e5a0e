#include "DepthMeans.h"

#include "PhysicsConstants.h"
#include "StepRegion.h"

namespace veks::solver::physics {

void ComputeDepthMeans(SolverState& s)
{
    const int mx = s.mx;
    const int ny = s.ny;
    const std::size_t W = static_cast<std::size_t>(mx + 1);
    const double* h = s.h.data();
    OnStepThreads(s.size(), [&] {
#pragma omp for schedule(static)
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= mx; ++i) {
                const std::size_t k = s.node(i, j);
                double sum = 0.0;
                int count = 0;
                for (const std::size_t c : {k - W - 1, k - W, k - 1, k}) {
                    if (h[c] > 0.0) {
                        sum += h[c];
                        ++count;
                    }
                }
                s.h_node[k] = count > 0 ? sum / count : 0.0;
                // The xi-face k lies between cells k - 1 and k, the eta-face k between k - W and
                // k.
                s.hf13_xi[k] = FrictionDepthFactor(0.5 * (h[k - 1] + h[k]));
                s.hf13_eta[k] = FrictionDepthFactor(0.5 * (h[k - W] + h[k]));
            }
        }
    });
}

}  // namespace veks::solver::physics
