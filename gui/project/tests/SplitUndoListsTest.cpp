/*
 * Checks two global undo lists and the resizing and renumbering of a mesh generation record. Each
 * parameterized case clears its list, refills it to a known length, pushes one entry marked 99 and
 * compares the list element by element, so both the cut and the place of the new entry show. The
 * clearing matters because the lists outlive a single test.
 */
#include "SplitUndoLists.h"
#include "TMeshGenerateInfo.h"

#include <gtest/gtest.h>

namespace {

void fillSplitUndo(int entries)
{
    SplitUndoList.clear();
    // Entry i is pushed at index i, the current end, so nothing is dropped and Block[0] equals the
    // position.
    for (int i = 0; i < entries; ++i)
        PushSplitUndo({i}, {}, {}, {}, {}, i, 1, 0);
}

} // namespace

struct SplitUndoCase {
    const char* name;
    int entries;
    // May lie past the end: with five entries, index 3 keeps 0 to 2 and adds 99, while index 7
    // keeps all five and appends without a gap.
    int index;
    std::vector<int> expectedBlocks;  // Block[0] of each entry after the push; 99 = new
};

class SplitUndoPush : public ::testing::TestWithParam<SplitUndoCase> {};

TEST_P(SplitUndoPush, DropsForwardEntriesFromIndex)
{
    const SplitUndoCase& c = GetParam();
    fillSplitUndo(c.entries);
    // The lists carry different values so that one stored in another's field shows up in the
    // checks below.
    PushSplitUndo({99}, {5}, {2}, {1.5}, {2.5}, c.index, 1, 1);
    ASSERT_EQ(SplitUndoList.size(), c.expectedBlocks.size());
    for (std::size_t i = 0; i < c.expectedBlocks.size(); ++i)
        EXPECT_EQ(SplitUndoList[i].Block.at(0), c.expectedBlocks[i]) << i;
    const TUndoData& pushed = SplitUndoList.back();
    EXPECT_EQ(pushed.Index, c.index);
    EXPECT_EQ(pushed.SplitID, std::vector<int32_t>{5});
    EXPECT_EQ(pushed.SplitP2, std::vector<double>{2.5});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitUndoPush,
    ::testing::Values(SplitUndoCase{"IndexInsideList", 5, 3, {0, 1, 2, 99}},
                      SplitUndoCase{"IndexBeyondList", 5, 7, {0, 1, 2, 3, 4, 99}},
                      SplitUndoCase{"IndexAtEnd", 5, 5, {0, 1, 2, 3, 4, 99}},
                      SplitUndoCase{"IndexZero", 2, 0, {99}},
                      SplitUndoCase{"EmptyList", 0, 0, {99}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitIDUndoCase {
    const char* name;
    int entries;
    // The entry lands at index - 2, held within the list: index 3 on four entries leaves {0, 99},
    // index 9 on two entries appends, and index 1 acts as position 0.
    int index;
    std::vector<int> expectedFirstIDs;
};

class SplitIDUndoPush : public ::testing::TestWithParam<SplitIDUndoCase> {};

TEST_P(SplitIDUndoPush, PutsEntryAtIndexMinusTwo)
{
    const SplitIDUndoCase& c = GetParam();
    SplitIDUndoList.clear();
    // Index i + 2 is position i, so this fill only appends.
    for (int i = 0; i < c.entries; ++i)
        PushSplitIDUndo({i}, i + 2);
    PushSplitIDUndo({99}, c.index);
    ASSERT_EQ(SplitIDUndoList.size(), c.expectedFirstIDs.size());
    for (std::size_t i = 0; i < c.expectedFirstIDs.size(); ++i)
        EXPECT_EQ(SplitIDUndoList[i].SplitID.at(0), c.expectedFirstIDs[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitIDUndoPush,
    ::testing::Values(SplitIDUndoCase{"IndexTwoOnOneEntry", 1, 2, {99}},
                      SplitIDUndoCase{"IndexThreeOnOneEntry", 1, 3, {0, 99}},
                      SplitIDUndoCase{"IndexInsideList", 4, 3, {0, 99}},
                      SplitIDUndoCase{"IndexFarBeyond", 2, 9, {0, 1, 99}},
                      SplitIDUndoCase{"IndexBelowTwo", 2, 1, {99}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshGenerateInfo, ResizesRangesTogetherAndShiftsIDs)
{
    TMeshGenerateInfo info;
    EXPECT_EQ(info.SplitNum(), 0);
    EXPECT_EQ(info.BlockTotal(), 0);
    info.SetSplitNum(2);
    info.SplitID = {3, 6};
    info.Split = {2, 4};
    // Growing keeps the old values and fills the new element with zero.
    info.SetSplitNum(3);
    EXPECT_EQ(info.SplitP1.size(), 3u);
    EXPECT_EQ(info.SplitP2.size(), 3u);
    EXPECT_EQ(info.SplitID, (std::vector<int32_t>{3, 6, 0}));
    EXPECT_EQ(info.Split, (std::vector<int32_t>{2, 4, 0}));
    // A negative count is ignored.
    info.SetSplitNum(-1);
    EXPECT_EQ(info.SplitNum(), 3);
    EXPECT_TRUE(info.Block.empty());

    info.SetBlockNum(2);
    info.Block = {2, 3};
    // The total is the sum 2 + 3, not the number of blocks.
    EXPECT_EQ(info.BlockTotal(), 5);

    info.SplitID = {3, 6, 9};
    // The bound is exclusive here: 3 stays, 6 and 9 move up.
    info.ShiftSplitIDsUp(3);
    EXPECT_EQ(info.SplitID, (std::vector<int32_t>{3, 7, 10}));
    // Going down the bound is inclusive: 7 itself becomes 6.
    info.ShiftSplitIDsDown(7);
    EXPECT_EQ(info.SplitID, (std::vector<int32_t>{3, 6, 9}));
}
