#include "UniformFlowDepth.h"

#include <cmath>

namespace veks::solver {

namespace {

// Section function (h B / B)^(2/3) h B of a wide rectangle, evaluated in double with the
// single-precision 2/3 and stored in single precision.
float Conveyance(double h, double B)
{
    const double twoThirds = static_cast<double>(2.0f / 3.0f);
    return static_cast<float>(std::pow(h * B / B, twoThirds) * h * B);
}

}  // namespace

void SolveUniformFlowDepth(double& depth, double Q, double n, double I, double B)
{
    if (Q == 0.0 || B == 0.0)
        return;
    const float K = static_cast<float>(Q * n / std::sqrt(I));
    if (K > Conveyance(depth, B))
        return;
    float lo = 0.0f;
    float hi = static_cast<float>(depth);
    float mid = 0.0f;
    for (int k = 0; k < 10001; ++k) {
        mid = (lo + hi) * 0.5f;
        const float f = Conveyance(mid, B);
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
