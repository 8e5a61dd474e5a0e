#pragma once

// One time step of mixsolve: the flow pass, the near-bed velocities and, once the bed moves,
// the sediment pass, on one team of threads that the passes share.

namespace veks::mixsolve {

struct MixRun;

// The threads of the step's team for the run's grid: at most those that OpenMP offers, each
// with at least twice the cells of the engines' floor. No result depends on it.
int MixThreads(const MixRun& r);

// The passes of one step on one team: each pass's loops are shared out among its threads and
// its serial parts run on one of them. A pass called alone opens a team of its own.
void MixStep(MixRun& r);

}  // namespace veks::mixsolve
