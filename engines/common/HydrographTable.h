#pragma once

#include <vector>

// The discharge hydrograph HQ.dat as VekS writes it: line 1 the row count and the time between
// rows, line 2 the captions, then one row of downstream level and inflow per time. Every
// engine reads it through this reader and derives its own stepping from it.

namespace veks::engines {

class ItemReader;

struct HydrographTable {
    int rows = 0;
    int interval = 0;            // time between rows [s]
    double exactInterval = 0.0;  // the same, as written (a fraction of a second is kept) [s]
    std::vector<double> level;   // downstream water level [m], index 1..rows
    std::vector<double> flow;    // upstream discharge [m3/s], index 1..rows
};

// Reads the table; throws InputError naming the file and line for a missing, short or
// unreadable file, or a row count outside 1..maxRows. Only the rows the file holds are
// reserved.
HydrographTable ReadHydrographTable(ItemReader& file, int maxRows);
// The same for an engine that takes the interval as a real number: interval is its whole
// seconds, exactInterval the value as written.
HydrographTable ReadHydrographTableRealInterval(ItemReader& file, int maxRows);

}  // namespace veks::engines
