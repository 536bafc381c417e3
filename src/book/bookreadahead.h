// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreading.h"

#include <QString>
#include <atomic>
#include <future>

namespace book {

// A book read on a thread of its own from the moment the program starts, while its window is
// made: the book that the settings file names is then on screen as soon as the window is, after
// no more than what is left of its reading.
class BookReadAhead {
public:
    // Starts reading the book at path, with its index when indexes has one; an empty path reads
    // nothing.
    explicit BookReadAhead(const QString& path, const BookIndexes* indexes = nullptr);
    // Waits for the reading: the thread must not outlive what it reads into.
    ~BookReadAhead() = default;
    BookReadAhead(const BookReadAhead&) = delete;
    BookReadAhead& operator=(const BookReadAhead&) = delete;

    // The book at path: the one read ahead, once, when it is that book, waiting for the rest of
    // its reading while progress is told how far it is; else the book read now. Throws as
    // readBook does.
    BookText read(const QString& path, const ReadProgress& progress);

private:
    QString path;
    const BookIndexes* indexes;
    std::atomic<qint64> bytesRead { 0 };
    std::atomic<qint64> fileSize { 0 };
    std::future<BookText> reading;
};

} // namespace book
