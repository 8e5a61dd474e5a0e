#pragma once

#include "SolverState.h"
#include "StepRegion.h"

// Depth-averaged suspended-load concentration and its exchange with the bed. Owned by the
// physics steps; the bed update takes the exchange w0 (cbe - cb) from here.

namespace veks::solver::physics {

// Near-bed equilibrium concentration (Lane-Kalinske pick-up divided by s) for the friction
// velocity ustar [m/s] and the settling velocity w0.
double Pickup(double ustar, double w0, double s);

// Once before the loop when the bed varies: w0, and on a fresh run c at the local equilibrium.
// A continued run keeps the concentration it restored.
void InitSuspendedLoad(SolverState& s, const SolverParams& p);

// One step of advection, dispersion and bed exchange; nothing when p.isus is 0.
void ComputeSuspendedLoad(SolverState& s, const SolverParams& p);
// The same with behind(j) run on each cell row j = 1..ny-1 right after its transport; behind
// may read the exchange values of its own row and must write nothing the step reads.
void ComputeSuspendedLoad(SolverState& s, const SolverParams& p, RowAlongside behind);

}  // namespace veks::solver::physics
