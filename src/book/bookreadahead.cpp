// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreadahead.h"

#include <chrono>

namespace book {

BookReadAhead::BookReadAhead(const QString& book, const BookIndexes* indexes)
    : path(book)
    , indexes(indexes)
{
    if (path.isEmpty())
        return;
    // The future is the last member, so it is destroyed first, and its destructor blocks until
    // this thread ends, while the path and counters it uses still exist.
    reading = std::async(std::launch::async, [this] {
        return readBook(
            path,
            [this](qint64 read, qint64 size) {
                bytesRead.store(read);
                fileSize.store(size);
            },
            defaultPieceSize, this->indexes);
    });
}

BookText BookReadAhead::read(const QString& book, const ReadProgress& progress)
{
    // No future is valid for an empty path, nor after get() has handed the book over, so a second
    // request reads the file again.
    if (book != path || !reading.valid())
        return readBook(book, progress, defaultPieceSize, indexes);
    using namespace std::chrono_literals;
    while (reading.wait_for(20ms) != std::future_status::ready) {
        // Called on the waiting thread, not the reading one; both numbers are 0 until the first
        // piece is reported.
        if (progress)
            progress(bytesRead.load(), fileSize.load());
    }
    // Rethrows here whatever readBook threw on its thread.
    return reading.get();
}

} // namespace book
