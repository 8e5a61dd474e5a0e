#pragma once

#include "PlotProgram.h"

#include <iosfwd>
#include <string>

// lonplot: one page per chosen output time, each with up to four longitudinal profiles of
// the grid (bed of that time, original bed, computed water level).

namespace veks::plot {

class DialogStart;

// The program's run in the tool folder; see RunPlotProgram for the exit code.
int LonPlotMain(const std::string& folder, std::ostream& console, std::ostream& errors,
                DialogStart& dialog);

// The panels of one page from the block in memory.
void DrawProfile(PlotRun& run);

// One panel at the current origin; tick is the page's elevation tick interval.
void DrawProfileFrame(PlotRun& run, int profile, float width, float height, float sx,
                      float sz, float upper, float lower, float tick);

}  // namespace veks::plot
