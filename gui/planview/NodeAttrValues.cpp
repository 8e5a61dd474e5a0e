/*
 * Reads and writes node values by definition number, going through the slot table to the place in
 * the node's own array. A definition without a slot, or a node without a unit, reads as 0 and
 * ignores writes.
 */
#include "NodeAttrValues.h"

#include "TRCalcData.h"

int NodeAttrSlot(const TRCalcData& grid, int k)
{
    // A negative k finds nothing, even where a slot holds the same negative number.
    for (int s = 0; s < TRCalcData::MaxAttrs; ++s)
        if (grid.SlotDef[std::size_t(s)] == k && k >= 0)
            return s;
    return -1;
}

double NodeAttrValue(const TRCalcData& grid, int node, int k)
{
    const int s = NodeAttrSlot(grid, k);
    const TRCalcDataUnit* unit = grid.GetUnit(node);
    return s < 0 || !unit ? 0.0 : unit->Attr[std::size_t(s)];
}

void SetNodeAttrValue(TRCalcData& grid, int node, int k, double value)
{
    const int s = NodeAttrSlot(grid, k);
    if (TRCalcDataUnit* unit = grid.GetUnit(node); unit && s >= 0)
        unit->Attr[std::size_t(s)] = value;
}

std::vector<double> AttrColumn(const TRCalcData& grid, int k)
{
    std::vector<double> values(grid.Nodes.size());
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = NodeAttrValue(grid, int(n), k);
    return values;
}

bool AttrIsReal(const TRCalcData& grid, int k)
{
    return k >= 0 && k < int(grid.AttrDefs.size()) && grid.AttrDefs[std::size_t(k)].IsReal != 0;
}
