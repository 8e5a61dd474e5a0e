#pragma once

#include "BedLoadState.h"

// Suspended load of bedsolve: the pick-up table, the pick-up rate of every cell, and the
// depth-averaged concentration by advection, dispersion and exchange with the bed, which also
// gives the bed change rate of that exchange.

namespace veks::bedsolve {

void BuildPickupTable(BedLoadState& s, const BedLoadParams& p);
// Work of the step that reads nothing the suspended load writes, taken a piece at a time:
// does one piece and returns true, or returns false when none is left.
using SideWork = bool (*)(BedLoadState& s, const BedLoadParams& p);
// The pick-up rate of every cell and the new concentration; firstSedimentStep: the sediment
// branch runs for the first time in this run. The threads of the team do sideWork while they
// wait for each other in the wavefront, and all of it before they meet at the end.
void ComputeSuspendedTransport(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep,
                               SideWork sideWork);
// After ComputeSuspendedTransport, row j's bed change of the exchange where no concentration
// is left, and the concentration and bed change of the last cell column.
void FinishSuspendedRow(BedLoadState& s, int j);

}  // namespace veks::bedsolve
