#include "book/textsearch.h"

namespace book {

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

} // namespace book
