#pragma once

#include "TExtPoint.h"

// Angles on the screen (y downward), in [0, 2 pi) measured from +x toward +y. Used by the
// plan controller's background rotation and by the renderer's label direction.

// Direction of P - C.
long double AngleOfVector(const TExtPoint& C, const TExtPoint& P);
// Angle in [0, pi] between the directions from C to A and from C to B.
long double AngleBetween(const TExtPoint& C, const TExtPoint& A, const TExtPoint& B);
// +1, -1 or 0: the sense of the turn C -> D -> U.
int TurnSense(const TExtPoint& C, const TExtPoint& D, const TExtPoint& U);
