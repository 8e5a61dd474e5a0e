#include "TRMeshData.h"

TRMeshDataItem* TRMeshData::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return m_items[static_cast<std::size_t>(Index)].get();
}

void TRMeshData::SetItem(int Index, const TRMeshDataItem& Section)
{
    if (TRMeshDataItem* item = GetItem(Index))
        item->Assign(Section);
}

TRMeshDataItem* TRMeshData::AddSection(double Distance)
{
    TRMeshDataItem* item = InsertItem(Count());
    item->Distance = Distance;
    return item;
}

TRMeshDataItem* TRMeshData::InsertItem(int Index)
{
    Index = std::clamp(Index, 0, Count());
    auto item = std::make_unique<TRMeshDataItem>();
    item->m_collection = this;
    TRMeshDataItem* raw = item.get();
    m_items.insert(m_items.begin() + Index, std::move(item));
    return raw;
}

void TRMeshData::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        m_items.erase(m_items.begin() + Index);
}

void TRMeshData::Clear()
{
    m_items.clear();
}

int TRMeshData::IndexOf(const TRMeshDataItem* Section) const
{
    for (std::size_t k = 0; k < m_items.size(); ++k)
        if (m_items[k].get() == Section)
            return static_cast<int>(k);
    return -1;
}

int TRMeshData::FindSectionBefore(double D) const
{
    int n = 0;
    while (n < Count() && m_items[static_cast<std::size_t>(n)]->Distance <= D)
        ++n;
    return n - 1;
}

double PolygonDoubleArea(const std::vector<TPlanPoint>& P)
{
    if (P.empty())
        return 0.0;
    long double m = 1.0e20L;
    for (const TPlanPoint& p : P)
        m = std::min(m, p.Y);
    auto term = [m](const TPlanPoint& a, const TPlanPoint& b) {
        return ((a.Y - m) + (b.Y - m)) * (a.X - b.X);
    };
    long double sum = 0.0L;
    for (std::size_t i = 0; i + 1 < P.size(); ++i)
        sum += term(P[i], P[i + 1]);
    sum += term(P.back(), P.front());
    return static_cast<double>(std::fabs(sum));
}
