#pragma once

#include "TRCalcDataUnit.h"

#include <vector>

// A holder of node copies, used by the plan view's undo of node attribute changes.
class TRCalcDataItem {
public:
    std::vector<TRCalcDataUnit> Units;

    int UnitCount() const { return static_cast<int>(Units.size()); }
    // N < 0 does nothing; otherwise N empty units with Index 0..N-1.
    void SetUnitCount(int N);
    // The unit, or nullptr when Index is out of range.
    TRCalcDataUnit* GetUnit(int Index);
    // Sizes itself to the source's count and assigns unit by unit.
    void Assign(const TRCalcDataItem& Source);
};
