#pragma once

#include <QVariantHash>
#include <array>
#include <cstdint>
#include <vector>

// A snapshot of one cross-section window's state, filled and read only by those windows. The
// grid's node coordinates and elevations have fixed members; the rest are general stores
// that each window uses as it needs (Extra takes anything else, by name).
struct TUndo_YokoEdit_Data {
    std::vector<long double> ExtValues1;
    std::vector<long double> ExtValues2;
    std::vector<double> Values;
    std::vector<int32_t> IntValues;
    std::vector<std::vector<double>> Table;
    std::vector<std::vector<int32_t>> IntTable;
    std::vector<std::vector<double>> GridX;  // [NI][NJ] node X [m]
    std::vector<std::vector<double>> GridY;  // [NI][NJ] node Y [m]
    std::vector<std::vector<double>> GridZ;  // [NI][NJ] node bed elevation [m]
    std::array<int32_t, 33> ViewState{};     // view and cursor state
    std::vector<std::vector<double>> Table2;
    std::vector<std::vector<double>> Table3;
    std::array<std::vector<double>, 7> Arrays;
    std::vector<int32_t> IntValues2;
    std::vector<int32_t> ViewValues;
    QVariantHash Extra;
};
