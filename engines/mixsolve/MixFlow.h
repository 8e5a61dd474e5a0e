#pragma once

// The flow step of mixsolve: the hydrograph and clock, the section discharges and strip
// depths, and two stages of continuity with seepage, wet/dry judgment and momentum.

#include <initializer_list>

namespace veks::mixsolve {

class Array2;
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
// Dry nodes from the level over the bed (their depth set to the grain diameter) and the
// faces between them closed in every velocity array given.
void JudgeWetDry(MixRun& r, const Array2& level, Array2& depth,
                 std::initializer_list<Array2*> ux, std::initializer_list<Array2*> vy);
// Swaps the current and new level, depth and velocity arrays.
void EXCHANGEM(MixRun& r);
// Discharge through the section faces from the current arrays.
void SectionDischarge(MixRun& r);

}  // namespace veks::mixsolve
