// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/perbook.h"
#include "settingsfile/readingplace.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace settingsfile {

// A place the reader marked in a book, with the words at it, so that it can be found again by
// them once the book has been edited and the place no longer holds them.
struct Bookmark {
    ReadingPlace place;
    QString words;
    // When it was made, milliseconds since the epoch.
    qint64 time = 0;

    bool operator==(const Bookmark& other) const
    {
        return place == other.place && words == other.words && time == other.time;
    }
};

// The bookmarks of every book the reader marked, by the book's absolute path, newest book first;
// the newest 1,000 books are kept. A book's bookmarks are one value, newest first: two windows
// merge book by book, the newer list winning, a list emptied included.
class Bookmarks {
public:
    static constexpr int mostBooks = 1000;
    // How many characters of the text at its place a bookmark keeps.
    static constexpr int wordsKept = 40;

    std::vector<Bookmark> of(const QString& book) const;
    // Makes the book the newest, with those bookmarks, changed at `when`.
    void set(const QString& book, std::vector<Bookmark> marks, qint64 when);
    void mergeWith(const Bookmarks& other);

    // The bookmarks as their file holds them (a JSON array, one book a line), and back. Bytes
    // that are not such an array to their end count as no bookmarks at all, and clear `whole`.
    QByteArray toBytes() const;
    static Bookmarks fromBytes(const QByteArray& bytes, bool* whole = nullptr);

private:
    PerBook<std::vector<Bookmark>, mostBooks> books;
};

} // namespace settingsfile
