#pragma once

#include "SolverState.h"

// Means of the current depth that several steps of a time step share, computed once after
// continuity: node depths for the stresses of the momentum equations, and the friction depth
// factor of every face for friction and secondary flow. Owned by the physics steps.

namespace veks::solver::physics {

// h_node: at every node the mean depth of those of its four cells with h > 0, 0 when none.
// hf13_xi, hf13_eta: h_f^(-1/3) of the mean depth of the two cells beside each face. Within a
// region it returns without waiting, each thread having done its rows of RowsOfThread(1, ny).
void ComputeDepthMeans(SolverState& s);

}  // namespace veks::solver::physics
