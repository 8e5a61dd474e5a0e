#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Saved grid-division states that let the snapshot steps move back and forth through grid
// edits. The two lists are program-wide: the project seeds them on Open, the division editors
// and the section commands push onto them, the snapshot steps read them.

// One saved state of the whole division settings.
struct TUndoData {
    int32_t Index = 0;  // the snapshot index the entry was pushed at
    std::vector<double> SplitP1;
    std::vector<double> SplitP2;
    std::vector<int32_t> SplitID;
    std::vector<int32_t> Split;
    std::vector<int32_t> Block;
    int32_t BlockNum = 0;
    int32_t SplitNum = 0;

    void Assign(const TUndoData& source) { *this = source; }
};

// One saved list of range end sections, kept while sections are inserted and deleted.
struct TUndoSplitIDData {
    std::vector<int32_t> SplitID;

    void Assign(const TUndoSplitIDData& source) { *this = source; }
};

extern std::vector<TUndoData> SplitUndoList;
extern std::vector<TUndoSplitIDData> SplitIDUndoList;

// Puts a state at position index of SplitUndoList, dropping the entries from index on.
void PushSplitUndo(const std::vector<int32_t>& Block, const std::vector<int32_t>& SplitID,
                   const std::vector<int32_t>& Split, const std::vector<double>& SplitP1,
                   const std::vector<double>& SplitP2, int32_t index, int32_t blockCount,
                   int32_t rangeCount);

// Puts a SplitID list at position index - 2 of SplitIDUndoList, dropping the entries from
// there on.
void PushSplitIDUndo(const std::vector<int32_t>& SplitID, int32_t index);

// Keeps only the entry at position at (clamped to the list), as a forward step of the wizard
// does once the entries before and after it can no longer be reached.
template <typename Entry>
void KeepOnlyEntry(std::vector<Entry>& list, int at)
{
    const Entry kept = list[std::size_t(std::clamp(at, 0, int(list.size()) - 1))];
    list.assign(1, kept);
}
