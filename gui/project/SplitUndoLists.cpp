/*
 * Keeps two program-wide lists of saved division states in which a push cuts off the entries from
 * its position on before appending. Positions are compared in 64 bits, so that index + 1 cannot
 * overflow.
 */
#include "SplitUndoLists.h"

#include <algorithm>

std::vector<TUndoData> SplitUndoList;
std::vector<TUndoSplitIDData> SplitIDUndoList;

namespace {

// Drops the entries from position first on; a position below 0 drops them all.
template <typename T>
void dropFrom(std::vector<T>& list, int64_t first)
{
    const auto keep = static_cast<std::size_t>(std::clamp<int64_t>(
        first, 0, static_cast<int64_t>(list.size())));
    list.resize(keep);
}

} // namespace

void PushSplitUndo(const std::vector<int32_t>& Block, const std::vector<int32_t>& SplitID,
                   const std::vector<int32_t>& Split, const std::vector<double>& SplitP1,
                   const std::vector<double>& SplitP2, int32_t index, int32_t blockCount,
                   int32_t rangeCount)
{
    TUndoData entry;
    entry.Index = index;
    entry.Block = Block;
    entry.SplitID = SplitID;
    entry.Split = Split;
    entry.SplitP1 = SplitP1;
    entry.SplitP2 = SplitP2;
    entry.BlockNum = blockCount;
    entry.SplitNum = rangeCount;
    // With 5 entries and index 2, entries 2 to 4 go and the new one becomes entry 2; an index at
    // or past the end just appends.
    if (int64_t(index) + 1 <= int64_t(SplitUndoList.size()))
        dropFrom(SplitUndoList, index);
    SplitUndoList.push_back(std::move(entry));
}

void PushSplitIDUndo(const std::vector<int32_t>& SplitID, int32_t index)
{
    TUndoSplitIDData entry;
    entry.SplitID = SplitID;
    // With 5 entries and index 4, two stay and the new list lands at position 2; an index below 3
    // empties the list first.
    if (int64_t(index) - 1 <= int64_t(SplitIDUndoList.size()))
        dropFrom(SplitIDUndoList, int64_t(index) - 2);
    SplitIDUndoList.push_back(std::move(entry));
}
