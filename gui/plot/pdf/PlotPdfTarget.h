#pragma once

#include "PlotPainterTarget.h"
#include "TMetafileDevice.h"

#include <QPainter>

class TAcrobat;

// The vector PDF target: a page is drawn with the painter drawing set on the recording device,
// so that it matches the screen, and its records are then written through the document's
// canvas as PDF operators (y turned upward). Owned by the output command, for one page.
class TPlotPdfTarget : public TPlotPainterTarget {
public:
    explicit TPlotPdfTarget(TAcrobat& document);
    ~TPlotPdfTarget() override;

    // A painter device for the play: the interpreter sizes and aligns as for a metafile.
    int DeviceKind() const override { return 3; }
    bool Begin(TWinPlot& plot) override;
    bool PageEnd(TWinPlot& plot) override;
    void ApplyPaperForm(TWinPlot& plot) override;
    void End(TWinPlot& plot) override;

    // Writes the records of a page through the document's canvas.
    static void WritePage(const TMetafile& page, TAcrobat& document);

protected:
    QPainter* ActivePainter() override;

private:
    void resizeToPaper(TWinPlot& plot);

    TAcrobat& m_document;
    TMetafileDevice m_device;
    QPainter m_painter;
};
