#pragma once

// The first four lines of a result file Case.out, which every engine writes alike: the time
// step, the start, end and output interval, the threshold depth, and the node counts.

namespace veks::engines {

class LineFile;

struct ResultTimes {
    double dt = 0.0;        // [s]
    double start = 0.0;     // [s]
    double end = 0.0;       // [s]
    double interval = 0.0;  // [s]
    double minDepth = 0.0;  // [m]
};

void WriteResultHeadLines(LineFile& file, const ResultTimes& times, int ni, int nj);

}  // namespace veks::engines
