#pragma once

#include "SolverState.h"
#include "StepRegion.h"

// Bed-load transport vector at the nodes by the selected formula, with the direction
// corrected for the lateral bed slope and the secondary flow. Owned by the physics steps.

namespace veks::solver::physics {

// qbx, qby at the nodes j = 2..ny-1 (bank rows 0); does nothing when p.iform is 0.
void ComputeBedLoad(SolverState& s, const SolverParams& p);
// The same with behind(s, p, j) for every row j = 1..ny one row behind the fluxes: a routine
// that reads the fluxes of the rows j and j + 1 and writes nothing the bed load reads.
void ComputeBedLoad(SolverState& s, const SolverParams& p, RowAlongside behind);
// The fluxes of row j alone, as ComputeBedLoad gives them: a routine that reads the node
// velocities of row j, to run right behind them.
void BedLoadOfRow(SolverState& s, const SolverParams& p, int j);

}  // namespace veks::solver::physics
