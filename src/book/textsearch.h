// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <algorithm>
#include <optional>
#include <utility>

// Searching a text: a QStringView, or any text with the same size(), indexOf(QStringView,
// qsizetype) and lastIndexOf(QStringView, qsizetype), such as a book held one byte a character.
namespace book {

// A stretch of a text, in the text's own UTF-16 units.
struct Occurrence {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The longest run of a search text without a space, as (offset, length): where a book's line
// breaks are shown as spaces, it is what is looked for in the book's own units, each place found
// then compared whole as shown.
inline std::pair<qsizetype, qsizetype> longestRunWithoutSpace(QStringView searched)
{
    qsizetype best = 0;
    qsizetype bestLength = 0;
    qsizetype from = 0;
    for (qsizetype at = 0; at <= searched.size(); ++at) {
        if (at == searched.size() || searched[at] == u' ') {
            if (at - from > bestLength) {
                best = from;
                bestLength = at - from;
            }
            from = at + 1;
        }
    }
    return { best, bestLength };
}

// The first occurrence of searchText in text, looked for from the text's first character on:
// exact and case-sensitive, code unit for code unit, with no trimming and no normalisation.
// An empty search text occurs nowhere. One search: on a whole book nothing may cost more.
template <typename Text>
std::optional<Occurrence> firstOccurrence(const Text& text, QStringView searchText)
{
    if (searchText.isEmpty())
        return std::nullopt;
    const qsizetype start = text.indexOf(searchText, 0);
    if (start < 0)
        return std::nullopt;
    return Occurrence { start, searchText.size() };
}

// An occurrence found on from a place in the text, and whether the search passed an end of the
// text and went on from the other end to find it.
struct FoundOccurrence {
    Occurrence occurrence;
    bool wrapped = false;
};

// The first occurrence that starts at or after from, else the first of the text. One search
// from the place, as fast as firstOccurrence.
template <typename Text>
std::optional<FoundOccurrence> nextOccurrence(
    const Text& text, QStringView searchText, qsizetype from)
{
    if (searchText.isEmpty())
        return std::nullopt;
    qsizetype start = text.indexOf(searchText, std::clamp<qsizetype>(from, 0, text.size()));
    const bool wrapped = start < 0;
    if (wrapped)
        start = text.indexOf(searchText, 0);
    if (start < 0)
        return std::nullopt;
    return FoundOccurrence { { start, searchText.size() }, wrapped };
}

// The last occurrence that starts before `before`, else the last of the text.
template <typename Text>
std::optional<FoundOccurrence> previousOccurrence(
    const Text& text, QStringView searchText, qsizetype before)
{
    if (searchText.isEmpty() || searchText.size() > text.size())
        return std::nullopt;
    qsizetype start = -1;
    if (before > 0)
        start = text.lastIndexOf(searchText, std::min(before, text.size()) - 1);
    const bool wrapped = start < 0;
    if (wrapped)
        start = text.lastIndexOf(searchText, text.size() - searchText.size());
    if (start < 0)
        return std::nullopt;
    return FoundOccurrence { { start, searchText.size() }, wrapped };
}

} // namespace book
