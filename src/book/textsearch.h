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

} // namespace book
