#pragma once

#include "TUndo_YokoEdit_Data.h"

#include <cstdint>
#include <vector>

// The multi-step snapshot undo list of one cross-section window: undo steps Position back by one
// and restores Items[Position], redo steps forward. Each of the four windows owns one.
struct TUndo_YokoEdit {
    int32_t Position = 0;
    std::vector<TUndo_YokoEdit_Data> Items;
};
