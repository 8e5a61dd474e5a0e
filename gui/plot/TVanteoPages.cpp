/*
 * Keeps each page in its own allocation, so a page's address stays valid while others are added or
 * removed. New and fetched pages become current; a delete or clear leaves none.
 */
#include "TVanteoPages.h"

#include <stdexcept>
#include <string>

TVanteoPage* TVanteoPages::NewPage()
{
    m_pages.push_back(std::make_unique<TVanteoPage>());
    Current = m_pages.back().get();
    return Current;
}

TVanteoPage* TVanteoPages::GetPage(int position)
{
    if (position < 0 || position >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
    Current = m_pages[size_t(position)].get();
    return Current;
}

void TVanteoPages::RemovePage(TVanteoPage* page)
{
    // A pointer that is not in the list changes nothing, Current included.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].get() == page) {
            DeletePage(int(i));
            return;
        }
    }
}

void TVanteoPages::DeletePage(int position)
{
    if (position < 0 || position >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
    m_pages.erase(m_pages.begin() + position);
    Current = nullptr;
}

void TVanteoPages::Clear()
{
    m_pages.clear();
    Current = nullptr;
}
