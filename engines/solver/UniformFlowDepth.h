#pragma once

// Manning uniform-flow depth of a wide rectangular section, used by the cold start and by
// the downstream boundary of type 2.

namespace veks::solver {

// depth: in the upper bound, out the result [m]; Q discharge [m3/s]; n Manning roughness;
// I bed slope; B width [m]. Leaves depth unchanged when Q or B is 0, or when the target
// conveyance lies above that of the upper bound. Bisection in single precision, so the result
// can only stay or fall.
void SolveUniformFlowDepth(double& depth, double Q, double n, double I, double B);

// Section function of the search, (h B / B)^(2/3) h B, in single precision.
float UniformFlowConveyance(double h, double B);

}  // namespace veks::solver
