#pragma once

#include <functional>
#include <iosfwd>
#include <string>

// Entry of mixsolve: reads mixsolve.set in the working folder, reads the case, runs the time
// loop and writes Case.out, the restart files and the fate of the run log. Returns an engine
// status (0 complete, 1 input error, 2 numerical abort, 3 unwritable output).

namespace veks::mixsolve {

struct MixRun;

// Called after the start and after the flow and near-bed steps of every pass.
using PassHook = std::function<void(MixRun&)>;

int MixsolveMain(const std::string& workDir, std::ostream& console, const PassHook& hook = {});

}  // namespace veks::mixsolve
