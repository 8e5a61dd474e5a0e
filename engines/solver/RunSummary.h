#pragma once

#include "RunFiles.h"
#include "SolverState.h"

#include <string>

// The run summary <result file>.txt: input files, grid size, time settings in steps, the bed
// and viscosity settings and the plan tables of erodible flag, roughness and vegetation.

namespace veks::solver {

// Writes the summary beside the result file; false when it cannot be written.
bool WriteRunSummary(const std::string& resultPath, const RunFiles& files,
                     const SolverState& s, const SolverParams& p);

}  // namespace veks::solver
