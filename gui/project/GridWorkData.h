#pragma once

#include "GridGenerator.h"

class TRCalcData;
class TRMeshData;
class TRMeshDataItem;

// Moves the generator's values between the project's section and grid objects and the plain
// values GridGenerator works on, and finds grid rows by the end points of a section.
class GridWorkData {
public:
    static std::vector<GridSection> sectionsOf(const TRMeshData& sections);
    // Replaces the content of sections by the given ones.
    static void storeSections(const std::vector<GridSection>& from, TRMeshData& sections);

    // The generator's two node attributes: roughness (real) and the first point attribute.
    static void setGeneratorAttrDefs(TRCalcData& grid);
    static GridNodes nodesOf(const TRCalcData& grid);
    // Replaces the grid's nodes; the grid gets the generator's two attribute definitions.
    static void storeNodes(const GridNodes& from, TRCalcData& grid);
    // The node attributes of a read-back grid from the rows they were generated from.
    static void takeAttributesFromRows(const std::vector<GridSection>& rows, GridNodes& grid);

    // True when the section's end 2 lies within 0.01 of the row's first node or its end 1
    // within 0.01 of the row's last node (the grid runs from end 2 to end 1).
    static bool coincides(const TRMeshDataItem& section, const TRCalcData& grid, int row);
    // True when both ends lie within 0.01 of the row's end nodes.
    static bool coincidesAtBothEnds(const TRMeshDataItem& section, const TRCalcData& grid,
                                    int row);
    // The last row of the grid that coincides with the section; -1 when none does.
    static int lastCoincidingRow(const TRMeshDataItem& section, const TRCalcData& grid);
    // The section's own row: the last row whose both end nodes lie within 0.01 of the
    // section's ends, else the last coinciding row; -1 when none. A neighbour that shares one
    // end with the section coincides with it too, but not at both ends.
    static int sectionRow(const TRMeshDataItem& section, const TRCalcData& grid);
};
