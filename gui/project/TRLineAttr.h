#pragma once

#include "TRLineAttrItem.h"

#include <QString>
#include <memory>
#include <vector>

// The edge attributes of one grid and their file LineParameter.dat. Owned by its TRCalcData.
// Edges are numbered across the river first, row by row, then along the river, column by column.
class TRLineAttr {
public:
    TRLineAttr() = default;
    TRLineAttr(const TRLineAttr&) = delete;
    TRLineAttr& operator=(const TRLineAttr&) = delete;

    QString FileName;  // file last read or written
    int32_t NI = 0;    // grid size of the last numbering
    int32_t NJ = 0;

    int Count() const { return static_cast<int>(m_items.size()); }
    int32_t EdgeCount() const { return m_edgeCount; }
    // Every attribute gets N new edges (values 0); N < 0 counts as 0.
    void SetEdgeCount(int N);
    // The attribute, or nullptr when Index is out of range.
    TRLineAttrItem* GetItem(int Index) const;
    // A new attribute without edges; the caller sizes and numbers the edges.
    TRLineAttrItem* AddAttr(const QString& Caption, int32_t IsReal);
    void Delete(int Index);
    void Clear();
    // Numbers the edges of every attribute for an NI x NJ grid.
    void BuildEdges(int NI, int NJ);

    // Number of edges of an NI x NJ grid: NI(NJ - 1) + NJ(NI - 1), 0 for an empty grid.
    static int EdgeCountFor(int NI, int NJ);

    // Fills the values of the existing attributes by caption; true when the file was read.
    bool LoadFromFile(const QString& Path);
    // Writes every attribute; with no attribute nothing is written. False when the file could
    // not be written.
    bool SaveToFile(const QString& Path);

private:
    std::vector<std::unique_ptr<TRLineAttrItem>> m_items;
    int32_t m_edgeCount = 0;
};
