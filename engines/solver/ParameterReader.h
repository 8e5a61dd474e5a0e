#pragma once

#include "SolverState.h"

#include <iosfwd>
#include <optional>
#include <string>

// Reader of the case parameter file Case.dat: run settings, step counts, check points and
// the structure-line table, with the console echo.

namespace veks::engines {
class ItemReader;
}

namespace veks::solver {

// Reads the sections up to "[end]" into p (which holds its defaults). Structure-line files
// are named relative to workDir. Throws InputError.
void ReadParameterFile(engines::ItemReader& file, SolverParams& p, const std::string& workDir,
                       std::ostream& console);

// The continue flag of a parameter file, read without echo. A file that fails to read gives
// the first value of its last "[special set]"; nothing when the file or that value is
// unreadable.
std::optional<int> ProbeContinueFlag(const std::string& path, const std::string& workDir);

// Values that would make the run divide by zero: a time step of 0 or less, 1/I of 0, a
// threshold depth of 0 or less, an output interval under half a step, a monitor interval
// under one step. Prints the reason and throws InputError naming the file.
void CheckRunParameters(const SolverParams& p, const std::string& paramFile,
                        std::ostream& console);

}  // namespace veks::solver
