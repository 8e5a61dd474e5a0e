/*
 * Holds a resizable list of node copies; SetUnitCount replaces the old nodes, so pointers from
 * GetUnit end with it.
 */
#include "TRCalcDataItem.h"

void TRCalcDataItem::SetUnitCount(int N)
{
    if (N < 0)
        return;
    Units.assign(static_cast<std::size_t>(N), TRCalcDataUnit{});
    for (int k = 0; k < N; ++k)
        Units[static_cast<std::size_t>(k)].Index = k;
}

TRCalcDataUnit* TRCalcDataItem::GetUnit(int Index)
{
    if (Index < 0 || Index >= UnitCount())
        return nullptr;
    return &Units[static_cast<std::size_t>(Index)];
}

void TRCalcDataItem::Assign(const TRCalcDataItem& Source)
{
    if (&Source == this)
        return;
    // The nodes are renumbered here; the unit's Assign then leaves Index alone.
    SetUnitCount(Source.UnitCount());
    for (std::size_t k = 0; k < Units.size(); ++k)
        Units[k].Assign(Source.Units[k]);
}
