#pragma once

#include "SolverState.h"

#include <iosfwd>

// The result file Case.out: its head (time settings and the grid table) and one block per
// output time (node velocity, depth, bed and bed change).

namespace veks::engines {
class LineFile;
}

namespace veks::solver {

// Head: dt; start, end and output interval; hst; mx, ny; captions; one row per node.
void WriteResultHeader(engines::LineFile& file, const SolverState& s, const SolverParams& p);

// One block at s.time, with its progress line on the console.
void WriteResultSnapshot(engines::LineFile& file, const SolverState& s, std::ostream& console);

// Whether step it (1..nt) writes a block.
bool IsOutputStep(int it, const SolverParams& p);

}  // namespace veks::solver
