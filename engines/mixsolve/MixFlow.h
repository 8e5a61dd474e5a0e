#pragma once

// The flow step of mixsolve: the hydrograph and clock, the section discharges and strip
// depths, and two stages of continuity with seepage, wet/dry judgment and momentum.

namespace veks::mixsolve {

struct MixRun;

// One pass: hydrograph, clock, then both stages of the step.
void FLOW_CALCULATION(MixRun& r);
// Steps before the stages: hydrograph values, clock, cell-point velocities, QCR, RDY and the
// copies of the step's start level and depth.
void PrepareFlowStep(MixRun& r);
// The continuity pass of stage r.ISTAGE.
void WATERSURFACE(MixRun& r);
void SEEPAGE(MixRun& r);
void WETDRYZG(MixRun& r);
// Swaps the current and new level, depth and velocity arrays.
void EXCHANGEM(MixRun& r);
// Discharge through the section faces from the current arrays.
void SectionDischarge(MixRun& r);

}  // namespace veks::mixsolve
