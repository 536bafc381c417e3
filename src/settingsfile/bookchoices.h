// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/perbook.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace settingsfile {

// How the reader chose to read one book, beyond where they are in it.
struct BookChoice {
    // The encoding chosen for the book, by its canonical name; empty: automatic.
    QByteArray encoding;
    // Whether its wrapped lines are joined, once the reader said so; else the book decides.
    std::optional<bool> joinLines;
    // The reader's own pattern of the book's chapter lines, a regular expression; empty: the
    // chapters are found by the rules.
    QString chapterLines;

    bool operator==(const BookChoice& other) const
    {
        return encoding == other.encoding && joinLines == other.joinLines
            && chapterLines == other.chapterLines;
    }
};

// The reader's choices for every book they made one for, by the book's absolute path, newest
// first; the newest 1,000 books are kept. Each carries when it was made, so that the choices of
// two windows merge book by book, the newer winning, a choice taken back (automatic again)
// included.
class BookChoices {
public:
    static constexpr int mostBooks = 1000;

    BookChoice choiceFor(const QString& book) const;
    // Makes the book the newest, with that choice, made at `when` (milliseconds since the epoch).
    void choose(const QString& book, const BookChoice& choice, qint64 when);
    // Takes in the choices another window saved: of each book the newer.
    void mergeWith(const BookChoices& other);

    // The choices as their file holds them (a JSON array, newest first, one book a line), and
    // back. Bytes that are no such array, wholly or in part, give every book that can be read of
    // them, and clear `whole`.
    QByteArray toBytes() const;
    static BookChoices fromBytes(const QByteArray& bytes, bool* whole = nullptr);

private:
    PerBook<BookChoice, mostBooks> choices;
};

} // namespace settingsfile
