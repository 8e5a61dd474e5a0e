/*
 * Owns a list of plug-in items, numbers them by position through Index, and tracks the current one
 * in CurrentIndex, which is -1 when there is none.
 */
#include "TVeksPlugin.h"

TVeksPluginItem* TVeksPlugin::AddItem()
{
    m_items.push_back(std::make_unique<TVeksPluginItem>());
    m_items.back()->Index = Count() - 1;
    return m_items.back().get();
}

TVeksPluginItem* TVeksPlugin::Current() const
{
    if (CurrentIndex < 0 || CurrentIndex >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(CurrentIndex)].get();
}

void TVeksPlugin::SetCurrent(const TVeksPluginItem* item)
{
    if (!item)
        return;
    for (auto& i : m_items)
        i->Selected = false;
    for (int n = 0; n < Count(); ++n) {
        // Matches by position, not by pointer, so the item's Index must be up to date.
        if (m_items[static_cast<size_t>(n)]->Index == item->Index)
            CurrentIndex = n;
    }
    if (TVeksPluginItem* current = Current())
        current->Selected = true;
}

void TVeksPlugin::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
    for (int n = 0; n < Count(); ++n)
        m_items[static_cast<size_t>(n)]->Index = n;
    // Deleting the last item while it is current selects the one before, or -1 in an emptied list.
    if (CurrentIndex >= Count())
        CurrentIndex = Count() - 1;
}

void TVeksPlugin::Clear()
{
    m_items.clear();
    CurrentIndex = -1;
}
