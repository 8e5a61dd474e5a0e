#include "TRCalcData.h"

TRCalcDataUnit* TRCalcData::GetUnit(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Nodes.size()))
        return nullptr;
    return &Nodes[static_cast<std::size_t>(Index)];
}

TRCalcDataUnit* TRCalcData::GetUnitByIJ(int I0, int J0)
{
    if (J0 < 0 || J0 >= NJ)
        return nullptr;
    return GetUnit(J0 + I0 * NJ);
}

void TRCalcData::ResizeNodes(int NI, int NJ)
{
    this->NI = NI;
    this->NJ = NJ;
    NodeCount = (NI > 0 && NJ > 0) ? NI * NJ : 0;
    Nodes.assign(static_cast<std::size_t>(NodeCount), TRCalcDataUnit{});
    for (int k = 0; k < NodeCount; ++k)
        Nodes[static_cast<std::size_t>(k)].Index = k;
}

int TRCalcData::NodeAttrDefCount() const
{
    int n = 0;
    for (const TAttrType& d : AttrDefs)
        if (d.IsEdge == 0)
            ++n;
    return n;
}
