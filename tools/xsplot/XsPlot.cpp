/*
 * Draws the chosen cross sections of a result, up to eight panels to a page. XsPlotMain describes
 * the program to RunPlotProgram and hands it DrawCrossSection for the drawing. DrawCrossSection
 * first finds one scale for all panels, then moves the plot origin from panel to panel and draws
 * each in its own coordinates. The origin and the pen are state of the PlotLib, so the panels have
 * to be drawn in order and the pen set back after each.
 */
#include "XsPlot.h"

#include "BedLimits.h"
#include "FixedFormat.h"
#include "PanelFrame.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace veks::plot {

using veks::engines::NearestAway;

namespace {

constexpr float kPanelWidth = 120.0f;
constexpr float kPanelHeight = 35.0f;
// More than the panel height: the 10 left over take the distance ticks and their numbers, which
// are placed at -8 below the axis.
constexpr float kPanelStep = 45.0f;
constexpr float kLegendHeight = 3.0f;

float NodeDistance(const PlotResult& r, int i, int j, int j2)
{
    const float dx = r.x[r.at(i, j2)] - r.x[r.at(i, j)];
    const float dy = r.y[r.at(i, j2)] - r.y[r.at(i, j)];
    return std::sqrt(dx * dx + dy * dy);
}

BedLimits SectionLimits(const PlotResult& r, int i, float margin)
{
    BedLimits limits;
    for (int j = 1; j <= r.ny; ++j)
        limits.take(r.zb[r.at(i, j)], margin);
    limits.endLine();
    return limits;
}

// The section's limits, widened where its water level would leave the panel. The limit rule
// of the plot takes the bed alone; a water level drawn outside its panel is a wrong plot, so
// this widening is kept on purpose.
BedLimits PanelLimits(const PlotResult& r, int i, float margin)
{
    BedLimits limits = SectionLimits(r, i, margin);
    for (int j = 1; j <= r.ny; ++j)
        limits.cover(r.h[r.at(i, j)] + r.zb[r.at(i, j)], margin);
    return limits;
}

std::string SectionLabel(const PlotRun& run, int i)
{
    std::string label = "(I=" + veks::engines::FormatInteger(i, 4) + ")";
    const auto& table = run.settings.sections;
    // The first entry with this number wins. A section that is not in the table is labelled by its
    // number alone.
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [i](const auto& e) { return e.first == i; });
    if (entry != table.end())
        label = veks::engines::FormatFixed(entry->second, 5, 1) + "km" + label;
    return label;
}

// The moves are relative to the last origin, so k must run 0, 1, 2 without gaps. The first column
// stands at heights 150, 105, 60 and 15; panel 4 begins the second column.
void PlaceSection(PlotLib& lib, std::size_t k)
{
    if (k == 0) {
        lib.Plot(20.0f, 150.0f, -3);
    } else if (k == 4) {
        lib.Plot(0.0f, 0.0f, 888);
        lib.Plot(150.0f, 150.0f, -3);
    } else {
        lib.Plot(0.0f, -kPanelStep, -3);
    }
}

}  // namespace

int XsPlotMain(const std::string& folder, std::ostream& console, std::ostream& errors,
               DialogStart& dialog)
{
    PlotProgramKind kind;
    kind.settingsName = "xsplot.ini";
    kind.dialogName = "xsset";
    kind.plotName = "xsplot.plt";
    // Two columns of four, which is all that PlaceSection lays out.
    kind.maxCount = 8;
    kind.sectionTable = true;
    kind.fixedLimits = true;
    kind.timeLabelY = 190.0f;
    return RunPlotProgram(kind, folder, console, errors, dialog, DrawCrossSection);
}

void DrawCrossSection(PlotRun& run)
{
    const PlotResult& r = run.result;
    const float m = run.settings.elevationMargin;
    SectionScale scale;
    float rmax = 0.0f;
    // Runs over all sections of the result, not just the chosen ones, so that the length scale
    // does not change with the choice.
    for (int i = 1; i <= r.nx; ++i) {
        float length = 0.0f;
        for (int j = 1; j <= r.ny - 1; ++j)
            length += NodeDistance(r, i, j, j + 1);
        scale.lmax = std::max(scale.lmax, length);
        rmax = std::max(rmax, SectionLimits(r, i, m).range());
    }
    std::vector<BedLimits> panels;
    for (const int n : run.settings.numbers) {
        // A number past the last section is drawn as the last one: with nx = 5, 9 becomes 5. The
        // drawing loop below limits it in the same way, so panels[k] and numbers[k] stay a pair.
        panels.push_back(PanelLimits(r, std::min(n, r.nx), m));
        rmax = std::max(rmax, panels.back().range());
    }
    // Sections of no length stand at the left axis, flat beds without margin on the x axis.
    scale.sx = scale.lmax > 0.0f ? kPanelWidth / scale.lmax : 0.0f;
    scale.sz = rmax > 0.0f ? kPanelHeight / rmax : 0.0f;
    // About five ticks over the largest range: 4.0 gives 0.8. The floor of 0.1 keeps the step
    // above zero for flat beds.
    scale.tick = std::max(rmax / 5.0f, 0.1f);
    for (std::size_t k = 0; k < run.settings.numbers.size(); ++k) {
        PlaceSection(run.lib, k);
        const int i = std::min(run.settings.numbers[k], r.nx);
        const std::string label = SectionLabel(run, i);
        DrawCrossSectionFrame(run, i, kPanelWidth, kPanelHeight, scale, panels[k].upper,
                              panels[k].lower);
        run.lib.Symbol(0.0f, 30.0f, 4.0f, label, 0.0f, static_cast<int>(label.size()));
    }
}

void DrawCrossSectionFrame(PlotRun& run, int i, float width, float height,
                           const SectionScale& scale, float upper, float lower)
{
    PlotLib& lib = run.lib;
    const PlotResult& r = run.result;
    const float sx = scale.sx;
    const float sz = scale.sz;
    DrawPanelAxes(lib, width, height);

    // The elevation tick decides how distances are stepped too: a range under 5 gives steps of
    // 0.1, a larger one steps of 1.
    const bool fine = scale.tick < 1.0f;
    const float step = fine ? 0.1f : 1.0f;
    // Rounded to whole numbers. A length of 47 gives 4.7 and so 5 when fine, or 2 * 2 = 4 when
    // coarse. A fine length of 4 gives 0, and the loop below then draws no ticks and never divides
    // by zero.
    const float spacing = fine ? static_cast<float>(NearestAway(scale.lmax / 10.0f))
                               : 2.0f * static_cast<float>(NearestAway(scale.lmax / 20.0f));
    for (int k = 0; k < 5000 && spacing != 0.0f; ++k) {
        // Multiplied out from k instead of summed up, so rounding errors do not pile up before the
        // remainder test below.
        const float d = static_cast<float>(k) * step;
        if (d > scale.lmax)
            break;
        if (std::fmod(d, spacing) != 0.0f)
            continue;
        lib.Plot(d * sx, 0.0f, 3);
        lib.Plot(d * sx, -4.0f, 2);
        lib.Number(d * sx, -8.0f, 4.0f, d, 0.0f, 1);
    }

    // Ticks stop at 80 percent of the range: limits of 2 and 12 are marked up to 10.
    DrawElevationTicks(lib, lower, lower + 0.8f * (upper - lower), scale.tick, sz);

    // Both lines walk from node ny (the left end) toward node 1.
    auto py = [sz, lower](float z) { return (z - lower) * sz; };
    float d = 0.0f;
    for (int j = r.ny; j >= 2; --j) {
        const float next = d + NodeDistance(r, i, j, j - 1);
        const float y0 = py(r.zb[r.at(i, j)]);
        lib.Plot(d * sx, y0, 3);
        lib.Plot(next * sx, py(r.zb[r.at(i, j - 1)]), 2);
        // The name starts at node 3, one stretch before the last, and is kept within the panel
        // width. With fewer than three nodes there is no name.
        if (j == 3)
            lib.SymbolWithin(d * sx, y0, kLegendHeight, "Bed elevation(m)", width);
        d = next;
    }
    lib.NewPen(11);
    // The water line walks the same nodes again, so the distance starts from the left end once
    // more.
    d = 0.0f;
    for (int j = r.ny; j >= 2; --j) {
        const float next = d + NodeDistance(r, i, j, j - 1);
        const std::size_t a = r.at(i, j);
        const std::size_t b = r.at(i, j - 1);
        const float y0 = py(r.h[a] + r.zb[a]);
        lib.Plot(d * sx, y0, 3);
        // A stretch is drawn only if the depth at both ends is above hst. Otherwise the pen moves
        // on lifted, which leaves a gap over dry ground.
        const bool wet = r.h[a] > r.hst && r.h[b] > r.hst;
        lib.Plot(next * sx, py(r.h[b] + r.zb[b]), wet ? 2 : 3);
        if (j == 3)
            lib.SymbolWithin(d * sx, y0 + 2.0f, kLegendHeight, "calculated water level(m)",
                             width);
        d = next;
    }
    // Without this the axes and bed of the next panel would be drawn with the water pen.
    lib.NewPen(1);
}

}  // namespace veks::plot
