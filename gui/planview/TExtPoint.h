#pragma once

// A plan point [m] or a pixel with fractions: X then Y in extended precision. Rectangles are
// pairs of them, upper-left then lower-right.
struct TExtPoint {
    long double X = 0;
    long double Y = 0;

    bool operator==(const TExtPoint&) const = default;
};
