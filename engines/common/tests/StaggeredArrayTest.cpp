#include "StaggeredArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using veks::engines::kCacheLine;
using veks::engines::kPage;
using veks::engines::StaggeredVector;

namespace {

std::size_t PageOffset(const StaggeredVector& a)
{
    return reinterpret_cast<std::uintptr_t>(a.data()) % kPage;
}

// The 40 arrays of a kernel, each as large as a grid of 800 x 160 nodes, start on 40 different
// cache lines of their pages; copies and regrown arrays keep their values.
TEST(StaggeredArray, ArraysOfOneGridStartOnDifferentCacheLines)
{
    std::vector<StaggeredVector> arrays;
    for (int k = 0; k < 40; ++k)
        arrays.emplace_back(801 * 161, static_cast<double>(k));
    std::set<std::size_t> offsets;
    for (const StaggeredVector& a : arrays) {
        EXPECT_EQ(PageOffset(a) % kCacheLine, 0u);
        offsets.insert(PageOffset(a));
    }
    EXPECT_EQ(offsets.size(), arrays.size());

    StaggeredVector copy = arrays[7];
    copy.resize(2 * copy.size(), -1.0);
    EXPECT_EQ(copy[801 * 161 - 1], 7.0);
    EXPECT_EQ(copy.back(), -1.0);
    EXPECT_EQ(PageOffset(copy) % kCacheLine, 0u);
}

}  // namespace
