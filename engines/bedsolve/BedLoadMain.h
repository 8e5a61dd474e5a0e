#pragma once

#include <iosfwd>
#include <string>

// Entry of bedsolve: reads bedsolve.set in the working folder, reads the case, runs the time
// loop and writes Case.out, the continuation state and the fate of the run log. Returns an
// engine status (0 complete, 1 input error, 2 numerical abort, 3 unwritable output).

namespace veks::bedsolve {

int BedLoadMain(const std::string& workDir, std::ostream& console);

}  // namespace veks::bedsolve
