#pragma once

#include "MixStart.h"

#include <iosfwd>
#include <optional>
#include <string>

// The input of mixsolve: Case.dat by line position with its checks, the grid calcdata.txt,
// the hydrograph HQ.dat and, on a hot start, Flow.prn. Each reader throws InputError naming
// its file (and line) at the first input that cannot run.

namespace veks::engines {
struct EngineSettings;
class ItemReader;
class PositionalCaseFile;
}

namespace veks::mixsolve {

struct MixRun;
struct MixTexts;

// The 24 lines of Case.dat. A start of bed deformation or an end before the start time
// prints its message between blank lines before the error is thrown.
void ReadMixParameters(const engines::PositionalCaseFile& file, MixRun& r, const MixTexts& texts,
                       std::ostream& console);
// Node counts, then (after the arrays exist) the captions and node rows.
void ReadMixGridSize(engines::ItemReader& file, MixRun& r);
void ReadMixGridNodes(engines::ItemReader& file, MixRun& r);
// The table in the computation's datum (after the grid preparation).
void ReadMixHydrograph(engines::ItemReader& file, MixRun& r);

// Everything before the first output: reads and prepares the run; the restart of a hot start
// comes back for the start.
std::optional<FlowRestart> PrepareMixRun(MixRun& r, const engines::EngineSettings& files,
                                         const std::string& workDir, const MixTexts& texts,
                                         std::ostream& console);

}  // namespace veks::mixsolve
