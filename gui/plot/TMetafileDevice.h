#pragma once

#include "TMetafile.h"

#include <QPaintDevice>

#include <memory>

class QPaintEngine;
class TPlotCanvas;

// A paint device that records what a QPainter draws on it into a TMetafile: the recording
// device of the metafile and vector PDF targets. The canvas, when given, tells the brush
// style and the text kind that a painter no longer carries. Owned by its target.
class TMetafileDevice : public QPaintDevice {
public:
    TMetafileDevice();
    ~TMetafileDevice() override;

    void Reset(const QSize& size);
    void SetCanvas(const TPlotCanvas* canvas) { m_canvas = canvas; }
    const TPlotCanvas* Canvas() const { return m_canvas; }
    TMetafile& Metafile() { return m_metafile; }

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    TMetafile m_metafile;
    const TPlotCanvas* m_canvas = nullptr;
    std::unique_ptr<QPaintEngine> m_engine;
};
