#pragma once

#include <QString>
#include <functional>
#include <memory>

// The plot document the project owns for printed listings and data-set plots. The plot library
// supplies the real document through SetPlotDocumentFactory; until then the project holds an
// empty one that writes nothing.
class TPlotDocument {
public:
    virtual ~TPlotDocument() = default;
    // Removes all pages and starts one new empty page.
    virtual void ClearPages() {}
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
