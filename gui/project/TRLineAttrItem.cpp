/*
 * Stores the edges of one attribute, copies them and finds an edge by its two ends. SetUnitCount
 * replaces the edges, so pointers from GetUnit end with it.
 */
#include "TRLineAttrItem.h"

TRLineAttrUnit* TRLineAttrItem::GetUnit(int Index)
{
    if (Index < 0 || Index >= UnitCount())
        return nullptr;
    return &Units[static_cast<std::size_t>(Index)];
}

const TRLineAttrUnit* TRLineAttrItem::GetUnit(int Index) const
{
    if (Index < 0 || Index >= UnitCount())
        return nullptr;
    return &Units[static_cast<std::size_t>(Index)];
}

void TRLineAttrItem::SetUnitCount(int N)
{
    if (N < 0)
        return;
    Units.assign(static_cast<std::size_t>(N), TRLineAttrUnit{});
    for (int k = 0; k < N; ++k)
        Units[static_cast<std::size_t>(k)].Index = k;
}

void TRLineAttrItem::Assign(const TRLineAttrItem& Source)
{
    if (&Source == this)
        return;
    // m_collection is not copied, so a copy-constructed attribute belongs to no collection.
    Caption = Source.Caption;
    IsReal = Source.IsReal;
    SetUnitCount(Source.UnitCount());
    for (std::size_t k = 0; k < Units.size(); ++k)
        Units[k].Assign(Source.Units[k]);
}

int TRLineAttrItem::FindEdge(QPoint P1, QPoint P2, bool* found) const
{
    // Every numbered edge has its lower end first, so the pair is put in that order.
    int a = P2.x(), b = P2.y(), c = P1.x(), d = P1.y();
    // P1 = (2,2), P2 = (3,2) is swapped here and the reverse pair is not; both search for
    // (2,2)-(3,2).
    if (a >= c && b >= d) {
        a = P1.x();
        b = P1.y();
        c = P2.x();
        d = P2.y();
    }
    int result = -1;
    for (int k = 0; k < UnitCount(); ++k) {
        const TRLineAttrUnit& u = Units[static_cast<std::size_t>(k)];
        if (u.is == a && u.js == b && u.ie == c && u.je == d)
            result = k;
    }
    if (found)
        *found = result >= 0;
    // 0 is also a real edge, so callers that must know of a miss need found.
    return result >= 0 ? result : 0;
}
