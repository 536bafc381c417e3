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
struct ResultSpan {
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

// A text that shows some of its line breaks as spaces (a book's lines joined) is searched in its
// own units, where a break cannot match a space: a search text with a space is found by its
// longest run without one, each place found then compared whole as shown by shownAt(start). The
// text is searched within stretches, as book::LoadedText is. The first occurrence that starts at
// or after from and ends by end; -1 for none.
template <typename Text, typename ShownAt>
qsizetype indexOfShown(
    const Text& text, QStringView searched, qsizetype from, qsizetype end, const ShownAt& shownAt)
{
    const auto [offset, length] = longestRunWithoutSpace(searched);
    // Without a space, or of spaces alone: never where a break is shown as a space.
    if (length == 0 || length == searched.size())
        return text.indexOf(searched, from, end);
    const QStringView anchor = searched.mid(offset, length);
    const qsizetype anchorsEnd = std::min(end, text.size()) - (searched.size() - offset - length);
    for (qsizetype at = text.indexOf(anchor, std::max<qsizetype>(0, from) + offset, anchorsEnd);
         at >= 0; at = text.indexOf(anchor, at + 1, anchorsEnd)) {
        if (shownAt(at - offset))
            return at - offset;
    }
    return -1;
}

// The last occurrence that starts at or before from, and at first or after it; -1 for none.
template <typename Text, typename ShownAt>
qsizetype lastIndexOfShown(
    const Text& text, QStringView searched, qsizetype from, qsizetype first, const ShownAt& shownAt)
{
    const auto [offset, length] = longestRunWithoutSpace(searched);
    if (length == 0 || length == searched.size())
        return text.lastIndexOf(searched, from, first);
    const qsizetype last = std::min(from + offset, text.size() - length);
    const qsizetype anchorsFirst = std::max<qsizetype>(0, first) + offset;
    if (last < anchorsFirst)
        return -1;
    const QStringView anchor = searched.mid(offset, length);
    for (qsizetype at = text.lastIndexOf(anchor, last, anchorsFirst); at >= 0;
         at = at > anchorsFirst ? text.lastIndexOf(anchor, at - 1, anchorsFirst) : -1) {
        if (shownAt(at - offset))
            return at - offset;
    }
    return -1;
}

// The first occurrence of searchText in text, looked for from the text's first character on:
// exact and case-sensitive, code unit for code unit, with no trimming and no normalisation.
// An empty search text occurs nowhere. One search: on a whole book nothing may cost more.
template <typename Text>
std::optional<ResultSpan> firstResult(const Text& text, QStringView searchText)
{
    if (searchText.isEmpty())
        return std::nullopt;
    const qsizetype start = text.indexOf(searchText, 0);
    if (start < 0)
        return std::nullopt;
    return ResultSpan { start, searchText.size() };
}

// An occurrence found on from a place in the text, and whether the search passed an end of the
// text and went on from the other end to find it.
struct FoundResult {
    ResultSpan occurrence;
    bool wrapped = false;
};

// The first occurrence that starts at or after from, else the first of the text. One search
// from the place, as fast as firstResult.
template <typename Text>
std::optional<FoundResult> nextResult(const Text& text, QStringView searchText, qsizetype from)
{
    if (searchText.isEmpty())
        return std::nullopt;
    qsizetype start = text.indexOf(searchText, std::clamp<qsizetype>(from, 0, text.size()));
    const bool wrapped = start < 0;
    if (wrapped)
        start = text.indexOf(searchText, 0);
    if (start < 0)
        return std::nullopt;
    return FoundResult { { start, searchText.size() }, wrapped };
}

// The last occurrence that starts before `before`, else the last of the text.
template <typename Text>
std::optional<FoundResult> previousResult(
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
    return FoundResult { { start, searchText.size() }, wrapped };
}

// A search aside goes through a text a part at a time, so that it may say how far it is and be
// stopped between parts, at no cost beside one search of the whole: a part is decoded by both
// processors at once, as a whole search's window is, in stretches enough for neither to wait
// long for the other. After each part, going(done, total) is told how many of the text's units
// it has gone through, and returns false to stop the search, which then finds nothing. The text
// is searched within stretches, as book::LoadedText is, and each search finds what the
// functions above find.
constexpr qsizetype searchPart = qsizetype(1) << 22;

template <typename Text, typename Going> class PartSearch {
public:
    PartSearch(const Text& text, QStringView searched, Going& going, qsizetype part)
        : text(text)
        , searched(searched)
        , going(going)
        , part(std::max<qsizetype>(part, 1))
    {
    }

    // The first occurrence that starts from `from` to before `to`, whole anywhere in the text.
    qsizetype firstStartingIn(qsizetype from, qsizetype to)
    {
        for (qsizetype start = from; start < to && !stopped; start += part) {
            const qsizetype stop = std::min(to, start + part);
            const qsizetype found
                = text.indexOf(searched, start, std::min(text.size(), stop + searched.size() - 1));
            if (found >= 0)
                return found;
            goneThrough(stop - start);
        }
        return -1;
    }

    // The last occurrence that starts from first to last.
    qsizetype lastStartingIn(qsizetype first, qsizetype last)
    {
        for (qsizetype end = last; end >= first && !stopped; end -= part) {
            const qsizetype start = std::max(first, end - part + 1);
            const qsizetype found = text.lastIndexOf(searched, end, start);
            if (found >= 0)
                return found;
            goneThrough(end - start + 1);
        }
        return -1;
    }

private:
    void goneThrough(qsizetype units)
    {
        done += units;
        stopped = !going(std::min(done, text.size()), text.size());
    }

    const Text& text;
    QStringView searched;
    Going& going;
    qsizetype part;
    qsizetype done = 0;
    bool stopped = false;
};

// As firstResult, a part at a time.
template <typename Text, typename Going>
std::optional<ResultSpan> firstResultInParts(
    const Text& text, QStringView searchText, Going&& going, qsizetype part = searchPart)
{
    if (searchText.isEmpty())
        return std::nullopt;
    PartSearch<Text, Going> search(text, searchText, going, part);
    const qsizetype start = search.firstStartingIn(0, text.size());
    if (start < 0)
        return std::nullopt;
    return ResultSpan { start, searchText.size() };
}

// As nextResult, a part at a time: from the place to the end, then from the start to the
// place, so that a text without the search text is gone through once.
template <typename Text, typename Going>
std::optional<FoundResult> nextResultInParts(const Text& text, QStringView searchText,
    qsizetype from, Going&& going, qsizetype part = searchPart)
{
    if (searchText.isEmpty())
        return std::nullopt;
    from = std::clamp<qsizetype>(from, 0, text.size());
    PartSearch<Text, Going> search(text, searchText, going, part);
    qsizetype start = search.firstStartingIn(from, text.size());
    const bool wrapped = start < 0;
    if (wrapped)
        start = search.firstStartingIn(0, from);
    if (start < 0)
        return std::nullopt;
    return FoundResult { { start, searchText.size() }, wrapped };
}

// As previousResult, a part at a time: from the place back to the start, then from the end
// back to the place.
template <typename Text, typename Going>
std::optional<FoundResult> previousResultInParts(const Text& text, QStringView searchText,
    qsizetype before, Going&& going, qsizetype part = searchPart)
{
    if (searchText.isEmpty() || searchText.size() > text.size())
        return std::nullopt;
    const qsizetype lastStart = text.size() - searchText.size();
    PartSearch<Text, Going> search(text, searchText, going, part);
    qsizetype start = -1;
    if (before > 0)
        start = search.lastStartingIn(0, std::min(before - 1, lastStart));
    const bool wrapped = start < 0;
    if (wrapped)
        start = search.lastStartingIn(std::max<qsizetype>(before, 0), lastStart);
    if (start < 0)
        return std::nullopt;
    return FoundResult { { start, searchText.size() }, wrapped };
}

} // namespace book
