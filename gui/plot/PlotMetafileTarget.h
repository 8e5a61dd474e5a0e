#pragma once

#include "PlotPainterTarget.h"
#include "TMetafileDevice.h"

#include <QPainter>

// The metafile target: draws one page with the painter drawing set on the recording device,
// sized to the paper (or, without paper control, to the size given). The recorded page is
// then written as EMF or WMF, or shown. Owned by the output command or window that draws.
class TPlotMetafileTarget : public TPlotPainterTarget {
public:
    TPlotMetafileTarget();
    ~TPlotMetafileTarget() override;

    int DeviceKind() const override { return 3; }
    bool Begin(TWinPlot& plot) override;
    bool PageEnd(TWinPlot& plot) override;
    void ApplyPaperForm(TWinPlot& plot) override;
    void End(TWinPlot& plot) override;

    // The page size used when the plot's paper control is off.
    void SetFixedSize(const QSize& size) { m_fixedSize = size; }
    const TMetafile& Metafile() { return m_device.Metafile(); }

protected:
    QPainter* ActivePainter() override;

private:
    void resize(const QSize& size);
    void resizeToPaper(const TWinPlot& plot);

    TMetafileDevice m_device;
    QPainter m_painter;
    QSize m_fixedSize;
};
