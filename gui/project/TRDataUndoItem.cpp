/*
 * Keeps one undo record at a time. Each Store method copies its argument, clears the old record
 * through SetKind and then hands the copy over, so at most one of the three copies is set.
 */
#include "TRDataUndoItem.h"

void TRDataUndoItem::Clear()
{
    m_kind = 0;
    m_meshItem.reset();
    m_calcItem.reset();
    m_lineAttrItem.reset();
    m_itemIndex = 0;
}

void TRDataUndoItem::SetKind(uint8_t Kind, int32_t Index)
{
    Clear();
    m_kind = Kind;
    m_itemIndex = Index;
}

void TRDataUndoItem::StoreMeshItem(uint8_t Kind, const TRMeshDataItem& Section)
{
    // Copy first: the section may be the record's own copy.
    auto copy = std::make_unique<TRMeshDataItem>(Section);
    // Index() is evaluated before SetKind frees the old copy, which Section may refer to.
    SetKind(Kind, Section.Index());
    m_meshItem = std::move(copy);
}

void TRDataUndoItem::StoreLineAttrItem(uint8_t Kind, const TRLineAttrItem& Attribute,
                                       int32_t Index)
{
    auto copy = std::make_unique<TRLineAttrItem>(Attribute);
    SetKind(Kind, Index);
    m_lineAttrItem = std::move(copy);
}

void TRDataUndoItem::StoreCalcItem(uint8_t Kind, const TRCalcDataItem& Row)
{
    auto copy = std::make_unique<TRCalcDataItem>();
    copy->Assign(Row);
    SetKind(Kind, 0);
    m_calcItem = std::move(copy);
}
