#pragma once

#include "SolverState.h"

// Explicit update of the depth-integrated momentum equations on the curvilinear grid: the
// contravariant face discharges qxi_new (xi-faces) and qeta_new (eta-faces). Owned by the
// physics steps. Both routines read the current level, the water levels of the new level
// that continuity has computed (h_new), the depth means of ComputeDepthMeans and the node
// stresses of the eddy-viscosity step; they use s.work[0] (xi) and s.work[1] (eta) for the
// faces that structure lines close.

namespace veks::solver::physics {

// xi-faces i = 3..mx-1, j = 1..ny-1.
void SolveMomentumXi(SolverState& s, const SolverParams& p);
// eta-faces i = 2..mx-1, j = 2..ny-1.
void SolveMomentumEta(SolverState& s, const SolverParams& p);
// Both of them, the same values, in one pass over the rows.
void SolveMomentum(SolverState& s, const SolverParams& p);

}  // namespace veks::solver::physics
