/*
 * Records one plot page on a metafile device through a QPainter that is opened on demand. Begin
 * and ApplyPaperForm size the device first, copy that size into the plot and then fill the
 * background over it. ActivePainter opens the painter; a resize and End close it.
 */
#include "PlotMetafileTarget.h"

#include "PlotFormat.h"
#include "WinPlot.h"

using PlotFormat::RoundHalfAway;

TPlotMetafileTarget::TPlotMetafileTarget()
{
    m_device.SetCanvas(&m_drawer.Canvas());
}

TPlotMetafileTarget::~TPlotMetafileTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

void TPlotMetafileTarget::resize(const QSize& size)
{
    // The painter must let go of the device before Reset; the next ActivePainter call begins it
    // again.
    if (m_painter.isActive())
        m_painter.end();
    m_device.Reset(size.expandedTo(QSize(1, 1)));
}

bool TPlotMetafileTarget::Begin(TWinPlot& plot)
{
    plot.Resolution = TWinPlot::GetPrinterResolution();
    if (plot.PaperControl || m_fixedSize.isEmpty())
        resizeToPaper(plot);
    else
        resize(m_fixedSize);
    plot.PageWidth = m_device.Metafile().Size.width();
    plot.PageHeight = m_device.Metafile().Size.height();
    ClearBackground(plot);
    return true;
}

QPainter* TPlotMetafileTarget::ActivePainter()
{
    if (!m_painter.isActive() && !m_painter.begin(&m_device))
        return nullptr;
    return &m_painter;
}

bool TPlotMetafileTarget::PageEnd(TWinPlot&)
{
    // Only one page is recorded, so the play stops at the first page end.
    return false;
}

void TPlotMetafileTarget::resizeToPaper(const TWinPlot& plot)
{
    const QSize paper = plot.GetPaperBitmapSize();
    // A zoom of 0 or below counts as 1; a 1000 x 500 paper at zoom 1.5 gives 1500 x 750.
    const double z = plot.Zoom > 0 ? plot.Zoom : 1.0;
    resize(QSize(RoundHalfAway(paper.width() * z), RoundHalfAway(paper.height() * z)));
}

void TPlotMetafileTarget::ApplyPaperForm(TWinPlot& plot)
{
    resizeToPaper(plot);
    plot.PageWidth = m_device.Metafile().Size.width();
    plot.PageHeight = m_device.Metafile().Size.height();
    ClearBackground(plot);
}

void TPlotMetafileTarget::End(TWinPlot&)
{
    if (m_painter.isActive())
        m_painter.end();
}
