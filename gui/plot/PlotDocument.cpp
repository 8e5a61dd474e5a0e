/*
 * Keeps one process-wide document factory and falls back to the base document when none is set or
 * it returns null.
 */
#include "PlotDocument.h"

namespace {

TPlotDocumentFactory& factory()
{
    static TPlotDocumentFactory f;
    return f;
}

}  // namespace

void SetPlotDocumentFactory(TPlotDocumentFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<TPlotDocument> CreatePlotDocument()
{
    if (factory()) {
        if (auto document = factory()())
            return document;
    }
    return std::make_unique<TPlotDocument>();
}
