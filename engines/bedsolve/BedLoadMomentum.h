#pragma once

#include "BedLoadState.h"

// The two momentum steps of bedsolve in contravariant form: advection (first-order upwind or
// the QUICK form), metric terms, turbulent stresses and Manning friction by second-order
// Adams-Bashforth from the old level; the water-surface slope from the level that continuity
// has just computed (hN), so that gravity waves across the channel are damped.

namespace veks::bedsolve {

// QxiN on the i-faces 3..NI-1, j = 1..NJ-1, and QetN on the j-faces i = 2..NI-1,
// j = 2..NJ-1.
void SolveBedLoadMomentum(BedLoadState& s, const BedLoadParams& p);

}  // namespace veks::bedsolve
