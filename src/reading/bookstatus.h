// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/readingprogress.h"

#include <QString>
#include <optional>

namespace reading {

// What the status line says, as the open book and the view stand.
struct BookStatus {
    // How far the reading of a large book is; while it goes on, it says nothing of the book shown.
    QString reading;
    // Where the view's top is in the book shown; none when no book is shown.
    std::optional<book::ReadingProgress> progress;
    QString chapter;
    bool joinedLines = false;
    bool edited = false;
    bool readOnly = false;
    // The encoding the book shown is read in, where it is not UTF-8.
    QString encoding;
    // How far a search of a large book is.
    QString searching;
    // What the last command did.
    QString message;
    // No book is shown nor on its way: the first, empty window says how to begin.
    bool empty = false;
};

// The status line's text: its parts in a fixed order, three spaces apart.
QString statusText(const BookStatus& status);

} // namespace reading
