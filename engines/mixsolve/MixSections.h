#pragma once

#include <string>
#include <vector>

// Data given on surveyed cross-sections (the attached files of mixsolve) and their spreading
// onto the cells: each section's values interpolated to 201 points along its line, then each
// cell blended from its nearest section point and the same point of the neighbouring section.

namespace veks::engines {
class ItemReader;
}

namespace veks::mixsolve {

class Array2;
struct MixRun;

constexpr int kSectionPoints = 201;

struct Section {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // left and right end points
    std::vector<double> s;                          // ascending positions from the left end
    std::vector<std::vector<double>> values;        // per quantity, per data point
};

// The section-data file: vegetation density, vegetation height and rigid-bed height.
std::vector<Section> ReadSectionData(engines::ItemReader& file);
// The grain-class file after its class count: the diameters into di (1..nk), then the
// sections with the nk exchange-layer fractions and the nk fractions below.
std::vector<Section> ReadGrainClasses(engines::ItemReader& file, int nk, std::vector<double>& di);

// Value at lateral position s of data points (positions, values): linear between points,
// constant beyond both ends.
double LateralValue(const std::vector<double>& positions, const std::vector<double>& values,
                    double s);

// The blend of one cell: value = V(k1, m) + (V(k2, m) - V(k1, m)) w.
struct CellBlend {
    int k1 = 0, k2 = 0, m = 0;  // sections from 0, point from 0
    double w = 0.0;
};

class SectionSpreader {
public:
    SectionSpreader(const std::vector<Section>& sections, const MixRun& r);
    // Quantity q spread onto every cell of field.
    void spread(int q, Array2& field) const;
    CellBlend blend(int i, int j) const { return m_blends[index(i, j)]; }

private:
    std::size_t index(int i, int j) const;
    const std::vector<Section>& m_sections;
    std::vector<std::vector<double>> m_x, m_y;  // point coordinates per section
    std::vector<CellBlend> m_blends;
    int m_nx = 0, m_ny = 0;
};

}  // namespace veks::mixsolve
