#pragma once

#include "TNodePearent.h"

#include <memory>

class TDrawItems;

// One plot command of a page with the values it needs: Kind is the command's position in the
// command table, Data its record (owned). The item belongs to its page's collection.
class TDrawItem {
public:
    explicit TDrawItem(TDrawItems* collection) : m_collection(collection) {}

    int Kind = 0;
    std::unique_ptr<TNodePearent> Data;

    int Index() const;
    // Moves the item to a position of its collection; std::out_of_range outside 0..count-1.
    void SetIndex(int position);

private:
    TDrawItems* m_collection;
};
