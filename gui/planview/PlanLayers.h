#pragma once

#include "TExtPoint.h"

// What the plan view asks of the annotation layers drawn over it. The controller holds a
// pointer that stays null until the layers exist; it never owns them.
class PlanLayers {
public:
    virtual ~PlanLayers() = default;

    virtual int LayerCount() const = 0;
    // Scales every shape about (0, 0).
    virtual void RescaleAll(double factor) = 0;
    // Moves every shape by the drag from one pixel to the other.
    virtual void MoveAll(const TExtPoint& from, const TExtPoint& to) = 0;
    virtual void Redraw() = 0;
    virtual void SetViewScale(double scale) = 0;
};
