#pragma once

#include "BedLoadState.h"

// The routines around the momentum steps of bedsolve: streamline curvature, friction velocity
// and turbulent stresses, the advance to the new time level with the face velocities, and the
// node velocities and unit discharges.

namespace veks::bedsolve {

// Streamline curvature radius, friction velocity and turbulent stresses at the nodes, with the
// cell means of the stresses.
void ComputeCurvatureAndBedShear(BedLoadState& s, const BedLoadParams& p);
void AdvanceFlowTimeLevel(BedLoadState& s, const BedLoadParams& p);
void ComputeNodeVelocities(BedLoadState& s);

}  // namespace veks::bedsolve
