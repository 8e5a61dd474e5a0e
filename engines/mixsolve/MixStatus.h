#pragma once

#include <iosfwd>

// The console status block of mixsolve: the clock, the boundary values and the settings of
// the run, in the language of the engine folder.

namespace veks::mixsolve {

struct MixRun;

void PrintStatusBlock(const MixRun& r, std::ostream& out);

}  // namespace veks::mixsolve
