#pragma once

// The flow step of mixsolve: the hydrograph and clock, the section discharges and strip
// depths, and two stages of continuity with seepage, wet/dry judgment and momentum.

#include <initializer_list>

namespace veks::mixsolve {

class Array2;
struct MixRun;

// One pass: hydrograph, clock, then both stages of the step.
void FLOW_CALCULATION(MixRun& r);
// Steps before the stages: hydrograph values, clock, cell-point velocities, QCR, RDY, the
// copies of the step's start level and depth, and the friction factors. Its last loop does not
// wait at its end: the continuity pass reads none of the factors.
void PrepareFlowStep(MixRun& r);
// The continuity pass of stage r.ISTAGE, with seepage and wet/dry judgment.
void WATERSURFACE(MixRun& r);
void WETDRYZG(MixRun& r);
// Dry nodes from the level over the bed (their depth set to the grain diameter) and the
// faces between them closed in every velocity array given.
void JudgeWetDry(MixRun& r, const Array2& level, Array2& depth,
                 std::initializer_list<Array2*> ux, std::initializer_list<Array2*> vy);
// Swaps the current and new level, depth and velocity arrays.
void EXCHANGEM(MixRun& r);
// Discharge through the section faces from the current arrays; in a region the columns are
// shared out among its threads without a wait at the end.
void SectionDischarge(MixRun& r);

}  // namespace veks::mixsolve
