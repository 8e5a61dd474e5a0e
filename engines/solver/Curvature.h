#pragma once

#include "SolverState.h"

// Streamline curvature of the node velocities. Owned by the physics steps of the time loop;
// the secondary flow, the bed-load direction and the run monitor read the result.

namespace veks::solver::physics {

// curv(i, j) = c * curvw(i, j) at every node; c = 0 where |c| exceeds p.inv_rmin.
void ComputeStreamlineCurvature(SolverState& s, const SolverParams& p);
// The same for the nodes of row j alone, which read the velocities of rows j - 1..j + 1.
void StreamlineCurvatureOfRow(SolverState& s, const SolverParams& p, int j);
// The same into row[i] for node i of row j, leaving curv as it is.
void StreamlineCurvatureOfRow(const SolverState& s, const SolverParams& p, int j, double* row);

}  // namespace veks::solver::physics
