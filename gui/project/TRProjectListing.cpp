// Printed listings of text files as pages of the project's plot document.

#include "TRProject.h"

#include "PlotDocument.h"
#include "TVanteoPage.h"
#include "TextFile.h"

#include <QFileInfo>

// An empty current page is cleared and reused, otherwise one is added. PageLine is back at 1 even
// when no page can be had.
void TRProject::NewListingPage(const QString& title)
{
    PageLine = 1;
    TVanteoPage* page = PlotLib->CurrentPage();
    if (page && page->Items.Count() == 0)
        page->Clear();
    else
        page = PlotLib->AddPage();
    if (!page)
        return;
    page->AddPaperForm(9, 1, 0);   // A4 portrait
    if (!title.isEmpty()) {
        page->AddText(title, 5.0, double(LinePitch * PageLine), ListTextHeight, 0.0);
        PageLine = 3;
    }
}

void TRProject::PrintTextFile(const QString& path, const QString& title)
{
    QStringList lines;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !readTextLines(path, lines))
        return;
    NewListingPage(title);
    for (const QString& line : lines) {
        // Fetched anew for each line, since NewListingPage may have changed the current page.
        if (TVanteoPage* page = PlotLib->CurrentPage())
            page->AddText(line, 5.0, double(LinePitch * PageLine), ListTextHeight, 0.0);
        ++PageLine;
        if (PageLine >= PageLines)
            NewListingPage(title);
    }
}
