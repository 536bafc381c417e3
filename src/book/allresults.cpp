// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/allresults.h"

namespace book {

QString wordsAround(
    QStringView nearby, qsizetype start, qsizetype length, bool cutBefore, bool cutAfter)
{
    qsizetype from = 0;
    qsizetype to = nearby.size();
    const qsizetype lineStart = start > 0 ? nearby.lastIndexOf(u'\n', start - 1) : -1;
    if (lineStart >= 0) {
        from = lineStart + 1;
    } else if (cutBefore) {
        const qsizetype space = nearby.first(start).indexOf(u' ');
        from = space >= 0 ? space + 1 : 0;
    }
    const qsizetype lineEnd = nearby.indexOf(u'\n', start + length);
    if (lineEnd >= 0) {
        to = lineEnd;
    } else if (cutAfter) {
        const qsizetype space = nearby.lastIndexOf(u' ');
        if (space >= start + length)
            to = space;
    }
    // A line break inside the searched text itself is shown as a space.
    QString words = nearby.mid(from, to - from).toString();
    words.replace(u'\n', u' ');
    return words.trimmed();
}

} // namespace book
