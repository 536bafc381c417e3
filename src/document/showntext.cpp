// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/showntext.h"

#include "book/textsearch.h"

namespace document {

// Searches a view's text as shown: without joins the buffer's own search serves, and with joins a
// start counts only if the shown text there equals the searched string.
bool ShownText::isShownAt(QStringView searched, qsizetype start) const
{
    return start >= 0 && start + searched.size() <= text->size()
        && mid(start, searched.size()) == searched;
}

qsizetype ShownText::indexOf(QStringView searched, qsizetype from) const
{
    if (!showsJoins())
        return text->indexOf(searched, from);
    // The end given is the whole text's, so isShownAt itself refuses starts too near it.
    return book::indexOfShown(*text, searched, from, text->size(),
        [&](qsizetype start) { return isShownAt(searched, start); });
}

qsizetype ShownText::lastIndexOf(QStringView searched, qsizetype from) const
{
    if (!showsJoins())
        return text->lastIndexOf(searched, from);
    return book::lastIndexOfShown(
        *text, searched, from, 0, [&](qsizetype start) { return isShownAt(searched, start); });
}

} // namespace document
