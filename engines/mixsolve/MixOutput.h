#pragma once

// The result file Case.out of mixsolve: its head from the grid as read, and one block of node
// values per output time; and the Cartesian velocities at the cell points that the blocks print.

namespace veks::engines {
class LineFile;
}

namespace veks::mixsolve {

struct MixRun;

void WriteMixResultHead(engines::LineFile& file, const MixRun& r);
// Appends the block of the current time; its velocities come from the face velocities of the
// state it shows, those of the bank rows along the bank.
void MAKING_DATA_FILES(engines::LineFile& file, const MixRun& r);
// The cell-point velocities UCFL, VCFL of the flow step, from the face velocities; in a region
// the rows are shared out among its threads without a wait at the end.
void CURVETOCARTESIANNEW(MixRun& r);

}  // namespace veks::mixsolve
