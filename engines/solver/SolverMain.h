#pragma once

#include "EngineLog.h"

#include <iosfwd>
#include <string>

// Entry of VekSolver: reads VekSolver.set in the working folder, opens the run files, runs the
// case and decides the fate of the run log.

namespace veks::solver {

using engines::kInputFailed;
using engines::kOutputFailed;
using engines::kRunAborted;
using engines::kRunComplete;

// Returns an engine status.
int SolverMain(const std::string& workDir, std::ostream& console);

// Unless OMP_NUM_THREADS names a count, the time step runs on no more threads than the
// machine has idle cores. Called before the first step.
void ChooseStepThreads();

}  // namespace veks::solver
