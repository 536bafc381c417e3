// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace book {

// One edit of a book's shown text: `removed` units from start gave way to `added` units, and the
// text gained linesAdded lines with them (lost, when negative). What was found in the text before
// the edit (chapters, results, places left) moves with it.
struct TextEdit {
    qsizetype start = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
    qsizetype linesAdded = 0;

    // Where a position of the text before the edit is after it: before the edit, where it was;
    // behind what was removed, moved by the edit's size; inside it, at the edit's start. A
    // position where text is inserted stays before it.
    qsizetype moved(qsizetype position) const
    {
        if (position <= start)
            return position;
        if (position >= start + removed)
            return position + added - removed;
        return start;
    }
    // The line of a position, as a line counted before the edit is counted after it.
    qsizetype movedLine(qsizetype line, qsizetype position) const
    {
        return position >= start + removed && position > start ? line + linesAdded : line;
    }
};

} // namespace book
