#pragma once

#include "SolverState.h"

#include <iosfwd>
#include <string>

// Start of a run: the array set-up, the cold start from the first hydrograph row, the restart
// from the full-state file of an earlier run, and the writer of that file.

namespace veks::engines {
class LineFile;
}

namespace veks::solver {

// Every array to its start value (0, veg -1, curvw 1), the structure-line table emptied,
// it = 0; prints "配列初期化完了".
void InitArrays(SolverState& s, SolverParams& p, std::ostream& console);

// p.icont == 0: cold start (may replace hq.hq_level[1]); p.icont == 1: the last complete
// state of the full-state file previousFull, which is only read; a state cut by a killed run
// is passed over and the time continued from is printed. Throws InputError naming that file
// when it is missing, written for another grid, or holds no complete state.
void SetInitialState(SolverState& s, const SolverParams& p, Hydrograph& hq,
                     const std::string& previousFull, std::ostream& console);

// Appends one state to the full-state file, headed by the grid when s.time is 0. Every number
// is written with the digits that read back to the same value.
void WriteFullState(engines::LineFile& file, const SolverState& s, const SolverParams& p);

}  // namespace veks::solver
