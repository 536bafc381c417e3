// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/showntext.h"

#include "book/textsearch.h"

#include <algorithm>

namespace bookview {

// Searches the text as the reader sees it, where a joined line break reads as a space. Only a
// search holding a space can differ from one in the stored text, so the others go straight to it.
// For the rest, the longest run without a space is sought in the stored text, and each place found
// is checked against the shown text around it.
bool ShownText::isShownAt(QStringView searched, qsizetype start) const
{
    return start >= 0 && start + searched.size() <= text->size()
        && mid(start, searched.size()) == searched;
}

qsizetype ShownText::indexOf(QStringView searched, qsizetype from) const
{
    if (!showsJoins() || !searched.contains(QLatin1Char(' ')))
        return text->indexOf(searched, from);
    const auto [offset, length] = book::longestRunWithoutSpace(searched);
    if (length == 0)
        return text->indexOf(searched, from); // spaces alone: never a joined break's place
    if (from + offset > text->size() - length)
        return -1;
    const QStringView anchor = searched.mid(offset, length);
    // Going on from at + 1 rather than behind the anchor keeps overlapping places from being
    // missed.
    for (qsizetype at = text->indexOf(anchor, std::max<qsizetype>(0, from) + offset); at >= 0;
         at = text->indexOf(anchor, at + 1)) {
        if (isShownAt(searched, at - offset))
            return at - offset;
    }
    return -1;
}

qsizetype ShownText::lastIndexOf(QStringView searched, qsizetype from) const
{
    if (!showsJoins() || !searched.contains(QLatin1Char(' ')))
        return text->lastIndexOf(searched, from);
    const auto [offset, length] = book::longestRunWithoutSpace(searched);
    if (length == 0)
        return text->lastIndexOf(searched, from);
    // The anchor may lie offset units behind the match: with an offset of 2 and from at 10 it is
    // sought from 12 backwards.
    const qsizetype last = std::min(from + offset, text->size() - length);
    if (last < 0)
        return -1;
    const QStringView anchor = searched.mid(offset, length);
    // Ends at 0 instead of passing -1 on as a position.
    for (qsizetype at = text->lastIndexOf(anchor, last); at >= 0;
         at = at > 0 ? text->lastIndexOf(anchor, at - 1) : -1) {
        if (at - offset <= from && isShownAt(searched, at - offset))
            return at - offset;
    }
    return -1;
}

} // namespace bookview
