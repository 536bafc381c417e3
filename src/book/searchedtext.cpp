// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/searchedtext.h"

#include "book/allresults.h"
#include "book/loadedtext.h"
#include "book/textsearch.h"

namespace book {

// Searches a text in which joined line breaks read as spaces. A search text that meetsJoins turns
// down goes straight to the loaded text; for others, indexOfShown and lastIndexOfShown propose
// places and isShownAt compares each with what mid shows. The length is read from the member,
// since the parameter has been moved from.
SearchedText::SearchedText(std::shared_ptr<const LoadedText> text, ParagraphStarts joined)
    : text(std::move(text))
    , joined(std::move(joined))
    , length(this->text->size())
{
}

QString SearchedText::mid(qsizetype position, qsizetype count) const
{
    QString units = text->mid(position, count);
    if (!joined.empty())
        showJoins(units, std::clamp<qsizetype>(position, 0, length), joined);
    return units;
}

bool SearchedText::isShownAt(QStringView searched, qsizetype start) const
{
    // The bounds come first, so that a stretch reaching outside the text is refused unread.
    return start >= 0 && start + searched.size() <= length
        && mid(start, searched.size()) == searched;
}

qsizetype SearchedText::indexOf(QStringView searched, qsizetype from, qsizetype end) const
{
    if (!meetsJoins(searched, &joined))
        return text->indexOf(searched, from, end);
    return indexOfShown(
        *text, searched, from, end, [&](qsizetype start) { return isShownAt(searched, start); });
}

// Here from is the highest start allowed and first the lowest.
qsizetype SearchedText::lastIndexOf(QStringView searched, qsizetype from, qsizetype first) const
{
    if (!meetsJoins(searched, &joined))
        return text->lastIndexOf(searched, from, first);
    return lastIndexOfShown(
        *text, searched, from, first, [&](qsizetype start) { return isShownAt(searched, start); });
}

} // namespace book
