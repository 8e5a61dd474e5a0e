#pragma once

#include <string>
#include <vector>

// Start state and restart files of mixsolve: the cold start from the first hydrograph row,
// the hot start from Flow.prn, the completion of the bed-material state on both starts, and
// the restart writer.

namespace veks::mixsolve {

struct MixRun;

// The values of Flow.prn, checked against the run before anything is written.
struct FlowRestart {
    std::vector<double> values;
    std::vector<double> sediment;  // Sediment.prn, read for a continued mixed-sand bed
};

// The stamp both restart files of one output carry: the clock and the number of the restart
// write. Flow.prn holds it in its reserved RSV3 and RSV4, Sediment.prn in two records after
// its values; files written without one hold 0 and 0.
struct RestartStamp {
    double time = 0.0;
    double count = 0.0;
    bool operator==(const RestartStamp&) const = default;
};
RestartStamp FlowStamp(const FlowRestart& restart);
// Refuses, naming both files, a Sediment.prn that is not of the output of flow.
void CheckRestartPair(const std::string& flowPath, const FlowRestart& flow,
                      const std::string& sedimentPath, const RestartStamp& sediment);

void INITIAL(MixRun& r);
// Hot start (restart given) and the completion of both starts.
void READING_TEMP_FILES(MixRun& r, const FlowRestart* restart);
// Reads and checks Flow.prn for the run's sizes; throws InputError naming the file.
FlowRestart ReadFlowRestart(const std::string& path, const MixRun& r);
// Reads and checks Sediment.prn for the run's sizes; throws InputError naming the file.
std::vector<double> ReadSedimentRestart(const std::string& path, const MixRun& r,
                                        RestartStamp* stamp = nullptr);
// Replaces Flow.prn and Sediment.prn in the folder as a pair; throws OutputError.
void MAKING_TEMP_FILES(MixRun& r, const std::string& flowPath, const std::string& sedimentPath);

// Strip depth between nodes (i, j) and (i, j + 1), with the cold start's bank additions.
void StripDepths(MixRun& r, bool bankAdditions);

}  // namespace veks::mixsolve
