#pragma once

#include "BedLoadState.h"

#include <iosfwd>

// Bed load and bed change of bedsolve: the bed load of the selected formula at the nodes with
// its transverse part from secondary flow and bed slope, projected on the faces; the limit of
// non-erodible cells, the Exner equation with the suspended exchange, and the bed update.

namespace veks::bedsolve {

// The bed load of the selected formula at the nodes, in segments of rows that any thread of the
// team may take while it has nothing else to do; a formula other than 0 and 1 runs as 0 (the
// caller reports it). StartBedLoadNodes readies the segments of the step; called by every
// thread of the team, which then meet before the first is taken. TakeBedLoadNodes does one
// segment and returns false when none is left.
void StartBedLoadNodes(BedLoadState& s, const BedLoadParams& p);
bool TakeBedLoadNodes(BedLoadState& s, const BedLoadParams& p);
// qbxi and qbet from the node values, limited out of non-erodible cells, once every segment is
// done and the team has met.
void ComputeBedLoadFaces(BedLoadState& s);
// The bed after the bed load and the suspended load; firstSedimentStep primes the
// Adams-Bashforth history; the dump goes to console.
void UpdateBedLoadBed(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep,
                      std::ostream& console);

}  // namespace veks::bedsolve
