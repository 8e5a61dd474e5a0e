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
    if (!m_painter.isActive()) {
        if (!m_painter.begin(&m_printer))
            return nullptr;
        m_pagesStarted = 1;
    }
    for (; m_pendingPages > 0; --m_pendingPages) {
        if (!m_printer.newPage())
            return nullptr;
        ++m_pagesStarted;
    }
    return &m_painter;
}

bool TPlotPrinterTarget::PageEnd(TWinPlot&)
{
    if (m_painter.isActive())
        ++m_pendingPages;
    return true;
}

void TPlotPrinterTarget::ApplyPaperForm(TWinPlot& plot)
{
    const QSize page = PlotPrinter::PageSizeOf(m_printer);
    plot.PageWidth = page.width();
    plot.PageHeight = page.height();
}

void TPlotPrinterTarget::End(TWinPlot&)
{
    if (m_painter.isActive())
        m_painter.end();
    m_pendingPages = 0;
}
