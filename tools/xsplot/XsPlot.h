#pragma once

#include "PlotProgram.h"

#include <iosfwd>
#include <string>

// xsplot: one page per chosen output time, each with up to eight cross-sections of the grid
// (bed and computed water level) in two columns of four panels.

namespace veks::plot {

class DialogStart;

// The program's run in the tool folder; see RunPlotProgram for the exit code.
int XsPlotMain(const std::string& folder, std::ostream& console, std::ostream& errors,
               DialogStart& dialog);

// The panels of one page from the block in memory.
void DrawCrossSection(PlotRun& run);

// Geometry that every panel of a page shares.
struct SectionScale {
    float sx = 0.0f;     // plot units per metre across
    float sz = 0.0f;     // plot units per metre of elevation
    float lmax = 0.0f;   // longest section [m]
    float tick = 0.1f;   // the page's tick interval
};

// One panel of cross-section i at the current origin, between its own limits.
void DrawCrossSectionFrame(PlotRun& run, int i, float width, float height,
                           const SectionScale& scale, float upper, float lower);

}  // namespace veks::plot
