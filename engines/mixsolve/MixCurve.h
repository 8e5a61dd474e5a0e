#pragma once

// Near-bed velocity of mixsolve's cells: streamline curvature and the near-bed vector with its
// transverse secondary-flow part, the direction of the bed shear in the momentum pass.

namespace veks::mixsolve {

struct MixRun;

void CURVE(MixRun& r);

}  // namespace veks::mixsolve
