#pragma once

#include "BedLoadState.h"

#include <iosfwd>
#include <string>

// The outputs of bedsolve: the head and the blocks of Case.out with the discharge table on
// the console, and the continuation state written at the last step.

namespace veks::engines {
class LineFile;
}

namespace veks::bedsolve {

void WriteBedLoadResultHeader(engines::LineFile& file, const BedLoadState& s,
                              const BedLoadParams& p);
// Recomputes zn, prints the discharge table, writes one block at time.
void WriteBedLoadResultBlock(engines::LineFile& file, BedLoadState& s, double time,
                             std::ostream& console);
// One value a line in the shortest form that reads back exactly; replaces the file at once.
// Throws OutputError naming the file.
void WriteContinuationState(const std::string& path, const BedLoadState& s, double time);

}  // namespace veks::bedsolve
