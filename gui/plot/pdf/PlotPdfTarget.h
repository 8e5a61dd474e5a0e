#pragma once

#include "PlotMetafileTarget.h"

class TAcrobat;

// The vector PDF target: a page is drawn with the painter drawing set on the recording device,
// so that it matches the screen, and its records are then written through the document's
// canvas as PDF operators (y turned upward). It plays as a painter device. Owned by the
// output command, for one page.
class TPlotPdfTarget : public TPlotMetafileTarget {
public:
    explicit TPlotPdfTarget(TAcrobat& document) : m_document(document) {}

    void End(TWinPlot& plot) override;

    // Writes the records of a page through the document's canvas.
    static void WritePage(const TMetafile& page, TAcrobat& document);

private:
    TAcrobat& m_document;
};
