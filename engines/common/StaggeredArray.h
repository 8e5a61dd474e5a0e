#pragma once

#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Storage of the engines' grid arrays. Large blocks come from the system page-aligned, so that
// the many arrays a kernel reads at one index would all fall into the same cache sets and evict
// each other; this allocator starts each new block one cache line further into its page, cycling
// through the page. Blocks of a huge page or more are mapped on a huge-page boundary and marked
// for huge pages, so that a step streaming many of them misses the address cache less often;
// where the system refuses, they come from the heap as the small ones do. Where an array lies
// never changes a result.

namespace veks::engines {

inline constexpr std::size_t kCacheLine = 64;
inline constexpr std::size_t kPage = 4096;
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A mapping of at least bytes that starts on a huge-page boundary, marked for huge pages, and
// its length in whole pages; nullptr where the system gives none. Its tail past the last whole
// huge page stays in small pages.
inline void* MapHugeAligned(std::size_t bytes, std::size_t& length)
{
    length = (bytes + kPage - 1) / kPage * kPage;
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        ::munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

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

    // The block is page-aligned; the array starts at its stagger. The cache line before the
    // array records for deallocate the stagger and the length of the block's mapping (0 for a
    // block from the heap).
    T* allocate(std::size_t n)
    {
        if (n > (SIZE_MAX - kHugePage) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t stagger = NextStagger();
        const std::size_t bytes = stagger + n * sizeof(T);
        std::size_t length = 0;
        void* block = bytes >= kHugePage ? MapHugeAligned(bytes, length) : nullptr;
        if (block == nullptr) {
            length = 0;
            block = ::operator new(bytes, std::align_val_t{kPage});
        }
        char* start = static_cast<char*>(block) + stagger;
        reinterpret_cast<std::size_t*>(start)[-1] = stagger;
        reinterpret_cast<std::size_t*>(start)[-2] = length;
        return reinterpret_cast<T*>(start);
    }

    void deallocate(T* p, std::size_t) noexcept
    {
        char* start = reinterpret_cast<char*>(p);
        const std::size_t stagger = reinterpret_cast<std::size_t*>(start)[-1];
        const std::size_t length = reinterpret_cast<std::size_t*>(start)[-2];
        if (length != 0)
            ::munmap(start - stagger, length);
        else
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
