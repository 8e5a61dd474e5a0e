#pragma once

#include "PlotPainterTarget.h"

#include <QImage>
#include <QPainter>

// The bitmap target: draws one page into a QImage of the caller, sized to the paper when the
// plot's paper control is on. The image stays the caller's.
class TPlotBitmapTarget : public TPlotPainterTarget {
public:
    // Larger pages than this are refused as too large for a bitmap; pictures drawn on a page
    // are held to the same size.
    static constexpr qint64 MaxPixels = qint64(1) << 28;

    explicit TPlotBitmapTarget(QImage& image) : m_image(image) {}
    ~TPlotBitmapTarget() override;

    int DeviceKind() const override { return 1; }
    bool Begin(TWinPlot& plot) override;
    bool PageEnd(TWinPlot& plot) override;
    void ApplyPaperForm(TWinPlot& plot) override;
    void End(TWinPlot& plot) override;

protected:
    QPainter* ActivePainter() override;

private:
    bool resize(const QSize& size);
    // The page for the plot's paper and zoom; false when only the unzoomed page could be made.
    bool resizeToPaper(const TWinPlot& plot);

    QImage& m_image;
    QPainter m_painter;
};
