#pragma once

#include "TRCalcDataItem.h"
#include "TRLineAttrItem.h"
#include "TRMeshDataItem.h"

#include <cstdint>
#include <memory>

// The project's one-step data undo record: the kind of the last step and copies of what it
// changed (a section, grid nodes or edges). Owned by the project; a new record replaces the old.
// Kinds: 1 section inserted, 3 point editor's section, 4 node attributes, 5 edge values.
class TRDataUndoItem {
public:
    uint8_t Kind() const { return m_kind; }
    TRMeshDataItem* MeshItem() const { return m_meshItem.get(); }
    TRCalcDataItem* CalcItem() const { return m_calcItem.get(); }
    TRLineAttrItem* LineAttrItem() const { return m_lineAttrItem.get(); }
    int32_t ItemIndex() const { return m_itemIndex; }

    // Frees the copies: Kind 0, ItemIndex 0.
    void Clear();
    void SetKind(uint8_t Kind, int32_t Index);
    // ItemIndex is the section's index in its collection, -1 outside any.
    void StoreMeshItem(uint8_t Kind, const TRMeshDataItem& Section);
    void StoreLineAttrItem(uint8_t Kind, const TRLineAttrItem& Attribute, int32_t Index);
    void StoreCalcItem(uint8_t Kind, const TRCalcDataItem& Row);

private:
    uint8_t m_kind = 0;
    std::unique_ptr<TRMeshDataItem> m_meshItem;
    std::unique_ptr<TRCalcDataItem> m_calcItem;
    std::unique_ptr<TRLineAttrItem> m_lineAttrItem;
    int32_t m_itemIndex = 0;
};
