#pragma once

#include "SolverState.h"

// Bed update by the sediment continuity (Exner) equation from the bed-load fluxes and the
// exchange with the suspended load. Owned by the physics steps; runs last of the sediment
// steps.

namespace veks::solver::physics {

// Face fluxes qbxi, qbeta from qbx, qby, cut where they would erode a non-erodible cell below
// its floor or a cell beyond the maximum scour; zb_new, then zb of the updated columns.
// Closed cells keep their bed.
void UpdateBedElevation(SolverState& s, const SolverParams& p);

// The face fluxes and their cuts of row j alone (j = 1..ny), from qbx, qby of the node rows j
// and j + 1; and the rest of the update once every row has its face fluxes.
void BedFaceFluxesOfRow(SolverState& s, const SolverParams& p, int j);
void UpdateBedElevationFromFaces(SolverState& s, const SolverParams& p);

// The same rest in two parts: the face fluxes of the closed cells and the downstream end, once
// every row has its face fluxes, on one thread of the region while the others go on (what
// reads the face fluxes waits for the threads first); then zb_new and zb of row j (1..ny-1)
// alone, from the face fluxes beside it and the exchange of its cells with the suspended load.
void FinishBedFaceFluxes(SolverState& s);
void AdvanceBedOfRow(SolverState& s, const SolverParams& p, int j);

}  // namespace veks::solver::physics
