#pragma once

// What mixsolve's passes take of the grid and of the strip depths more than once: the face
// coefficients and the cell-point directions with the grid, the Manning factors of the
// friction velocity with the strip depths of a pass.

namespace veks::mixsolve {

struct MixRun;

// The face tables XIF, ETF and the directions FRAMEC, FRAMES from the grid metrics.
void FaceTables(MixRun& r);
// The Manning factors FRC, FRU, FRV from RDY and CMN; in a region the rows are shared out
// among its threads without a wait at the end.
void FrictionFactors(MixRun& r);

}  // namespace veks::mixsolve
