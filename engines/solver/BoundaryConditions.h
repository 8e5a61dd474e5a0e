#pragma once

#include "SolverState.h"

// The boundary step of every time step: hydrograph position, inflow distribution at the
// upstream end, flat upstream level, downstream level by the configured type. Owned by the
// physics steps.

namespace veks::solver::physics {

void ApplyBoundaryConditions(SolverState& s, const SolverParams& p, const Hydrograph& hq,
                             SolverIo& io);

// Sets qxi_new(1, j) = a h(1, j)^(5/3) so that the faces of node line 1 carry q_in in total
// (volume flux qxi / Jf). A column with no water takes the inflow over its lowest cells.
void DistributeInflow(SolverState& s, double q_in);

// Uniform-flow depth of a wide rectangular face for the downstream type 2: the search starts
// from depth and is bracketed upward until the section can convey Q.
double DownstreamUniformDepth(double depth, double Q, double n, double slope, double B);

}  // namespace veks::solver::physics
