#pragma once

// The elevation limits of a plot panel, taken line by line from the bed: a bed below the
// lower limit lowers it to the bed less a tenth of the margin, one above the upper limit
// raises it to the bed plus the margin; after each line both are rounded to 0.01 m. Other
// levels drawn in the panel (water, original bed) then widen them by the same rule when they
// lie outside, so that nothing is drawn beyond the panel.

namespace veks::plot {

struct BedLimits {
    float lower = 999.0f;   // [m]
    float upper = -999.0f;  // [m]

    void take(float zb, float margin)
    {
        if (zb < lower)
            lower = zb - 0.1f * margin;
        if (zb > upper)
            upper = zb + margin;
    }
    // Rounds both limits to hundredths, halves away from zero.
    void endLine();
    // Widens the rounded limits to hold a level outside them; a level inside changes nothing.
    void cover(float level, float margin);
    float range() const { return upper - lower; }
};

}  // namespace veks::plot
