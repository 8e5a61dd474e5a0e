#pragma once

#include "SolverState.h"

// Momentum terms of the secondary flow of curved streamlines on the xi- and eta-faces.
// Owned by the physics steps; called only when the secondary flow is switched on, after
// ComputeDepthMeans.

namespace veks::solver::physics {

// sfxi on the xi-faces i = 1..mx-1 and sfeta on the eta-faces, j = 1..ny-1. Uses the
// threads' scratch rows.
void ComputeSecondaryFlow(SolverState& s, const SolverParams& p);

}  // namespace veks::solver::physics
