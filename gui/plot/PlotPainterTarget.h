#pragma once

#include "PlotGdiDrawer.h"
#include "PlotTarget.h"

class QPainter;

// A target drawn through a QPainter with the painter drawing set: the base of the bitmap and
// printer targets, and of a metafile target. Subclasses say where the painter comes from.
class TPlotPainterTarget : public TPlotTarget {
public:
    TPlotPainterTarget();
    TPlotDrawer* Drawer() override { return &m_drawer; }
    void ClearBackground(TWinPlot& plot) override;

protected:
    // The painter of the current page; null when there is nothing to draw on.
    virtual QPainter* ActivePainter() = 0;
    TPlotGdiDrawer m_drawer;
};
