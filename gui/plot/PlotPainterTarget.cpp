/*
 * Supplies the drawer's canvas with the subclass's painter and fills the page background.
 */
#include "PlotPainterTarget.h"

#include "WinPlot.h"

TPlotPainterTarget::TPlotPainterTarget()
{
    // The lambda puts off the virtual call, since ActivePainter is still pure while this
    // constructor runs.
    m_drawer.Canvas().SetPainterSource([this] { return ActivePainter(); });
}

void TPlotPainterTarget::ClearBackground(TWinPlot& plot)
{
    m_drawer.Canvas().FillRect(0, 0, plot.PageWidth, plot.PageHeight, plot.BackColor);
}
