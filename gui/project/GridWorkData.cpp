/*
 * Copies sections and grid nodes field by field between the project's objects and the generator's
 * plain structs, and matches a section to a grid row by its end points. The store functions
 * overwrite their target, while the reading ones build a new value and leave the source alone. Row
 * lookups all go through one end-point test that rejects rows the node array cannot back, so
 * callers may pass a row number unchecked. No state is kept between calls.
 */
#include "GridWorkData.h"

#include "Rprj.h"
#include "TRCalcData.h"
#include "TRMeshData.h"

#include <cmath>

std::vector<GridSection> GridWorkData::sectionsOf(const TRMeshData& sections)
{
    std::vector<GridSection> out;
    for (int i = 0; i < sections.Count(); ++i) {
        const TRMeshDataItem& item = *sections.GetItem(i);
        GridSection s;
        s.Distance = item.Distance;
        s.Spacing = item.Spacing;
        s.X1 = item.X1;
        s.Y1 = item.Y1;
        s.X2 = item.X2;
        s.Y2 = item.Y2;
        s.MinLateral = item.MinLateral;
        s.MaxLateral = item.MaxLateral;
        s.AttrRowCount = item.AttrRowCount;
        // Of a point's attributes only Attr[0] crosses over, here and in storeSections.
        for (const TRMeshDataPoint& p : item.Points)
            s.Points.push_back(
                {p.Lateral, p.Elevation, p.ObjectElevation, p.Roughness, p.Flag, p.Attr[0]});
        out.push_back(std::move(s));
    }
    return out;
}

void GridWorkData::storeSections(const std::vector<GridSection>& from, TRMeshData& sections)
{
    sections.Clear();
    for (const GridSection& s : from) {
        // Inserting at Count() appends, so the sections keep the order of the source list.
        TRMeshDataItem& item = *sections.InsertItem(sections.Count());
        item.Distance = s.Distance;
        item.Spacing = s.Spacing;
        item.X1 = s.X1;
        item.Y1 = s.Y1;
        item.X2 = s.X2;
        item.Y2 = s.Y2;
        item.MinLateral = s.MinLateral;
        item.MaxLateral = s.MaxLateral;
        item.AttrRowCount = s.AttrRowCount;
        // The loop below writes by index, so the item must hold its full number of points first.
        item.ResetPoints(int(s.Points.size()));
        for (std::size_t k = 0; k < s.Points.size(); ++k) {
            TRMeshDataPoint& p = item.Points[k];
            p.Lateral = s.Points[k].Lateral;
            p.Elevation = s.Points[k].Elevation;
            p.ObjectElevation = s.Points[k].ObjectElevation;
            p.Roughness = s.Points[k].Roughness;
            p.Flag = s.Points[k].Flag;
            p.Attr[0] = s.Points[k].Attr0;
        }
    }
}

void GridWorkData::setGeneratorAttrDefs(TRCalcData& grid)
{
    grid.AttrDefs = {
        TAttrType{RprjText("str23"), 0, 1},
        TAttrType{RprjText("str24"), 0, 0},
    };
    grid.BuildSlots();
}

// The result has NI * NJ nodes whatever the grid stores: missing ones keep their defaults and
// surplus ones are dropped. With NI = 3, NJ = 4 and 10 stored nodes, 12 come back and the last two
// are defaults.
GridNodes GridWorkData::nodesOf(const TRCalcData& grid)
{
    GridNodes g;
    g.NI = grid.NI;
    g.NJ = grid.NJ;
    const std::size_t count = std::min<std::size_t>(grid.Nodes.size(),
                                                    std::size_t(std::max(0, g.NI * g.NJ)));
    g.Nodes.resize(std::size_t(std::max(0, g.NI * g.NJ)));
    for (std::size_t k = 0; k < count; ++k) {
        const TRCalcDataUnit& u = grid.Nodes[k];
        g.Nodes[k] = {u.I, u.J, u.X, u.Y, u.Z, u.Attr[0], u.Attr[1]};
    }
    return g;
}

void GridWorkData::storeNodes(const GridNodes& from, TRCalcData& grid)
{
    setGeneratorAttrDefs(grid);
    grid.ResizeNodes(from.NI, from.NJ);
    grid.NodeCount = from.NI * from.NJ;
    grid.AttrCount = 2;
    // Stops at the shorter list, so a node list that disagrees with NI * NJ never indexes past
    // either end.
    for (std::size_t k = 0; k < from.Nodes.size() && k < grid.Nodes.size(); ++k) {
        const GridNode& n = from.Nodes[k];
        TRCalcDataUnit& u = grid.Nodes[k];
        u.I = n.I;
        u.J = n.J;
        u.X = n.X;
        u.Y = n.Y;
        u.Z = n.Z;
        u.Attr[0] = n.Attr0;
        u.Attr[1] = n.Attr1;
    }
}

void GridWorkData::takeAttributesFromRows(const std::vector<GridSection>& rows,
                                          GridNodes& grid)
{
    // A differing row count leaves the grid untouched; a differing point count, tested per row
    // below, stops there, and rows already handled keep their new attributes.
    if (int32_t(rows.size()) != grid.NI)
        return;
    for (int32_t r = 0; r < grid.NI; ++r) {
        // Rows and points both run opposite to the grid: with NI = 3 and NJ = 5, node (0, 0) takes
        // rows[2].Points[4] and node (2, 4) takes rows[0].Points[0].
        const GridSection& row = rows[std::size_t(grid.NI - 1 - r)];
        if (int32_t(row.Points.size()) != grid.NJ)
            return;
        for (int32_t c = 0; c < grid.NJ; ++c) {
            const GridSectionPoint& p = row.Points[std::size_t(grid.NJ - 1 - c)];
            grid.at(r, c).Attr0 = p.Roughness;
            grid.at(r, c).Attr1 = p.Attr0;
        }
    }
}

namespace {

// Each axis is tested separately and strictly, so the tolerance is a square: offsets of 0.009 in
// both X and Y still count as near, an offset of 0.01 does not.
bool nearPoint(long double x, long double y, const TRCalcDataUnit& u)
{
    return std::fabs(double(x - u.X)) < 0.01 && std::fabs(double(y - u.Y)) < 0.01;
}

// Row 2 with NJ = 4 needs 12 stored nodes. NJ >= 1 ensures that the row has a first and a last
// node, which are the same one when NJ is 1.
bool rowFits(const TRCalcData& grid, int row)
{
    return row >= 0 && row < grid.NI && grid.NJ >= 1 &&
           std::size_t(row + 1) * std::size_t(grid.NJ) <= grid.Nodes.size();
}

// Which ends of the section lie near the row's end nodes (the grid runs from end 2 to end 1).
struct EndsNear {
    bool end2 = false;
    bool end1 = false;
};

EndsNear endsNear(const TRMeshDataItem& section, const TRCalcData& grid, int row)
{
    // An unusable row reports neither end near, so every caller sees a plain mismatch.
    if (!rowFits(grid, row))
        return {};
    const TRCalcDataUnit& first = grid.Nodes[std::size_t(row) * grid.NJ];
    const TRCalcDataUnit& last = grid.Nodes[std::size_t(row) * grid.NJ + grid.NJ - 1];
    return {nearPoint(section.X2, section.Y2, first), nearPoint(section.X1, section.Y1, last)};
}

} // namespace

bool GridWorkData::coincides(const TRMeshDataItem& section, const TRCalcData& grid, int row)
{
    const EndsNear e = endsNear(section, grid, row);
    return e.end2 || e.end1;
}

int GridWorkData::lastCoincidingRow(const TRMeshDataItem& section, const TRCalcData& grid)
{
    int found = -1;
    // No early exit: a later match replaces an earlier one.
    for (int r = 0; r < grid.NI; ++r)
        if (coincides(section, grid, r))
            found = r;
    return found;
}

bool GridWorkData::coincidesAtBothEnds(const TRMeshDataItem& section, const TRCalcData& grid,
                                       int row)
{
    const EndsNear e = endsNear(section, grid, row);
    return e.end2 && e.end1;
}

// If row 3 fits at both ends and row 4 shares just one, this gives 3 where lastCoincidingRow gives
// 4.
int GridWorkData::sectionRow(const TRMeshDataItem& section, const TRCalcData& grid)
{
    int found = -1;
    for (int r = 0; r < grid.NI; ++r)
        if (coincidesAtBothEnds(section, grid, r))
            found = r;
    return found >= 0 ? found : lastCoincidingRow(section, grid);
}
