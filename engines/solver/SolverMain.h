#pragma once

#include <iosfwd>
#include <string>

// Entry of VekSolver: reads VekSolver.set in the working folder, opens the run files, runs the
// case and decides the fate of the run log.

namespace veks::solver {

// Exit statuses: 0 a complete run (the log is deleted), 1 an input error, 2 a numerical abort,
// 3 an output file that cannot be written. The log stays after every status but 0.
enum SolverStatus { kRunComplete = 0, kInputFailed = 1, kRunAborted = 2, kOutputFailed = 3 };

int SolverMain(const std::string& workDir, std::ostream& console);

}  // namespace veks::solver
