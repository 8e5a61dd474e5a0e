#pragma once

#include "PlotDocument.h"
#include "TVanteoPages.h"

#include <QString>

class TfrmVanteo;

// The plot document of the program: pages of draw items built in memory, written as one
// plot-command file, and the launch of a viewer window on a plot file. The project owns one.
class TVanteoLib : public TPlotDocument {
public:
    TVanteoPages Pages;

    void ClearPages() override;
    TVanteoPage* AddPage() override;
    TVanteoPage* CurrentPage() override { return Pages.Current; }
    void DropEmptyLastPage() override;
    // Builds the file in memory and replaces the old one whole; false when it could not be
    // written (the old file stays). An empty path writes nothing.
    bool WritePlotFile(const QString& path) override;

    // A new modeless viewer window on the plot file; it lives until the program ends.
    static TfrmVanteo* ShowViewer(const QString& path, const QString& caption);
};

// Makes the project's plot document a TVanteoLib; the program body calls it before the project
// is made.
void InstallVanteoLib();
