#pragma once

#include "BedLoadState.h"

#include <iosfwd>
#include <string>

// The input readers of bedsolve: the case parameters of Case.dat by line position, the
// hydrograph HQ.dat, the grid calcdata.txt and the continuation state OUTCON.DAT. Each throws
// InputError naming its file (and line) at the first input that cannot run.

namespace veks::engines {
class ItemReader;
class PositionalCaseFile;
}

namespace veks::bedsolve {

// Reads the 26 lines of Case.dat and derives KEND, KMOD, slope, g, kappa, sm1. An output start
// after the end also leaves its line in the log.
void ReadBedLoadParameters(const engines::PositionalCaseFile& file, BedLoadParams& p,
                           std::ostream& log);
// Fills the table, hqSteps and the pointers; echoes the table on the console.
void ReadBedLoadHydrograph(engines::ItemReader& file, const BedLoadParams& p,
                           BedLoadHydrograph& hq, BedLoadState& s, std::ostream& console);
// Node rows into x, y, zn, mann, flgn; derives zc, flgc, zc0, zn0, dcl and w0.
void ReadBedLoadGrid(engines::ItemReader& file, const BedLoadParams& p, BedLoadState& s);
// The saved state: x, y, zc, T0, u, v, h, qx, qy, Qxi, Qet, cs, one value a line.
void ReadContinuationState(const std::string& path, BedLoadState& s);

}  // namespace veks::bedsolve
