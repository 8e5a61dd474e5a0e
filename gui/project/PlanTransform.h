#pragma once

#include <QPoint>
#include <QPointF>

// What the project needs of the plan view: its data-to-pixel transform with the current view
// and zoom, and a way to return to the unzoomed view. The grid renderer implements it; the
// project holds a pointer to it and never owns it.
class PlanTransform {
public:
    virtual ~PlanTransform() = default;

    // Pixel of a plan point in the view the project's lookups use, each coordinate truncated
    // toward zero.
    virtual QPoint CsvPtToImgPt(double x, double y) const = 0;
    // Plan point of a pixel.
    virtual QPointF ImgPtToCsvPt(int x, int y) const = 0;
    // Sets the zoom factor to 1.0 and redraws the grid.
    virtual void ResetZoomAndRedraw() = 0;
};
