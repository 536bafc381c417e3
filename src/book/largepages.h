// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace book {

// Asks the system to back the memory with pages of 2 MiB where it can, before it is first
// written. A large book's text and indexes are written once, tens of megabytes in a row: in
// pages of 4 KiB, taking each page costs about as much as writing it.
inline void adviseLargePages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t largePage = std::uintptr_t(1) << 21;
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + largePage - 1) & ~(largePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(largePage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace book
