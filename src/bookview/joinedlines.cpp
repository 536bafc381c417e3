// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/joinedlines.h"

#include <algorithm>

namespace bookview {

namespace {

    // Judges which line breaks of a text only wrap a paragraph and which end one. A sample of the
    // lines gives the wrapping of the book; then each line is compared with the one after it, and
    // the start of the later line is recorded when the two belong together. Both steps work on
    // shapes of lines, not on the lines themselves.
    book::LineShape headShapeOf(const TextBuffer& text, qsizetype paragraph)
    {
        const qsizetype length = text.paragraphLength(paragraph);
        const QString head
            = text.mid(text.paragraphStart(paragraph), std::min(length, book::headLooked));
        return book::shapeOfHead(head, length);
    }

    void appendSample(
        const TextBuffer& text, qsizetype from, qsizetype to, std::vector<book::LineShape>& into)
    {
        for (qsizetype p = from; p < to; ++p)
            into.push_back(book::shapeOf(text.mid(
                text.paragraphStart(p), std::min<qsizetype>(text.paragraphLength(p), 1 << 12))));
    }

} // namespace

book::Wrapping wrappingOfText(const TextBuffer& text)
{
    const qsizetype count = text.paragraphCount();
    std::vector<book::LineShape> sample;
    const qsizetype head = std::min(count, wrappingSampleLines);
    appendSample(text, 0, head, sample);
    // The second sample starts no earlier than the first one ends, so no line counts twice; in a
    // book shorter than one sample it is empty.
    const qsizetype middle = std::max(head, count / 2);
    appendSample(text, middle, std::min(count, middle + wrappingSampleLines), sample);
    return book::wrappingOf(sample);
}

void appendJoinedStarts(const TextBuffer& text, qsizetype width, qsizetype first, qsizetype last,
    book::ParagraphStarts& into)
{
    // The pairs judged are (first, first + 1) up to (last - 1, last), so ranges that share their
    // end line, such as 0 to 2048 and 2048 to 4096, cover each break once.
    last = std::min(last, text.paragraphCount() - 1);
    if (first >= last)
        return;
    book::LineShape line = headShapeOf(text, first);
    for (qsizetype p = first; p < last; ++p) {
        const book::LineShape next = headShapeOf(text, p + 1);
        if (book::joinsNext(line, next, width))
            into.push_back(qint32(text.paragraphStart(p + 1)));
        line = next;
    }
}

} // namespace bookview
