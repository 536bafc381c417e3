// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/forwardreading.h"
#include "book/linebreaks.h"
#include "book/wrappedlines.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

// Every occurrence of a text in a book at once, as a list of results shows them: a QString, or
// any text with the same size() and mid(), such as a book's LoadedText.
namespace book {

class LoadedText;

// One place where the searched text occurs.
struct Result {
    qsizetype start = 0;
    // Its line (paragraph), counted from 1, as the status line counts them.
    qsizetype line = 0;
    // The words about it on its line, to tell one result from another.
    QString words;
};

// How many results a search holds at most: a text with a million occurrences lists no more, so
// that the list stays within memory.
constexpr qsizetype mostResults = 100000;

// A text may be shown with some of its line breaks joined, as spaces (see showJoins): those just
// before these paragraph starts (increasing). A search text with a space then finds the shown
// text, a space matching a joined break, as Find does; one of spaces alone finds spaces alone.
using JoinedStarts = ParagraphStarts;
// Whether the search text finds anything different where breaks are joined.
bool meetsJoins(QStringView searched, const JoinedStarts* joined);

// How many units a search reads at a time: small beside what a book held in part may hold.
constexpr qsizetype searchChunk = qsizetype(1) << 20;

// The line, counted from 1, that holds a position.
inline qsizetype lineAt(const ParagraphStarts& starts, qsizetype position)
{
    return qsizetype(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin());
}

// The words about an occurrence at start in the nearby text, kept to its line; a word cut by an
// edge of the nearby text that is not the text's own is left out.
QString wordsAround(
    QStringView nearby, qsizetype start, qsizetype length, bool cutBefore, bool cutAfter);
// How far wordsAround looks before and after an occurrence.
constexpr qsizetype wordsBefore = 30;
constexpr qsizetype wordsAfter = 50;

template <typename Text> QString wordsAround(const Text& text, qsizetype start, qsizetype length)
{
    const qsizetype from = std::max<qsizetype>(0, start - wordsBefore);
    const qsizetype to = std::min<qsizetype>(text.size(), start + length + wordsAfter);
    const QString nearby = text.mid(from, to - from);
    return wordsAround(QStringView(nearby), start - from, length, from > 0, to < text.size());
}

// Every start of searched in text, in order, as Find finds them one after another, so that an
// occurrence may overlap the one before it; exact and case-sensitive. Each is handed to found,
// with a text that holds the words around it, and found returns false to end the search. The text
// is read a chunk at a time, with what an occurrence starting at a chunk's end needs of the next,
// so that a book held in part holds no more for the search. Returns false when found ended it, or
// stop was set.
template <typename Text, typename Found>
bool findEveryNear(const Text& text, QStringView searched, Found&& found,
    qsizetype chunk = searchChunk, const std::atomic<bool>* stop = nullptr,
    const JoinedStarts* joined = nullptr)
{
    const qsizetype size = searched.size();
    if (size == 0)
        return true;
    const bool joins = meetsJoins(searched, joined);
    for (qsizetype start = 0; start <= text.size() - size; start += chunk) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        const qsizetype count = std::min(chunk + size - 1, text.size() - start);
        const QString part
            = joins ? shownUnits(text, start, count, *joined) : text.mid(start, count);
        const QStringView view(part);
        for (qsizetype at = view.indexOf(searched); at >= 0; at = view.indexOf(searched, at + 1)) {
            if (!found(start + at, text))
                return false;
        }
    }
    return true;
}

// A book's text is searched where it holds its units, or, held in part, through a reading of its
// own (ForwardReading), never made UTF-16 but for the words around each occurrence.
bool findEveryInBook(const LoadedText& text, QStringView searched,
    const std::function<bool(qsizetype, const ForwardReading&)>& found, qsizetype chunk,
    const std::atomic<bool>* stop, const JoinedStarts* joined);

template <typename Found>
bool findEveryNear(const LoadedText& text, QStringView searched, Found&& found,
    qsizetype chunk = searchChunk, const std::atomic<bool>* stop = nullptr,
    const JoinedStarts* joined = nullptr)
{
    return findEveryInBook(text, searched, std::ref(found), chunk, stop, joined);
}

// As findEveryNear, found given the start alone.
template <typename Text, typename Found>
bool findEvery(const Text& text, QStringView searched, Found&& found, qsizetype chunk = searchChunk,
    const std::atomic<bool>* stop = nullptr, const JoinedStarts* joined = nullptr)
{
    return findEveryNear(
        text, searched, [&found](qsizetype start, const auto&) { return found(start); }, chunk,
        stop, joined);
}

// The results of a search, the first `most` of them, each handed to take (which returns false to
// end the search), as findEvery finds them. Returns whether there were more than most.
template <typename Text, typename Take>
bool findResults(const Text& text, const ParagraphStarts& starts, QStringView searched,
    qsizetype most, Take&& take, qsizetype chunk = searchChunk,
    const std::atomic<bool>* stop = nullptr, const JoinedStarts* joined = nullptr)
{
    qsizetype count = 0;
    bool more = false;
    findEveryNear(
        text, searched,
        [&](qsizetype start, const auto& nearby) {
            if (count == most) {
                more = true;
                return false;
            }
            ++count;
            return take(Result {
                start, lineAt(starts, start), wordsAround(nearby, start, searched.size()) });
        },
        chunk, stop, joined);
    return more;
}

} // namespace book
