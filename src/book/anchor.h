// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <algorithm>

// Finding a marked place again in a book that may have been edited since: a text with size(),
// mid(), indexOf(QStringView, qsizetype) and lastIndexOf(QStringView, qsizetype), such as a
// QString or a book view's text.
namespace book {

// How far about its old position a place is first looked for.
constexpr qsizetype anchorNearby = 4096;

// Where the words that were at position are now: still there, when they are; else the nearest
// occurrence of them, looked for about the old position first, then through the whole text;
// -1 when they are nowhere. Words that are empty are wherever the position is.
template <typename Text>
qsizetype findAnchor(const Text& text, qsizetype position, QStringView words)
{
    const qsizetype size = text.size();
    position = std::clamp<qsizetype>(position, 0, size);
    if (words.isEmpty())
        return position;
    if (text.mid(position, words.size()) == words)
        return position;
    const auto nearest = [position](qsizetype after, qsizetype before) {
        if (after < 0 || (before >= 0 && position - before <= after - position))
            return before;
        return after;
    };
    const qsizetype from = std::max<qsizetype>(0, position - anchorNearby);
    const auto around = text.mid(from, position + anchorNearby + words.size() - from);
    const qsizetype within = position - from;
    const qsizetype after = around.indexOf(words, within);
    const qsizetype before = within > 0 ? around.lastIndexOf(words, within - 1) : -1;
    const qsizetype near = nearest(after, before);
    if (near >= 0)
        return from + near;
    return nearest(
        text.indexOf(words, position), position > 0 ? text.lastIndexOf(words, position - 1) : -1);
}

} // namespace book
