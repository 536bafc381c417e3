// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/allresults.h"

#include "book/loadedtext.h"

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

// Each chunk is covered with the words that its occurrences' neighbours need before and after it.
bool findEveryInBook(const LoadedText& text, QStringView searched,
    const std::function<bool(qsizetype, const ForwardReading&)>& found, qsizetype chunk,
    const std::atomic<bool>* stop)
{
    const qsizetype size = searched.size();
    if (size == 0)
        return true;
    ForwardReading reading(text);
    for (qsizetype start = 0; start <= text.size() - size; start += chunk) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        const qsizetype end = std::min(start + chunk + size - 1, text.size());
        reading.cover(start - wordsBefore, end + wordsAfter);
        for (qsizetype at = reading.indexOf(searched, start, end); at >= 0;
             at = reading.indexOf(searched, at + 1, end)) {
            if (!found(at, reading))
                return false;
        }
    }
    return true;
}

} // namespace book
