#pragma once

#include "BedLoadState.h"

// The routines around the momentum steps of bedsolve: streamline curvature, friction velocity
// and turbulent stresses, the advance to the new time level with the face velocities, and the
// node velocities and unit discharges.

namespace veks::bedsolve {

// A routine of row j (0..NJ) that another routine runs in its row loop, so that the team meets
// once for both; it reads nothing that routine writes and writes nothing it reads.
using RowAlongside = void (*)(BedLoadState& s, const BedLoadParams& p, int j);

// Streamline curvature radius, friction velocity and turbulent stresses at the nodes;
// alongside runs in the row loop of the nodes.
void ComputeCurvatureAndBedShear(BedLoadState& s, const BedLoadParams& p, RowAlongside alongside);
void AdvanceFlowTimeLevel(BedLoadState& s, const BedLoadParams& p);
void ComputeNodeVelocities(BedLoadState& s);

}  // namespace veks::bedsolve
