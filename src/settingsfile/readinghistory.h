// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/perbook.h"
#include "settingsfile/readingplace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace settingsfile {

// The last reading place in every book the reader has shown, by the book's absolute path,
// newest first; the newest 1,000 books are kept. Each place carries when it was left, so that
// the histories of two windows merge book by book, the newer place winning.
class ReadingHistory {
public:
    static constexpr int mostBooks = 1000;

    std::optional<ReadingPlace> placeIn(const QString& book) const;
    std::optional<PlaceOnPage> pageIn(const QString& book) const;
    // Makes the book the newest, at that place, left at `when` (milliseconds since the epoch),
    // with the page it was read on where it is known.
    void remember(const QString& book, ReadingPlace place, qint64 when, int top = -1);
    // Takes in the history another window saved: of each book the newer place.
    void mergeWith(const ReadingHistory& other);

    qsizetype size() const { return qsizetype(places.newestFirst().size()); }
    // The books last read, newest first, at most count of those that `wanted` keeps (a book
    // whose file is gone is no book to open again).
    QStringList recentBooks(
        qsizetype count, const std::function<bool(const QString&)>& wanted) const;

    // The history as its file holds it (a JSON array, newest first, one book a line), and back.
    // Bytes that are no such history, wholly or in part, give every book that can be read of
    // them, and clear `whole`: a damaged file costs the reader nothing but the places it lost.
    // Books of a file without times count as the oldest.
    QByteArray toBytes() const;
    static ReadingHistory fromBytes(const QByteArray& bytes, bool* whole = nullptr);

private:
    PerBook<PlaceOnPage, mostBooks> places;
};

} // namespace settingsfile
