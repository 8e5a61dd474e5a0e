#include "StaggeredArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using veks::engines::kCacheLine;
using veks::engines::kPage;
using veks::engines::StaggeredVector;

namespace {

std::size_t PageOffset(const StaggeredVector& a)
{
    return reinterpret_cast<std::uintptr_t>(a.data()) % kPage;
}

// Lines of /proc/self/maps: the mappings of the process.
int Mappings()
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        ++count;
    return count;
}

// The 40 arrays of a kernel, each as large as a grid of 800 x 160 nodes (from the heap) or of
// 2000 x 400 nodes (mapped on huge pages), start on 40 different cache lines of their pages;
// copies and regrown arrays keep their values, and every block goes back to the system.
TEST(StaggeredArray, ArraysOfOneGridStartOnDifferentCacheLines)
{
    for (const std::size_t size : {std::size_t{801} * 161, std::size_t{2001} * 401}) {
        const int mappingsBefore = Mappings();
        {
            std::vector<StaggeredVector> arrays;
            for (int k = 0; k < 40; ++k)
                arrays.emplace_back(size, static_cast<double>(k));
            std::set<std::size_t> offsets;
            for (const StaggeredVector& a : arrays) {
                EXPECT_EQ(PageOffset(a) % kCacheLine, 0u) << size;
                offsets.insert(PageOffset(a));
            }
            EXPECT_EQ(offsets.size(), arrays.size()) << size;

            StaggeredVector copy = arrays[7];
            copy.resize(2 * copy.size(), -1.0);
            EXPECT_EQ(copy[size - 1], 7.0) << size;
            EXPECT_EQ(copy.back(), -1.0) << size;
            EXPECT_EQ(PageOffset(copy) % kCacheLine, 0u) << size;
            EXPECT_EQ(arrays[39][size - 1], 39.0) << size;
        }
        EXPECT_LE(Mappings(), mappingsBefore + 2) << size;
    }
}

}  // namespace
