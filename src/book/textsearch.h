// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <optional>

namespace book {

// A stretch of a text, in the text's own UTF-16 units.
struct Occurrence {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The first occurrence of searchText in text, looked for from the text's first character on:
// exact and case-sensitive, code unit for code unit, with no trimming and no normalisation.
// An empty search text occurs nowhere.
std::optional<Occurrence> firstOccurrence(QStringView text, QStringView searchText);

// An occurrence found on from a place in the text, and whether the search passed an end of the
// text and went on from the other end to find it.
struct FoundOccurrence {
    Occurrence occurrence;
    bool wrapped = false;
};

// The first occurrence that starts at or after from, else the first of the text. One search
// from the place, as fast as firstOccurrence.
std::optional<FoundOccurrence> nextOccurrence(
    QStringView text, QStringView searchText, qsizetype from);
// The last occurrence that starts before `before`, else the last of the text.
std::optional<FoundOccurrence> previousOccurrence(
    QStringView text, QStringView searchText, qsizetype before);

} // namespace book
