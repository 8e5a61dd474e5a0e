#pragma once

#include "BedLoadState.h"

#include <iosfwd>
#include <optional>
#include <string>

// The time loop of bedsolve: one step in its fixed order, and the check that ends a run whose
// state has become unusable.

namespace veks::engines {
struct EngineSettings;
}

namespace veks::bedsolve {

struct BedLoadRunData {
    BedLoadParams p;
    BedLoadHydrograph hq;
    BedLoadState s;
};

// Reads every input named by the settings and prepares the starting state and node values;
// throws InputError naming the file. An output start after the end leaves its line in log.
void PrepareBedLoadRun(BedLoadRunData& run, const engines::EngineSettings& files,
                       const std::string& workDir, std::ostream& log, std::ostream& console);

// One step: boundaries, continuity, levels, curvature, bed shear, both momentum steps, the
// new level, node values; with the sediment branch active, pick-up, suspended load, bed load
// and the bed. The caller sets s.KSTEP. The step runs in one team of StepThreads threads; the
// routines it calls share their loops out among the team they are called in (or run them
// alone outside one), so that no result depends on the thread count.
void AdvanceBedLoadStep(BedLoadState& s, const BedLoadParams& p, const BedLoadHydrograph& hq,
                        bool sediment, std::ostream& console);

// A message naming the step, time and cell of the first non-finite value or of a depth above
// 1000 m; nothing while the state is usable.
std::optional<std::string> FindUnusableState(const BedLoadState& s);

}  // namespace veks::bedsolve
