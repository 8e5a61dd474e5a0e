/*
 * Prints a plot on the caller's printer, opening the job only when a painter is first asked for.
 * PageEnd merely counts, and ActivePainter turns the count into new sheets before it hands out the
 * painter. A failed start or sheet sets m_failed, after which ActivePainter returns null and
 * PageEnd false.
 */
#include "PlotPrinterTarget.h"

#include "PlotPrinter.h"
#include "WinPlot.h"

#include <QPrinter>

TPlotPrinterTarget::~TPlotPrinterTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool TPlotPrinterTarget::Begin(TWinPlot& plot)
{
    plot.Resolution = m_printer.resolution() > 0 ? m_printer.resolution() : 600;
    const QSize page = PlotPrinter::PageSizeOf(m_printer);
    plot.PageWidth = page.width();
    plot.PageHeight = page.height();
    m_pendingPages = 0;
    return true;
}

QPainter* TPlotPrinterTarget::ActivePainter()
{
    // A job that would not start is not tried again for every drawing call.
    if (m_failed)
        return nullptr;
    if (!m_painter.isActive()) {
        if (!m_painter.begin(&m_printer)) {
            m_failed = true;
            return nullptr;
        }
        m_pagesStarted = 1;
    }
    // Two page ends between drawings give two newPage calls, the first of which leaves a blank
    // sheet.
    for (; m_pendingPages > 0; --m_pendingPages) {
        if (!m_printer.newPage()) {
            m_failed = true;
            return nullptr;
        }
        ++m_pagesStarted;
    }
    return &m_painter;
}

bool TPlotPrinterTarget::PageEnd(TWinPlot&)
{
    ++m_pendingPages;
    return !m_failed;
}

void TPlotPrinterTarget::ApplyPaperForm(TWinPlot& plot)
{
    // The size is read back from the printer, so the new paper must already be set on it.
    const QSize page = PlotPrinter::PageSizeOf(m_printer);
    plot.PageWidth = page.width();
    plot.PageHeight = page.height();
}

void TPlotPrinterTarget::End(TWinPlot&)
{
    if (m_painter.isActive())
        m_painter.end();
    // Page ends still waiting here are dropped without a sheet.
    m_pendingPages = 0;
}
