#pragma once

#include "Shapes.h"

class TfrmDrawMesh_GDI;

// The plan's transform for the annotation shapes, read from the grid renderer at each call.
class TPlanShapeView : public ShapeView {
public:
    explicit TPlanShapeView(const TfrmDrawMesh_GDI& renderer) : m_renderer(renderer) {}

    TExtPoint ScreenToWorld(const TExtPoint& pixel) const override;
    QPoint WorldToScreen(const TExtPoint& world) const override;
    QPoint ScreenPoint(const TExtPoint& world) const override;

private:
    const TfrmDrawMesh_GDI& m_renderer;
};
