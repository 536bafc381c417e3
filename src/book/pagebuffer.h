// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace book {

// Memory for a book's bytes, taken from the system in pages and given back in pages as soon as
// their bytes have been decoded, so that a large book's bytes and its text add up to hardly
// more than either while it is decoded. (Memory from the heap would stay with the process.)
class PageBuffer {
public:
    PageBuffer() = default;
    explicit PageBuffer(qint64 size);
    ~PageBuffer();
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    unsigned char* data() const { return bytes; }
    qint64 size() const { return length; }
    // Gives back the whole pages between the offsets; their bytes are no longer needed.
    void release(qint64 from, qint64 to);
    // Gives back everything.
    void clear();

private:
    unsigned char* bytes = nullptr;
    qint64 length = 0;
};

} // namespace book
