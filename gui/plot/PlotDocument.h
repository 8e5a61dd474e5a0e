#pragma once

#include <QString>
#include <functional>
#include <memory>

class TVanteoPage;

// The plot document the project owns for printed listings and data-set plots. The plot library
// owns this interface; InstallVanteoLib sets the factory to the real document, and until then
// the project holds an empty one that writes nothing.
class TPlotDocument {
public:
    virtual ~TPlotDocument() = default;
    // Removes all pages and starts one new empty page.
    virtual void ClearPages() {}
    // Appends a new empty page and makes it current; null when the document keeps no pages.
    virtual TVanteoPage* AddPage() { return nullptr; }
    // The page the adders work on; null when there is none.
    virtual TVanteoPage* CurrentPage() { return nullptr; }
    // Deletes the last page when it holds no items.
    virtual void DropEmptyLastPage() {}
    // Writes all pages as a plot-command file; false when nothing could be written.
    virtual bool WritePlotFile(const QString& path)
    {
        (void)path;
        return false;
    }
};

using TPlotDocumentFactory = std::function<std::unique_ptr<TPlotDocument>()>;
void SetPlotDocumentFactory(TPlotDocumentFactory factory);
std::unique_ptr<TPlotDocument> CreatePlotDocument();
