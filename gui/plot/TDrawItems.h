#pragma once

#include "TDrawItem.h"

#include <memory>
#include <vector>

// The ordered draw items of one page; owns them. The writer follows this order.
class TDrawItems {
public:
    TDrawItem* Add();
    int Count() const { return int(m_items.size()); }
    // The item at a position; std::out_of_range outside 0..count-1.
    TDrawItem* Item(int position) const;
    int IndexOf(const TDrawItem* item) const;
    void Move(int from, int to);
    void Clear() { m_items.clear(); }

private:
    void checkIndex(int position) const;

    std::vector<std::unique_ptr<TDrawItem>> m_items;
};
