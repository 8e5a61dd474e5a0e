#pragma once

#include "SolverState.h"

#include <array>
#include <iosfwd>

// The run monitor: a progress block on the console every monitor interval and one row of the
// check-point series Case.chk.out. Owned by the run driver; keeps the clamped check points and
// the last values stored for them between calls.

namespace veks::engines {
class LineFile;
}

namespace veks::solver {

struct ProcessTimes {
    double user = 0.0;    // [s]
    double system = 0.0;  // [s]
};

class RunMonitor {
public:
    // times: the processor times of the process; -1 for the total when unknown.
    using TimeSource = bool (*)(ProcessTimes&);

    explicit RunMonitor(TimeSource source = nullptr);

    void MonitorRun(const SolverState& s, const SolverParams& p, engines::LineFile& chk,
                    std::ostream& console);

private:
    struct Point {
        int i = 0, j = 0;
        double u = 0.0, v = 0.0, h = 0.0, zb = 0.0, q = 0.0;
    };
    std::array<Point, kMaxCheckPoints + 1> m_points{};
    TimeSource m_times;
    ProcessTimes m_last;
};

// User and kernel time of this process from the operating system.
bool ReadProcessTimes(ProcessTimes& times);

}  // namespace veks::solver
