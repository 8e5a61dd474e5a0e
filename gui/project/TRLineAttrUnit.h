#pragma once

#include <cstdint>

// One edge of the grid with the value of one edge attribute. The ends are (column, row) pairs:
// the end (c, r) is grid node I = r, J = c. Owned by a TRLineAttrItem.
struct TRLineAttrUnit {
    int32_t Index = 0;   // position of the edge in its attribute (0-based)
    int32_t is = 0;      // column of the first end (1..NJ)
    int32_t js = 0;      // row of the first end (1..NI)
    int32_t ie = 0;      // column of the second end
    int32_t je = 0;      // row of the second end
    double Value = 0.0;  // the attribute's value on this edge

    // Copies every field except Index.
    void Assign(const TRLineAttrUnit& Source)
    {
        is = Source.is;
        js = Source.js;
        ie = Source.ie;
        je = Source.je;
        Value = Source.Value;
    }
};
