#pragma once

#include "BedLoadState.h"

#include <iosfwd>

// Bed load and bed change of bedsolve: the bed load of the selected formula at the nodes with
// its transverse part from secondary flow and bed slope, projected on the faces; the limit of
// non-erodible cells, the Exner equation with the suspended exchange, and the bed update.

namespace veks::bedsolve {

// Writes qbxi, qbet. A bed-load formula other than 0 and 1 runs as 0; the caller reports it.
void ComputeSelectedBedLoad(BedLoadState& s, const BedLoadParams& p);
// firstSedimentStep primes the Adams-Bashforth history; the dump goes to console.
void UpdateBedLoadBed(BedLoadState& s, const BedLoadParams& p, bool firstSedimentStep,
                      std::ostream& console);

}  // namespace veks::bedsolve
