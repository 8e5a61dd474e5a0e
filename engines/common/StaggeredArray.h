#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

// Storage of the engines' grid arrays. Large blocks come from the system page-aligned, so that
// the many arrays a kernel reads at one index would all fall into the same cache sets and evict
// each other; this allocator starts each new block one cache line further into its page, cycling
// through the page. Where an array lies never changes a result.

namespace veks::engines {

inline constexpr std::size_t kCacheLine = 64;
inline constexpr std::size_t kPage = 4096;

// Byte offset into its page of the next block: 1..63 cache lines, one more each call.
inline std::size_t NextStagger()
{
    static std::atomic<std::size_t> next{0};
    const std::size_t k = next.fetch_add(1, std::memory_order_relaxed);
    return kCacheLine * (1 + k % (kPage / kCacheLine - 1));
}

template <typename T>
struct StaggeredAllocator {
    using value_type = T;

    StaggeredAllocator() = default;
    template <typename U>
    StaggeredAllocator(const StaggeredAllocator<U>&) noexcept {}

    // The block is page-aligned; the array starts at its stagger, which the cache line before
    // the array records for deallocate.
    T* allocate(std::size_t n)
    {
        const std::size_t stagger = NextStagger();
        auto* base = static_cast<char*>(
            ::operator new(stagger + n * sizeof(T), std::align_val_t{kPage}));
        *reinterpret_cast<std::size_t*>(base + stagger - sizeof(std::size_t)) = stagger;
        return reinterpret_cast<T*>(base + stagger);
    }

    void deallocate(T* p, std::size_t) noexcept
    {
        char* start = reinterpret_cast<char*>(p);
        const std::size_t stagger = *reinterpret_cast<std::size_t*>(start - sizeof(std::size_t));
        ::operator delete(start - stagger, std::align_val_t{kPage});
    }

    template <typename U>
    bool operator==(const StaggeredAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A grid array of doubles in staggered storage.
using StaggeredVector = std::vector<double, StaggeredAllocator<double>>;

}  // namespace veks::engines
