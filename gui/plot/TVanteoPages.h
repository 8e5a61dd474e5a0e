#pragma once

#include "TVanteoPage.h"

#include <memory>
#include <vector>

// The pages of the plot document, owned, with the page the adders work on.
class TVanteoPages {
public:
    TVanteoPage* Current = nullptr;

    int Count() const { return int(m_pages.size()); }
    TVanteoPage* NewPage();
    // The page at a position, which becomes current; std::out_of_range outside 0..count-1.
    TVanteoPage* GetPage(int position);
    void RemovePage(TVanteoPage* page);
    void DeletePage(int position);
    void Clear();

private:
    std::vector<std::unique_ptr<TVanteoPage>> m_pages;
};
