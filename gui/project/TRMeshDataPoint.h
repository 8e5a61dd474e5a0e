#pragma once

#include <array>
#include <cstdint>

// One surveyed point of a cross-section: lateral position, elevations, roughness, block flag and
// integer attributes. Owned by its section (TRMeshDataItem).
struct TRMeshDataPoint {
    static constexpr int AttrSlots = 10;

    double Lateral = 0.0;          // lateral position across the section [m]
    double Elevation = 0.0;        // ground elevation [m]
    double ObjectElevation = 0.0;  // elevation of a structure at the point [m]; 0.0 = none
    double Roughness = 0.0;        // roughness coefficient of the point
    int32_t Flag = 0;              // block flag: 0 = none, else the division point's number
    std::array<int32_t, AttrSlots> Attr{};  // attribute values; Attr[0] becomes a grid attribute
};

// A plan point with the precision of the section end points.
struct TPlanPoint {
    long double X = 0.0L;  // [m]
    long double Y = 0.0L;  // [m]
};
