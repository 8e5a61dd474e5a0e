#pragma once

#include "ItemReader.h"

#include <string>
#include <utility>
#include <vector>

// The settings file of a plot program (lonplot.ini, xsplot.ini) as the program reads it:
// paper, margins, the time window and the chosen profile or section numbers, and for
// xsplot the section table. Written by the settings dialogs.

namespace veks::plot {

struct PlotSettings {
    std::string shapeFile;
    int paper = 9;
    int orientation = 2;
    float margin1 = 20.0f, margin2 = 40.0f;  // page margins [mm]
    float elevationMargin = 0.3f;            // [m]
    float start = 0.0f, end = 0.0f;          // time window [s]
    std::vector<int> numbers;                // chosen profiles or sections, each >= 1
    std::vector<std::pair<int, float>> sections;  // section number, distance [km]
};

// Reads lines 1 to 8 (at most maxCount numbers) and, when asked, the section table from
// line 9 on. Throws InputError naming the file and line for a missing or bad value.
PlotSettings ReadPlotSettings(const std::string& path, int maxCount, bool sectionTable);

// Pairs (whole number, real), one a line, until the end of the file or the first line that
// is no such pair.
std::vector<std::pair<int, float>> ReadNumberPairs(veks::engines::ItemReader& reader);

// A time item of lines 5 and 6 ("600.00(s)") in seconds; false when it is no number.
bool TimeOfItemText(const std::string& text, float& seconds);

}  // namespace veks::plot
