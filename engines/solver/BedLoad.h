#pragma once

#include "SolverState.h"

// Bed-load transport vector at the nodes by the selected formula, with the direction
// corrected for the lateral bed slope and the secondary flow. Owned by the physics steps.

namespace veks::solver::physics {


// qbx, qby at the nodes j = 2..ny-1 (bank rows 0); does nothing when p.iform is 0.
void ComputeBedLoad(SolverState& s, const SolverParams& p);

}  // namespace veks::solver::physics
