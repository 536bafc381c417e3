// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/bookstatus.h"

#include <QCoreApplication>
#include <QStringList>

namespace reading {

// Gathers the parts that have something to say, in display order, and joins them, so an absent
// part leaves no gap. A book being read displaces the place and chapter, while the flags and
// messages after them still show.
QString statusText(const BookStatus& status)
{
    QStringList parts;
    if (!status.reading.isEmpty()) {
        parts.append(status.reading);
    } else if (status.progress) {
        parts.append(book::progressText(*status.progress));
        // A chapter counts only beside a progress; without one it is left out even when set.
        if (!status.chapter.isEmpty())
            parts.append(status.chapter);
    }
    if (status.joinedLines)
        parts.append(QCoreApplication::translate("BookStatus", "joined lines"));
    // Typing changes the book shown, never its file: the reader is told so until it is undone.
    if (status.edited)
        parts.append(QCoreApplication::translate("BookStatus", "edited (the file is not changed)"));
    if (status.readOnly)
        parts.append(QCoreApplication::translate("BookStatus", "read only"));
    if (!status.encoding.isEmpty())
        parts.append(status.encoding);
    if (!status.searching.isEmpty())
        parts.append(status.searching);
    if (!status.message.isEmpty())
        parts.append(status.message);
    // Any other part, even "read only" alone, keeps this hint away.
    if (parts.isEmpty() && status.empty)
        parts.append(QCoreApplication::translate(
            "BookStatus", "Choose a folder of books with Folder, or drop a book here"));
    return parts.join(QStringLiteral("   "));
}

} // namespace reading
