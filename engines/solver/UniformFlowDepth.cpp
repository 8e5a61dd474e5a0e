/*
 * Bisects in single precision for the depth at which Manning's law carries discharge Q through
 * width B.
 */
#include "UniformFlowDepth.h"

#include <cmath>

namespace veks::solver {

float UniformFlowConveyance(double h, double B)
{
    const double twoThirds = static_cast<double>(2.0f / 3.0f);
    return static_cast<float>(std::pow(h * B / B, twoThirds) * h * B);
}

void SolveUniformFlowDepth(double& depth, double Q, double n, double I, double B)
{
    if (Q == 0.0 || B == 0.0)
        return;
    const float K = static_cast<float>(Q * n / std::sqrt(I));
    // The incoming depth is the upper bracket; if it conveys less than K, depth stays unchanged.
    if (K > UniformFlowConveyance(depth, B))
        return;
    float lo = 0.0f;
    float hi = static_cast<float>(depth);
    float mid = 0.0f;
    for (int k = 0; k < 10001; ++k) {
        const float next = (lo + hi) * 0.5f;
        // Once the midpoint no longer moves, every further pass repeats it.
        if (k > 0 && next == mid)
            break;
        mid = next;
        const float f = UniformFlowConveyance(mid, B);
        // Adjacent floats differ by at least about 6e-8 relative, so this passes only when f
        // equals K exactly.
        if (std::fabs((f - K) / K) < 1e-8f)
            break;
        if (f < K)
            lo = mid;
        else
            hi = mid;
    }
    depth = mid;
}

}  // namespace veks::solver
