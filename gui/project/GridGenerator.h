#pragma once

#include "GridSpline.h"
#include "TMeshGenerateInfo.h"

#include <QString>

#include <cstdint>
#include <vector>

// The grid generator's arithmetic on plain values: lateral division of the sections at their
// block flags, the rows between sections, the grid nodes, and the two spline refinements. The
// project's grid operations read and write the work files and hand the values in and out.
// A refused input gives as reason the key of its message in the [meshGenerate] language
// section.

struct GridSectionPoint {
    double Lateral = 0;          // [m]
    double Elevation = 0;        // [m]
    double ObjectElevation = 0;  // [m], 0 = none
    double Roughness = 0;
    int32_t Flag = 0;
    int32_t Attr0 = 0;
};

struct GridSection {
    double Distance = 0;  // [km]
    double Spacing = 0;   // [m]
    long double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double MinLateral = 0, MaxLateral = 0;
    int32_t AttrRowCount = 0;
    std::vector<GridSectionPoint> Points;
};

struct GridNode {
    int32_t I = 0, J = 0;  // 1-based row and column
    double X = 0, Y = 0, Z = 0;
    double Attr0 = 0;  // roughness
    double Attr1 = 0;  // first point attribute
};

// NI x NJ nodes, node (r, c) at element c + r * NJ.
struct GridNodes {
    int32_t NI = 0, NJ = 0;
    std::vector<GridNode> Nodes;
    GridNode& at(int32_t r, int32_t c) { return Nodes[std::size_t(c) + std::size_t(r) * NJ]; }
};

class GridGenerator {
public:
    // Elevation of a section at lateral position x, linear over its first n points and
    // extrapolated beyond the last.
    static double ElevationAt(const GridSection& section, int32_t n, double x);

    // Divides one section into NJ = BlockTotal + 1 points at its block flags. The laterals
    // are first made relative to the first point. False (with a reason) when the section has
    // too few flagged points for the blocks.
    static bool DivideSection(const GridSection& section, const TMeshGenerateInfo& info,
                              GridSection& divided, QString* reason);

    // Rows along the river from the divided sections (one per grid row, first section first),
    // and the number of rows of each stretch between neighbouring sections.
    static bool BuildRows(const std::vector<GridSection>& divided, const TMeshGenerateInfo& info,
                          std::vector<GridSection>& rows, std::vector<int32_t>& stretchRows,
                          QString* reason);

    // Nodes of the rows in generator order: row 0 at the first section, column 0 at end 1.
    static GridNodes NodesFromRows(const std::vector<GridSection>& rows);

    // Rows of the grid (generator order) that are surveyed sections.
    static std::vector<int32_t> SectionRows(const std::vector<int32_t>& stretchRows);
    // The same found by end points: rows A in generator order matched in turn to sections S.
    static std::vector<int32_t> SectionRowsByEnds(const std::vector<GridSection>& A,
                                                  const std::vector<GridSection>& S);

    // Uniform refinement: rows A (generator order), sections S and grid G as read back from
    // the generator's file (row 0 at the last section, column 0 at end 2). Moves row ends and
    // interior nodes onto splines through the sections and puts every row into S.
    static void RefineUniform(std::vector<GridSection>& A, std::vector<GridSection>& S,
                              GridNodes& G);

    // Per-range refinement; sectionRows are the generator-order rows of the sections.
    static void RefinePerRange(std::vector<GridSection>& A, std::vector<GridSection>& S,
                               GridNodes& G, const std::vector<int32_t>& sectionRows);
};
