// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/textsearch.h"

#include <algorithm>

namespace book {

// Finds a search text in a view from its start, onwards from a place or backwards from it, the
// last two going round to the other end when nothing is found. An empty search text gives no
// result.
std::optional<Occurrence> firstOccurrence(QStringView text, QStringView searchText)
{
    if (searchText.isEmpty())
        return std::nullopt;
    // One pass of Qt's own search: on a whole book nothing may cost more than that scan.
    const qsizetype start = text.indexOf(searchText, 0, Qt::CaseSensitive);
    if (start < 0)
        return std::nullopt;
    return Occurrence { start, searchText.size() };
}

std::optional<FoundOccurrence> nextOccurrence(
    QStringView text, QStringView searchText, qsizetype from)
{
    if (searchText.isEmpty())
        return std::nullopt;
    // Clamped, because Qt counts a negative from back from the end.
    qsizetype start = text.indexOf(searchText, std::clamp<qsizetype>(from, 0, text.size()));
    const bool wrapped = start < 0;
    // "ab" in "abcab" from 4 is not found, so the whole text is searched and gives 0, wrapped.
    if (wrapped)
        start = text.indexOf(searchText);
    if (start < 0)
        return std::nullopt;
    return FoundOccurrence { { start, searchText.size() }, wrapped };
}

std::optional<FoundOccurrence> previousOccurrence(
    QStringView text, QStringView searchText, qsizetype before)
{
    if (searchText.isEmpty() || searchText.size() > text.size())
        return std::nullopt;
    qsizetype start = -1;
    // At 0 this is skipped: the - 1 would make -1, which Qt takes as the last character.
    if (before > 0)
        start = text.lastIndexOf(searchText, std::min(before, text.size()) - 1);
    const bool wrapped = start < 0;
    if (wrapped)
        start = text.lastIndexOf(searchText);
    if (start < 0)
        return std::nullopt;
    return FoundOccurrence { { start, searchText.size() }, wrapped };
}

} // namespace book
