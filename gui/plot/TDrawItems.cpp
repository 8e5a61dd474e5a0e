/*
 * Keeps a page's items in order behind unique pointers, so an address from Add stays valid when
 * the list grows or is reordered.
 */
#include "TDrawItems.h"

#include <stdexcept>
#include <string>

TDrawItem* TDrawItems::Add()
{
    m_items.push_back(std::make_unique<TDrawItem>(this));
    return m_items.back().get();
}

void TDrawItems::checkIndex(int position) const
{
    if (position < 0 || position >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
}

TDrawItem* TDrawItems::Item(int position) const
{
    checkIndex(position);
    return m_items[size_t(position)].get();
}

int TDrawItems::IndexOf(const TDrawItem* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return int(i);
    }
    // Move rejects this -1 with an exception.
    return -1;
}

void TDrawItems::Move(int from, int to)
{
    checkIndex(from);
    checkIndex(to);
    auto item = std::move(m_items[size_t(from)]);
    m_items.erase(m_items.begin() + from);
    // The target counts after removal: in A B C D, Move(0, 2) gives B C A D.
    m_items.insert(m_items.begin() + to, std::move(item));
}
