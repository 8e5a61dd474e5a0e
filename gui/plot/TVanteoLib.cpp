/*
 * Keeps the pages of a plot in memory, writes them out as one file and opens viewer windows on
 * such files. Clearing leaves one fresh page behind, so items can be added at once.
 */
#include "TVanteoLib.h"

#include "PlotFileWriter.h"
#include "TfrmVanteo.h"
#include "TextFile.h"

#include <QApplication>
#include <QPointer>

void TVanteoLib::ClearPages()
{
    Pages.Clear();
    AddPage();
}

TVanteoPage* TVanteoLib::AddPage()
{
    return Pages.NewPage();
}

void TVanteoLib::DropEmptyLastPage()
{
    // The emptiness test looks at the current page but the deletion goes by the last index, so
    // this relies on both being the same page.
    if (Pages.Current && Pages.Current->Items.Count() == 0 && Pages.Count() > 0)
        Pages.DeletePage(Pages.Count() - 1);
}

bool TVanteoLib::WritePlotFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    return writeBytes(path, PlotFileWriter::FileBytes(Pages));
}

TfrmVanteo* TVanteoLib::ShowViewer(const QString& path, const QString& caption)
{
    // The window has no parent to delete it. The QPointer turns null if the window has gone before
    // the program ends, and the delete then does nothing.
    auto* window = new TfrmVanteo();
    // The window belongs to the program: it goes, and stores the settings, when the program
    // ends.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [w = QPointer<TfrmVanteo>(window)] { delete w; });
    window->SetupForViewer(path, caption);
    window->show();
    return window;
}

void InstallVanteoLib()
{
    SetPlotDocumentFactory([] { return std::make_unique<TVanteoLib>(); });
}
