#pragma once

#include "PlotMetafileTarget.h"

class TDrwXFmt;

// The DXF target: a page is drawn with the painter drawing set on the recording device, so that
// it matches the screen, and its records are then handed to the document's canvas as entities:
// outlines as polylines, texts as texts (y turned upward, pages side by side). Pictures have no
// counterpart and are left out. Owned by the output command, for one page.
class TPlotDxfTarget : public TPlotMetafileTarget {
public:
    TPlotDxfTarget(TDrwXFmt& document, int pageIndex)
        : m_document(document), m_pageIndex(pageIndex)
    {
    }

    int DeviceKind() const override { return 5; }
    void End(TWinPlot& plot) override;

    // Hands the records of page pageIndex (0 for the first) to the document's canvas.
    static void WritePage(const TMetafile& page, TDrwXFmt& document, int pageIndex);

private:
    TDrwXFmt& m_document;
    int m_pageIndex;
};
