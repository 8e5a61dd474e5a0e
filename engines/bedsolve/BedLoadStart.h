#pragma once

#include "BedLoadState.h"

#include <optional>
#include <utility>

// Grid metrics and the starting state of bedsolve: the cold start from a uniform-flow state,
// or the face velocities of a state loaded from a continuation file.

namespace veks::bedsolve {

// Fills xxi, xet, yxi, yet, J, xix, xiy, etx, ety. Returns the first node whose Jacobian is
// not positive (a mirrored or degenerate grid), if any.
std::optional<std::pair<int, int>> ComputeBedLoadMetrics(BedLoadState& s);

// Cold start: levels along the centre line from the first hydrograph row and the bed slope,
// the first discharge spread over each row by h^(5/3), face velocities.
void SetBedLoadInitialState(BedLoadState& s, const BedLoadParams& p, const BedLoadHydrograph& hq);

// After a continuation state is loaded: the new level equals it and the face velocities come
// from its discharges.
void PrepareContinuedState(BedLoadState& s, const BedLoadParams& p);

// Discharges QxiN(i, j) = c h^(5/3) on row i with c chosen so that their sum through the row's
// faces is q; zero where q <= 0 or the row is dry.
void SpreadRowDischarge(BedLoadState& s, int i, double q);

}  // namespace veks::bedsolve
