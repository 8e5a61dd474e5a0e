/*
 * Resizes the division arrays and renumbers the range ends when sections come or go.
 */
#include "TMeshGenerateInfo.h"

void TMeshGenerateInfo::SetSplitNum(int32_t n)
{
    if (n < 0)
        return;
    const auto size = static_cast<std::size_t>(n);
    SplitP1.resize(size, 0.0);
    SplitP2.resize(size, 0.0);
    SplitID.resize(size, 0);
    Split.resize(size, 0);
}

void TMeshGenerateInfo::SetBlockNum(int32_t n)
{
    if (n < 0)
        return;
    Block.resize(static_cast<std::size_t>(n), 0);
}

int32_t TMeshGenerateInfo::BlockTotal() const
{
    int32_t total = 0;
    for (int32_t b : Block)
        total += b;
    return total;
}

// With SplitID 3, 5, 8 and a = 5 the result is 3, 5, 9: a range ending at a keeps its end.
void TMeshGenerateInfo::ShiftSplitIDsUp(int32_t a)
{
    for (int32_t& id : SplitID)
        if (id > a)
            ++id;
}

// With SplitID 3, 5, 8 and a = 5 the result is 3, 4, 7.
void TMeshGenerateInfo::ShiftSplitIDsDown(int32_t a)
{
    for (int32_t& id : SplitID)
        if (id >= a)
            --id;
}
