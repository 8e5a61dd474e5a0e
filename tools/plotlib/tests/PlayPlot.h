#pragma once

#include "PlotPrinter.h"
#include "WinPlot.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Plays a written plot file page by page as the viewer does (unit 3, no printer) and
// collects every run-log line that is not the start line, a "PlotEnd of" or a
// "DirectControl" line. Header-only: used by the tests that link the viewer's library.

namespace veks::plot::testing {

inline void EnsureGuiApp()
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "plot_tool_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);  // kept to the end of the process
    }
    PlotPrinter::SetSystemPrinterHidden(true);
}

struct PlayResult {
    int pages = 0;
    std::vector<std::string> badLines;
};

inline PlayResult PlayEveryPage(const std::string& path)
{
    EnsureGuiApp();
    PlayResult result;
    const QString file = QString::fromStdString(path);
    TWinPlot counter;
    result.pages = counter.CountPages(file);
    for (int page = 1; page <= result.pages; ++page) {
        QImage bitmap;
        TWinPlot plot;
        plot.Bitmap = &bitmap;
        plot.Unit = 3;
        if (plot.DrawToBitmap(file, page) != 0)
            result.badLines.push_back("page " + std::to_string(page) + " did not play");
        for (int k = 1; k < plot.Log.size(); ++k) {
            const QString& line = plot.Log[k];
            if (!line.contains("PlotEnd of") && !line.contains("DirectControl"))
                result.badLines.push_back(line.toStdString());
        }
    }
    return result;
}

}  // namespace veks::plot::testing
