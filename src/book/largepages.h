// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace book {

constexpr std::size_t largePage = std::size_t(1) << 21;

// Asks the system to back the memory with pages of 2 MiB where it can, before it is first
// written. A large book's text and indexes are written once, tens of megabytes in a row: in
// pages of 4 KiB, taking each page costs about as much as writing it.
inline void adviseLargePages(const void* data, std::size_t bytes)
{
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + largePage - 1) & ~(largePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(largePage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// An allocator for a book's large arrays (where its paragraphs start, how many lines each takes):
// an array of a megabyte or more lies in whole pages of 2 MiB of its own, advised as above, so
// that none of it falls in pages of 4 KiB at its ends, and it goes back to the system whole when
// it is freed. Smaller arrays come from the heap as usual.
template <typename T> class LargePageAllocator {
public:
    using value_type = T;

    LargePageAllocator() noexcept = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) noexcept { }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / 2 / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < largeArray)
            return static_cast<T*>(::operator new(bytes));
        // Mapped a large page beyond the need, and trimmed to the large pages within.
        const std::size_t size = wholePages(bytes);
        void* mapped = ::mmap(
            nullptr, size + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const auto aligned = (start + largePage - 1) & ~(largePage - 1);
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        if (const std::size_t after = start + largePage - aligned; after > 0)
            ::munmap(reinterpret_cast<void*>(aligned + size), after);
        ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* data, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < largeArray)
            ::operator delete(data);
        else
            ::munmap(data, wholePages(bytes));
    }

    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }
    friend bool operator!=(const LargePageAllocator&, const LargePageAllocator&) { return false; }

private:
    static constexpr std::size_t largeArray = std::size_t(1) << 20;
    static std::size_t wholePages(std::size_t bytes)
    {
        return (bytes + largePage - 1) & ~(largePage - 1);
    }
};

} // namespace book
