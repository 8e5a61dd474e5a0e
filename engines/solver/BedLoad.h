#pragma once

#include "SolverState.h"

// Bed-load transport vector at the nodes by the selected formula, with the direction
// corrected for the lateral bed slope and the secondary flow. Owned by the physics steps.

namespace veks::solver::physics {

// Critical Shields number by Iwagaki's diameter bands; d grain diameter [m], s specific
// gravity.
double CriticalShields(double d, double s);

// qbx, qby at the nodes j = 2..ny-1 (bank rows 0); does nothing when p.iform is 0.
void ComputeBedLoad(SolverState& s, const SolverParams& p);

}  // namespace veks::solver::physics
