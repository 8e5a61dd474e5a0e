/*
 * Draws the axes of a plot panel and the numbered elevation ticks along its left side.
 */
#include "PanelFrame.h"

#include "Rounding.h"

namespace veks::plot {

void DrawPanelAxes(PlotLib& lib, float width, float height)
{
    lib.DefinePenColors();
    lib.Plot(0.0f, 0.0f, 3);
    lib.Plot(width, 0.0f, 2);
    lib.Plot(0.0f, 0.0f, 3);
    lib.Plot(0.0f, height, 2);
}

void DrawElevationTicks(PlotLib& lib, float lower, float top, float tick, float sz)
{
    // A tick of 1.6 gives steps of 2; any tick below 1 gives 0.2.
    const float step =
        tick >= 1.0f ? static_cast<float>(veks::engines::NearestAway(tick)) : 0.2f;
    // The cap ends the loop at 200 ticks however large the range is.
    for (int k = 0; k < 200; ++k) {
        const float z = lower + static_cast<float>(k) * step;
        if (z > top)
            break;
        const float y = (z - lower) * sz;
        lib.Plot(0.0f, y, 3);
        lib.Plot(-4.0f, y, 2);
        lib.Number(-12.0f, y, 4.0f, z, 0.0f, 1);
    }
}

}  // namespace veks::plot
