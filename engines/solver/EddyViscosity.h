#pragma once

#include "SolverState.h"
#include "StepRegion.h"

// Depth-averaged Reynolds stresses from a depth-proportional eddy viscosity. Owned by the
// physics steps; its friction-velocity test is one of the two numerical aborts.

namespace veks::solver::physics {

// txx, txy, tyy at every node; an interior node whose squared friction velocity exceeds
// 100000 (or is not finite) writes its line to console and log and sets s.ierr.
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io);

// The stresses with alongside(s, p, j) for every row j = 1..ny, beside the stresses of row j:
// a routine that reads nothing the stresses write and writes nothing they read.
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io,
                          RowAlongside alongside);
// The same with the curvature as alongside and, with secondaryFlow, the secondary flow of the
// rows as each row has its curvature (see SecondaryFlowBand); without curvature the secondary
// flow takes the curvature already in s.curv.
void ComputeEddyViscosity(SolverState& s, const SolverParams& p, SolverIo& io,
                          RowAlongside curvature, bool secondaryFlow);

}  // namespace veks::solver::physics
