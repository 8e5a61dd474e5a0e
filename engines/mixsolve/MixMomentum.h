#pragma once

// The momentum pass of mixsolve: depth-integrated turbulent stresses, the two contravariant
// momentum components with limited advection in stage 2, the inflow and outflow faces.

namespace veks::mixsolve {

struct MixRun;

// The momentum pass of stage r.ISTAGE with its wet/dry judgment.
void WATERVELOCITY(MixRun& r);
// The momentum pass of a stage on every thread of the team, without the exchange of the
// arrays and the marks around it. Its first loop starts without waiting: it reads nothing of
// the closing of the second-index faces that ends the continuity pass.
void MomentumStage(MixRun& r, bool second);

// Friction velocity of the Manning law for the speed (u, v), depth h and roughness n: the
// speed times the factor of depth and roughness.
double US_AVE(double u, double v, double h, double n);
double Speed(double u, double v);
double FrictionFactor(double h, double n);
// The limiter of the ratio (b - a) / (d - c), branch-free for the row kernels.
inline double FLIMIT(double a, double b, double c, double d)
{
    const double ratio = (b - a) / (d - c);
    const double limited = ratio <= 0.0 ? 0.0 : 2.0 * ratio <= 1.0 ? 2.0 * ratio : 1.0;
    return d == c ? 1.0 : limited;
}

}  // namespace veks::mixsolve
