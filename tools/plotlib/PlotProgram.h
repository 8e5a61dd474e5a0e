#pragma once

#include "PlotLib.h"
#include "PlotResult.h"
#include "PlotSettings.h"
#include "PostIni.h"

#include <functional>
#include <iosfwd>
#include <string>

// The run that lonplot and xsplot share: the settings dialog and the check that it rewrote
// the settings file, Post.ini, the settings, the head of Case.out, the first pass for the
// level limits and the second pass that draws one page per block in the time window.

namespace veks::plot {

class DialogStart;

struct PlotProgramKind {
    std::string settingsName;  // "lonplot.ini"
    std::string dialogName;    // "lonset"
    std::string plotName;      // "lonplot.plt"
    int maxCount = 4;          // profiles or sections a page holds
    bool sectionTable = false; // xsplot.ini carries the section table
    bool kmTable = false;      // Post.ini from line 4 on is read as (number, km) pairs
    bool fixedLimits = false;  // zmax and zmin printed as F15.4 instead of free format
    float timeLabelY = 192.0f;
};

// What a page is drawn from.
struct PlotRun {
    PlotSettings settings;
    PostIni post;
    PlotResult& result;
    PlotLib& lib;
};

using PagePainter = std::function<void(PlotRun&)>;

// The folder is the tool folder; errors go to errors, one line each. Exit code 0 also when
// the dialog was cancelled or failed ("error"); 1 for unreadable input or an unwritable plot.
int RunPlotProgram(const PlotProgramKind& kind, const std::string& folder,
                   std::ostream& console, std::ostream& errors, DialogStart& dialog,
                   const PagePainter& drawPage);

// "17-AUG-06" for the current day.
std::string PlotDate();

}  // namespace veks::plot
