#pragma once

// Bed change of mixsolve's sediment step: the sediment balance of every node on the
// curvilinear grid, the limit of slopes steeper than the angle of repose, the edge rows and
// last column, the wet/dry judgment on the new bed and the rates scaled back to one flow step.

namespace veks::mixsolve {

struct MixRun;

// The class changes of the nodes (DZBN, DZSUM), on the threads of the caller's team; then
// their booking, node after node.
void NodeChanges(MixRun& r);
void BookNodeChanges(MixRun& r);
void MODI_ZB(MixRun& r);
// The bed and its layers of the bank rows and the last column, from the nodes beside them.
void BankAndEndBeds(MixRun& r);
// The division by DTRATIO and the wet/dry judgment on the new bed, on the threads of the
// caller's team, after BankAndEndBeds.
void FinishBedChange(MixRun& r);
void WETDRY_SEDZG(MixRun& r);

}  // namespace veks::mixsolve
