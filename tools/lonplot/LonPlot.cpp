/*
 * Draws the bed, the original bed and the water level along chosen grid lines as panels stacked
 * down a page. LonPlotMain describes the program to RunPlotProgram and hands it DrawProfile, which
 * settles one elevation scale for the page, moves the origin from panel to panel and has
 * DrawProfileFrame draw each. The scale must be final before the first panel is drawn, since all
 * panels of the page share it.
 */
#include "LonPlot.h"

#include "BedLimits.h"
#include "FixedFormat.h"
#include "PanelFrame.h"

#include <algorithm>

namespace veks::plot {

namespace {

constexpr float kPanelWidth = 250.0f;
constexpr float kPanelHeight = 32.0f;
// Panels start at 156, 109, 62 and 15, which leaves 15 below each for the kilometre marks. A fifth
// would start at -32.
constexpr float kPanelStep = 47.0f;
constexpr float kLegendHeight = 3.0f;

}  // namespace

int LonPlotMain(const std::string& folder, std::ostream& console, std::ostream& errors,
                DialogStart& dialog)
{
    PlotProgramKind kind;
    kind.settingsName = "lonplot.ini";
    kind.dialogName = "lonset";
    kind.plotName = "lonplot.plt";
    kind.maxCount = 4;
    kind.kmTable = true;
    kind.timeLabelY = 192.0f;
    return RunPlotProgram(kind, folder, console, errors, dialog, DrawProfile);
}

void DrawProfile(PlotRun& run)
{
    const PlotResult& r = run.result;
    // The grid needs at least two nodes along the line; 40 nodes give 250 / 39 = 6.41 between
    // neighbours.
    const float sx = kPanelWidth / static_cast<float>(r.nx - 1);
    const float m = run.settings.elevationMargin;
    // The limits take the bed of every line, chosen or not.
    BedLimits limits;
    float range = 0.0f;
    for (int j = 1; j <= r.ny; ++j) {
        for (int i = 1; i <= r.nx; ++i)
            limits.take(r.zb[r.at(i, j)], m);
        limits.endLine();
        range = std::max(range, limits.range());
    }
    // Water levels and the original bed of the drawn profiles widen the limits only where
    // they would leave the panels. The limit rule of the plot takes the bed alone; a water
    // level drawn outside its panel is a wrong plot, so this widening is kept on purpose.
    for (const int n : run.settings.numbers) {
        const int j = std::min(n, r.ny);
        for (int i = 1; i <= r.nx; ++i) {
            const std::size_t a = r.at(i, j);
            limits.cover(r.h[a] + r.zb[a], m);
            limits.cover(r.z0[a], m);
        }
    }
    range = std::max(range, limits.range());
    const float upper = limits.upper;
    // A flat bed at -1.47 with a margin of 0.30 gives limits of -1.50 and -1.17, so sz is 32 /
    // 0.33, about 97 per metre.
    const float lower = limits.lower;
    // A flat bed without margin has no range: its panels stay flat at the axis.
    const float sz = upper > lower ? kPanelHeight / (upper - lower) : 0.0f;
    const float tick = range / 5.0f;
    PlotLib& lib = run.lib;
    for (std::size_t k = 0; k < run.settings.numbers.size(); ++k) {
        const int n = run.settings.numbers[k];
        if (k == 0)
            lib.Plot(20.0f, 156.0f, -3);
        else
            lib.Plot(0.0f, -kPanelStep, -3);
        DrawProfileFrame(run, n, kPanelWidth, kPanelHeight, sx, sz, upper, lower, tick);
        lib.Symbol(0.0f, kPanelHeight, 4.0f, "J=", 0.0f, 2);
        // The label shows the number asked for, even where a lower line is drawn in its place.
        lib.Number(999.0f, 999.0f, 4.0f, static_cast<float>(n), 0.0f, -1);
    }
}

void DrawProfileFrame(PlotRun& run, int profile, float width, float height, float sx,
                      float sz, float upper, float lower, float tick)
{
    PlotLib& lib = run.lib;
    const PlotResult& r = run.result;
    const int j = std::min(profile, r.ny);
    DrawPanelAxes(lib, width, height);

    for (int i = 1; i <= r.nx - 1; ++i) {
        // Entries are looked up by index: the first of two equal ones wins, and indices below 1 or
        // above nx - 1 get no mark.
        const auto entry = std::find_if(run.post.km.begin(), run.post.km.end(),
                                        [i](const auto& e) { return e.first == i; });
        if (entry == run.post.km.end())
            continue;
        // The mark stands at i steps from the axis, where node i + 1 is drawn, because px counts
        // from i - 1.
        const float x = static_cast<float>(i) * sx;
        lib.Plot(x, 0.0f, 3);
        lib.Plot(x, -4.0f, 2);
        const std::string label = veks::engines::FormatFixed(entry->second, 4, 1) + "km ";
        lib.Symbol(x, -8.0f, 4.0f, label, -15.0f, 7);
    }

    DrawElevationTicks(lib, lower, upper, tick, sz);

    auto px = [sx](int i) { return static_cast<float>(i - 1) * sx; };
    auto py = [sz, lower](float z) { return (z - lower) * sz; };
    for (int i = 1; i <= r.nx - 1; ++i) {
        const float y0 = py(r.zb[r.at(i, j)]);
        lib.Plot(px(i), y0, 3);
        lib.Plot(px(i + 1), py(r.zb[r.at(i + 1, j)]), 2);
        // The legend starts at the last segment but one, and SymbolWithin gets the width to keep
        // it inside the panel. With only two nodes this index is never reached and no legend is
        // drawn.
        if (i == r.nx - 2)
            lib.SymbolWithin(px(i), y0, kLegendHeight, "Bed elevation(m)", width);
    }
    lib.NewPen(35);
    for (int i = 1; i <= r.nx - 1; ++i) {
        const float y0 = py(r.z0[r.at(i, j)]);
        lib.DashedPlot(px(i), y0, 3, 1.0f, 0.5f);
        lib.DashedPlot(px(i + 1), py(r.z0[r.at(i + 1, j)]), 2, 1.0f, 0.5f);
        if (i == r.nx - 2)
            lib.SymbolWithin(px(i), y0 - 2.0f, kLegendHeight, "Original bed elevation(m)",
                             width);
    }
    lib.NewPen(11);
    for (int i = 1; i <= r.nx - 1; ++i) {
        const std::size_t a = r.at(i, j);
        const std::size_t b = r.at(i + 1, j);
        const float y0 = py(r.h[a] + r.zb[a]);
        lib.Plot(px(i), y0, 3);
        // A segment is drawn only if the depth at both ends is above hst; otherwise the pen just
        // moves on, which leaves a gap over dry bed.
        const bool wet = r.h[a] > r.hst && r.h[b] > r.hst;
        lib.Plot(px(i + 1), py(r.h[b] + r.zb[b]), wet ? 2 : 3);
        if (i == r.nx - 2)
            lib.SymbolWithin(px(i), y0 + 2.0f, kLegendHeight, "Calculated water level(m)",
                             width);
    }
    // Puts pen 1 back so that the water level's pen is not left set for what follows.
    lib.NewPen(1);
}

}  // namespace veks::plot
