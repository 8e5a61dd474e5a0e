/*
 * Converts annotation points between image pixels and plan coordinates with the grid renderer's
 * mapping, reading its extents at each call so that no copy here can go stale.
 */
#include "TPlanShapeView.h"

#include "TfrmDrawMesh_GDI.h"

#include <cmath>

TExtPoint TPlanShapeView::ScreenToWorld(const TExtPoint& pixel) const
{
    // The view rectangles as they stand before a pending zoom step.
    const long double s = TfrmDrawMesh_GDI::StepZoom();
    const TExtPoint& c = m_renderer.ZoomCentre;
    // Takes the pending step back about the zoom centre: with centre 100 and step 2, an edge at
    // 300 returns to (300 - 100) / 2 + 100 = 200.
    auto unscaled = [&](const TExtPoint& p) {
        return TExtPoint{(p.X - c.X) / s + c.X, (p.Y - c.Y) / s + c.Y};
    };
    return TfrmDrawMesh_GDI::ImgPtToCsvPt(m_renderer.CsvMin, m_renderer.CsvMax,
                                          unscaled(m_renderer.RefRectMin),
                                          unscaled(m_renderer.RefRectMax),
                                          unscaled(m_renderer.ViewRectMin),
                                          unscaled(m_renderer.ViewRectMax), pixel);
}

QPoint TPlanShapeView::WorldToScreen(const TExtPoint& world) const
{
    const TExtPoint p = TfrmDrawMesh_GDI::CsvPtToImgPt(
        m_renderer.CsvMin, m_renderer.CsvMax, TfrmDrawMesh_GDI::ImgMin(),
        TfrmDrawMesh_GDI::ImgMax(), world);
    // Rounds to the nearest pixel, 3.7 to 4, while ScreenPoint cuts the fraction off, 3.7 to 3.
    return QPoint(int(std::nearbyint(double(p.X))), int(std::nearbyint(double(p.Y))));
}

QPoint TPlanShapeView::ScreenPoint(const TExtPoint& world) const
{
    const TExtPoint p = TfrmDrawMesh_GDI::CsvPtToImgPt(
        m_renderer.CsvMin, m_renderer.CsvMax, TfrmDrawMesh_GDI::ImgMin(),
        TfrmDrawMesh_GDI::ImgMax(), world);
    return QPoint(int(std::trunc(double(p.X))), int(std::trunc(double(p.Y))));
}
