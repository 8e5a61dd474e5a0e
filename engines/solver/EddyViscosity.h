#pragma once

#include "SolverState.h"

// Depth-averaged Reynolds stresses from a depth-proportional eddy viscosity. Owned by the
// physics steps; its friction-velocity test is one of the two numerical aborts.

namespace veks::solver::physics {

// txx, txy, tyy at every node; an interior node whose squared friction velocity exceeds
// 100000 (or is not finite) writes its line to console and log and sets s.ierr.
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io);

}  // namespace veks::solver::physics
