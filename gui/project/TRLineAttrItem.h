#pragma once

#include "TRLineAttrUnit.h"

#include <QPoint>
#include <QString>
#include <vector>

class TRLineAttr;

// One edge attribute: its caption, value type and one unit per grid edge. Owned by a TRLineAttr,
// or stand-alone as an undo copy holding only the changed edges.
class TRLineAttrItem {
public:
    TRLineAttrItem() = default;
    TRLineAttrItem(const TRLineAttrItem& other) { Assign(other); }
    TRLineAttrItem& operator=(const TRLineAttrItem& other)
    {
        Assign(other);
        return *this;
    }

    std::vector<TRLineAttrUnit> Units;
    QString Caption;
    int32_t IsReal = 0;  // non-zero: real values

    int UnitCount() const { return static_cast<int>(Units.size()); }
    // The edge, or nullptr when Index is out of range.
    TRLineAttrUnit* GetUnit(int Index);
    const TRLineAttrUnit* GetUnit(int Index) const;
    // N < 0 does nothing; otherwise N edges with Index 0..N-1 and every other field 0.
    void SetUnitCount(int N);
    // Copies the caption, the flag and every edge.
    void Assign(const TRLineAttrItem& Source);
    // Index of the edge between two ends (X = column, Y = row) given in either order; 0 when
    // no edge matches (found, when given, tells the two apart).
    int FindEdge(QPoint P1, QPoint P2, bool* found = nullptr) const;

    TRLineAttr* Collection() const { return m_collection; }

private:
    friend class TRLineAttr;
    TRLineAttr* m_collection = nullptr;
};
