#pragma once

#include "BedLoadState.h"

// The start of every bedsolve step: boundary values from the hydrograph, the continuity step
// to the new depth, and the levels the momentum steps read.

namespace veks::bedsolve {

// Advances the hydrograph pointers (the last row holds past the table) and sets the inflow
// rows 1 and 2, the outflow row NI, the transverse ends and the end depths of hN.
void ApplyHydrographBoundaries(BedLoadState& s, const BedLoadParams& p,
                               const BedLoadHydrograph& hq);
// hN of the cells 2..NI-2 of row j (0..NJ) by continuity, second-order Adams-Bashforth; then
// the row's levels h + zc and hN + zc that the momentum steps read. It reads the old state
// only, so the rows may go in any order.
void SolveContinuityAndLevelsRow(BedLoadState& s, const BedLoadParams& p, int j);

}  // namespace veks::bedsolve
