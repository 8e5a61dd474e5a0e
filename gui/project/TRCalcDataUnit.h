#pragma once

#include <array>
#include <cstdint>

// One node of the computational grid. Owned by its grid (TRCalcData) or, as a copy, by a node
// holder (TRCalcDataItem).
struct TRCalcDataUnit {
    static constexpr int AttrSlots = 10;

    int32_t Index = 0;  // position in the grid's Nodes (0-based)
    int32_t I = 0;      // 1-based row along the river
    int32_t J = 0;      // 1-based column across the river
    double X = 0.0;     // plan coordinates [m]
    double Y = 0.0;
    double Z = 0.0;     // bed elevation [m]
    std::array<double, AttrSlots> Attr{};  // attribute values by value slot (TRCalcData::SlotDef)

    // Copies every field except Index.
    void Assign(const TRCalcDataUnit& Source)
    {
        I = Source.I;
        J = Source.J;
        X = Source.X;
        Y = Source.Y;
        Z = Source.Z;
        Attr = Source.Attr;
    }
};
