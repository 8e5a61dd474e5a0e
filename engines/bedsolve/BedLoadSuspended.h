#pragma once

#include "BedLoadState.h"

// Suspended load of bedsolve: the pick-up table, the pick-up rate of every cell, and the
// depth-averaged concentration by advection, dispersion and exchange with the bed, which also
// gives the bed change rate of that exchange.

namespace veks::bedsolve {

void BuildPickupTable(BedLoadState& s, const BedLoadParams& p);
// pick of every cell, with the cell friction and exchange terms the suspended load reads.
void LookupPickupRate(BedLoadState& s, const BedLoadParams& p);
// After LookupPickupRate of the step; firstSedimentStep: the sediment branch runs for the first
// time in this run.
void ComputeSuspendedTransport(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep);

}  // namespace veks::bedsolve
