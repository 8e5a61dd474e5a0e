#pragma once

#include "SolverState.h"

#include <iosfwd>

// Reader of the discharge hydrograph HQ.dat. Sets the steps per row and cuts the run to the
// length of the hydrograph.

namespace veks::engines {
class ItemReader;
}

namespace veks::solver {

// Fills hq, sets s.hq_row = 1 and s.hq_step = 0, and lowers p.nt (and p.t_end_h) when the
// hydrograph ends first. Throws InputError naming the file for a missing, short or
// unreadable file, a row count outside 1..9999 or an interval under half a time step.
void ReadHydrograph(engines::ItemReader& file, Hydrograph& hq, SolverState& s, SolverParams& p,
                    std::ostream& console);

}  // namespace veks::solver
