// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/readingplace.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace settings {

// The last reading place in every book the reader has shown, by the book's absolute path,
// newest first; the newest 1,000 books are kept.
class ReadingHistory {
public:
    static constexpr int mostBooks = 1000;

    std::optional<ReadingPlace> placeIn(const QString& book) const;
    // Makes the book the newest, at that place.
    void remember(const QString& book, ReadingPlace place);

    qsizetype size() const { return qsizetype(entries.size()); }

    // The history as its file holds it (JSON, newest first), and back. Bytes that are no such
    // history, wholly or in part, give what of them can be read: a damaged file costs the reader
    // nothing but the places it lost.
    QByteArray toBytes() const;
    static ReadingHistory fromBytes(const QByteArray& bytes);

private:
    struct Entry {
        QString book;
        ReadingPlace place;
    };
    std::vector<Entry> entries;
};

} // namespace settings
