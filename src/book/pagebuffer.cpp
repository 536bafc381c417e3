// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/pagebuffer.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace book {

PageBuffer::PageBuffer(qint64 size)
{
    // A size of zero or less maps nothing, as mmap refuses a length of zero; data() stays null.
    if (size <= 0)
        return;
    void* mapped
        = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    bytes = static_cast<unsigned char*>(mapped);
    length = size;
}

PageBuffer::~PageBuffer() { clear(); }

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr))
    , length(std::exchange(other.length, 0))
{
}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept
{
    // Moving onto itself would otherwise unmap the very pages it is to keep.
    if (this != &other) {
        clear();
        bytes = std::exchange(other.bytes, nullptr);
        length = std::exchange(other.length, 0);
    }
    return *this;
}

void PageBuffer::release(qint64 from, qint64 to)
{
    static const qint64 page = ::sysconf(_SC_PAGESIZE);
    // Rounds inward, so a page shared with bytes outside the range is kept: with pages of 4096,
    // 100 to 10000 gives back 4096 to 8192.
    const qint64 first = (from + page - 1) / page * page;
    const qint64 last = std::min(to, length) / page * page;
    // The addresses stay mapped until clear(), but the pages given back read as zeros.
    if (bytes && last > first)
        ::madvise(bytes + first, size_t(last - first), MADV_DONTNEED);
}

void PageBuffer::clear()
{
    if (bytes)
        ::munmap(bytes, size_t(length));
    // Lets the destructor follow a clear() without unmapping twice.
    bytes = nullptr;
    length = 0;
}

} // namespace book
