#pragma once

// The sediment step of mixsolve: bed load of every grain class at every node, with hiding
// among the classes and the slope effects on threshold and direction, then the bed change.

namespace veks::mixsolve {

struct MixRun;

void BED_LOAD(MixRun& r);

// Fraction of the full exchange layer that the bed of node (i, j) offers to the flow.
double ExchangeFactor(const MixRun& r, int i, int j);

}  // namespace veks::mixsolve
