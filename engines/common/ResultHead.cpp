/*
 * Writes the head of a result file as four lines. In the lines of several values a comma follows
 * each value, the last one too.
 */
#include "ResultHead.h"

#include "FixedFormat.h"
#include "LineFile.h"

namespace veks::engines {

void WriteResultHeadLines(LineFile& file, const ResultTimes& times, int ni, int nj)
{
    file.line(FormatFixed(times.dt, 15, 4));
    file.line(FormatFixed(times.start, 15, 2) + "," + FormatFixed(times.end, 15, 2) + ","
              + FormatFixed(times.interval, 15, 2) + ",");
    file.line(FormatFixed(times.minDepth, 15, 4));
    file.line(FormatInteger(ni, 5) + "," + FormatInteger(nj, 5) + ",");
}

}  // namespace veks::engines
