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

}  // namespace veks::solver
