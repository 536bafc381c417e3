// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/allresults.h"

#include "book/loadedtext.h"
#include "book/textsearch.h"

namespace book {

// The range starts as the whole nearby text and shrinks on each side to a line break or, failing
// that, to a space where the text was cut.
QString wordsAround(
    QStringView nearby, qsizetype start, qsizetype length, bool cutBefore, bool cutAfter)
{
    qsizetype from = 0;
    qsizetype to = nearby.size();
    // lastIndexOf counts a negative position from the end, so a start of 0 must not reach it as
    // -1.
    const qsizetype lineStart = start > 0 ? nearby.lastIndexOf(u'\n', start - 1) : -1;
    if (lineStart >= 0) {
        from = lineStart + 1;
    } else if (cutBefore) {
        // Drops the part word at the cut: in "lo the cat" with the occurrence at 7, the space at 2
        // gives from = 3. Without a space, the part word stays.
        const qsizetype space = nearby.first(start).indexOf(u' ');
        from = space >= 0 ? space + 1 : 0;
    }
    const qsizetype lineEnd = nearby.indexOf(u'\n', start + length);
    if (lineEnd >= 0) {
        to = lineEnd;
    } else if (cutAfter) {
        const qsizetype space = nearby.lastIndexOf(u' ');
        // A space before the occurrence's end would cut into the occurrence itself.
        if (space >= start + length)
            to = space;
    }
    // A line break inside the searched text itself is shown as a space.
    QString words = nearby.mid(from, to - from).toString();
    words.replace(u'\n', u' ');
    return words.trimmed();
}

bool meetsJoins(QStringView searched, const JoinedStarts* joined)
{
    return joined && !joined->empty() && searched.contains(u' ')
        && std::any_of(searched.begin(), searched.end(), [](QChar c) { return c != u' '; });
}

namespace {

    bool shownAt(const ForwardReading& reading, qsizetype start, QStringView searched,
        const JoinedStarts& joined)
    {
        // An anchor near either end of the book can imply an occurrence that would reach outside
        // the text.
        if (start < 0 || start + searched.size() > reading.size())
            return false;
        return shownUnits(reading, start, searched.size(), joined) == searched;
    }

} // namespace

// Each chunk is covered with the words that its occurrences' neighbours need before and after it.
bool findEveryInBook(const LoadedText& text, QStringView searched,
    const std::function<bool(qsizetype, const ForwardReading&)>& found, qsizetype chunk,
    const std::atomic<bool>* stop, const JoinedStarts* joined)
{
    const qsizetype size = searched.size();
    if (size == 0)
        return true;
    const bool joins = meetsJoins(searched, joined);
    // A joined break is still a line break in the units, so only a run without spaces can be
    // looked for directly: "of the whale" gives "whale", offset 7, length 5. shownAt then compares
    // the whole.
    const auto [offset, length]
        = joins ? longestRunWithoutSpace(searched) : std::pair(qsizetype(0), size);
    const QStringView anchor = searched.mid(offset, length);
    ForwardReading reading(text);
    for (qsizetype start = 0; start <= text.size() - size; start += chunk) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        // The extra size - 1 units complete an occurrence that starts on the chunk's last unit.
        // With chunk 10 and size 3, units 0 to 11 are searched and the last start is 9; a start at
        // 10 belongs to the next chunk, so none is reported twice.
        const qsizetype end = std::min(start + chunk + size - 1, text.size());
        reading.cover(start - wordsBefore, end + wordsAfter);
        // Occurrences that start in this chunk; their anchors lie offset units further on.
        const qsizetype anchorsEnd = std::min(start + chunk + offset + length - 1, end);
        for (qsizetype at = reading.indexOf(anchor, start + offset, anchorsEnd); at >= 0;
             at = reading.indexOf(anchor, at + 1, anchorsEnd)) {
            if (joins && !shownAt(reading, at - offset, searched, *joined))
                continue;
            if (!found(at - offset, reading))
                return false;
        }
    }
    return true;
}

} // namespace book
