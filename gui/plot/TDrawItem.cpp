/*
 * Reads and changes an item's position through its collection, which holds the order.
 */
#include "TDrawItem.h"

#include "TDrawItems.h"

int TDrawItem::Index() const
{
    return m_collection->IndexOf(this);
}

void TDrawItem::SetIndex(int position)
{
    m_collection->Move(Index(), position);
}
