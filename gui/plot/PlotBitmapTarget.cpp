/*
 * Keeps a plot page as an in-memory image, with a painter opened on it when first asked for. Begin
 * sizes or checks the image, copies its size into the plot and clears the background; drawing then
 * goes through ActivePainter until End closes the painter. A resize closes the painter first,
 * because it must not stay open on an image that is being replaced.
 */
#include "PlotBitmapTarget.h"

#include "PlotFormat.h"
#include "WinPlot.h"

using PlotFormat::RoundHalfAway;

namespace {

QSize zoomed(const QSize& size, double zoom)
{
    const double z = zoom > 0 ? zoom : 1.0;
    return QSize(RoundHalfAway(size.width() * z), RoundHalfAway(size.height() * z));
}

} // namespace

TPlotBitmapTarget::~TPlotBitmapTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool TPlotBitmapTarget::resize(const QSize& size)
{
    if (m_painter.isActive())
        m_painter.end();
    // The product is taken in 64 bits so that two large sides cannot overflow int before the
    // comparison.
    if (size.width() < 1 || size.height() < 1 ||
        qint64(size.width()) * size.height() > MaxPixels)
        return false;
    const QImage::Format format = m_image.isNull() || m_image.depth() < 16
                                      ? QImage::Format_RGB32
                                      : m_image.format();
    // Made apart from m_image, so a failed allocation leaves the old page in place.
    QImage fresh(size, format);
    if (fresh.isNull())
        return false;
    m_image = fresh;
    return true;
}

bool TPlotBitmapTarget::resizeToPaper(const TWinPlot& plot)
{
    const QSize paper = plot.GetPaperBitmapSize();
    if (resize(zoomed(paper, plot.Zoom)))
        return true;
    // A zoomed page that cannot be made falls back to the unzoomed one.
    resize(paper);
    // False even when the unzoomed page was made, so the callers still log a start failure.
    return false;
}

bool TPlotBitmapTarget::Begin(TWinPlot& plot)
{
    plot.Resolution = TWinPlot::GetPrinterResolution();
    bool ok = true;
    if (plot.PaperControl) {
        if (!resizeToPaper(plot)) {
            // The log holds only the start failure, so that callers find it at its head.
            plot.Log.clear();
            plot.LogStartFailure();
            ok = false;
        }
    } else if (m_image.isNull()) {
        ok = false;
    } else if (m_image.depth() < 16) {
        // Palette pictures cannot be painted on; the page becomes true colour.
        m_image.convertTo(QImage::Format_RGB32);
    }
    plot.PageWidth = m_image.width();
    plot.PageHeight = m_image.height();
    if (ok)
        ClearBackground(plot);
    return ok;
}

QPainter* TPlotBitmapTarget::ActivePainter()
{
    if (m_image.isNull())
        return nullptr;
    // Opened on demand, so after a resize the next call starts painting on the new image.
    if (!m_painter.isActive() && !m_painter.begin(&m_image))
        return nullptr;
    return &m_painter;
}

bool TPlotBitmapTarget::PageEnd(TWinPlot&)
{
    return false;
}

void TPlotBitmapTarget::ApplyPaperForm(TWinPlot& plot)
{
    if (!resizeToPaper(plot))
        plot.LogStartFailure();
    plot.PageWidth = m_image.width();
    plot.PageHeight = m_image.height();
    ClearBackground(plot);
}

void TPlotBitmapTarget::End(TWinPlot&)
{
    if (m_painter.isActive())
        m_painter.end();
}
