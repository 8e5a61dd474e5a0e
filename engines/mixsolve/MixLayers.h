#pragma once

// Bed-material layers of mixsolve's mixed sand: the exchange layer, the transition layer and
// the deposit layers of a node follow a change of its bed, class by class.

namespace veks::mixsolve {

struct MixRun;

// Books the change s of node (i, j) with its class changes in DZBP; zb is the bed that
// decides the exchange layer's room. The full-layer update may shrink s and DZBP.
void UpdateExchangeLayer(MixRun& r, int i, int j, double& s, double zb);

}  // namespace veks::mixsolve
