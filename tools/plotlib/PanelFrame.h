#pragma once

#include "PlotLib.h"

// Pieces of a plot panel that lonplot and xsplot draw alike, at the current origin.

namespace veks::plot {

// The pen colour table, then the x axis along the width and the y axis up the height.
void DrawPanelAxes(PlotLib& lib, float width, float height);

// Elevation ticks from lower upward, each labelled with one decimal, the last at or below
// top: every whole number nearest the page's tick interval when that is 1 or more, else
// every 0.2 m.
void DrawElevationTicks(PlotLib& lib, float lower, float top, float tick, float sz);

}  // namespace veks::plot
