#pragma once

#include "GridFile.h"
#include "SolverState.h"

#include <iosfwd>
#include <string>
#include <utility>

// Reader of the grid file calcdata.txt: node coordinates and bed, the cell values of roughness,
// erodible flag and vegetation, the optional mesh-structure file, and the advisory time-step
// table.

namespace veks::engines {
class ItemReader;
}

namespace veks::solver {

using engines::ReadGridSize;


// Fills the grid part of s (allocated for the file's size) and p.n_attr, p.dx_min. The
// mesh-structure file is named relative to workDir; paramFile names the file of the uniform
// roughness in its error. Prints its console lines; throws InputError naming the file at the
// first bad input.
void ReadGridFile(engines::ItemReader& file, SolverState& s, SolverParams& p,
                  const std::string& workDir, const std::string& paramFile,
                  std::ostream& console);

}  // namespace veks::solver
