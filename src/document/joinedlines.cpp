// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/joinedlines.h"

#include <algorithm>

namespace document {

namespace {

    // The shape of a line from its first units, and from its last where whether it ends a
    // sentence counts.
    book::LineShape headShapeOf(const TextBuffer& text, qsizetype paragraph, bool ends = false)
    {
        const qsizetype start = text.paragraphStart(paragraph);
        const qsizetype length = text.paragraphLength(paragraph);
        const QString head = text.mid(start, std::min(length, book::headLooked));
        book::LineShape shape = book::shapeOfHead(head, length);
        if (ends && !shape.blank) {
            // A line of up to headLooked units is already whole in head; only a longer one costs a
            // second read, for its tail.
            shape.endsSentence = book::endsSentence(length <= book::headLooked
                    ? head
                    : text.mid(start + length - book::tailLooked, book::tailLooked));
        }
        return shape;
    }

    // How far the indented block that the line is in reaches beyond it, step lines at a time
    // (1 or -1), longestIndentedBlock lines at most: the last line reached.
    qsizetype blockReach(const TextBuffer& text, qsizetype line, qsizetype step, bool ends = false,
        std::vector<book::LineShape>* shapes = nullptr)
    {
        book::LineShape shape = headShapeOf(text, line, ends);
        // A line that is not indented ends the walk before it starts, so the line itself is
        // returned and no shape is added.
        for (qsizetype steps = 0; shape.indented() && steps < book::longestIndentedBlock; ++steps) {
            const qsizetype next = line + step;
            if (next < 0 || next >= text.paragraphCount())
                break;
            const book::LineShape nextShape = headShapeOf(text, next, ends);
            // The upper line of the two goes first, so the arguments change places when the walk
            // goes up.
            if (step > 0 ? !book::inOneIndentedBlock(shape, nextShape)
                         : !book::inOneIndentedBlock(nextShape, shape))
                break;
            if (shapes)
                shapes->push_back(nextShape);
            line = next;
            shape = nextShape;
        }
        return line;
    }

    void appendSample(
        const TextBuffer& text, qsizetype from, qsizetype to, std::vector<book::LineShape>& into)
    {
        // At most 4096 units of a line are read, so that one huge line does not make the sample
        // costly.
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
    // Never before the end of the first sample, so no line counts twice: of 3000 lines, the second
    // sample is 2000 to 2999; of 10000, it is 5000 to 6999.
    const qsizetype middle = std::max(head, count / 2);
    appendSample(text, middle, std::min(count, middle + wrappingSampleLines), sample);
    return book::wrappingOf(sample);
}

void appendJoinedStarts(const TextBuffer& text, const book::Wrapping& wrapping, qsizetype first,
    qsizetype last, book::ParagraphStarts& into)
{
    // Line last is read too, as the lower side of the final break, so it must exist.
    last = std::min(last, text.paragraphCount() - 1);
    const bool ends = wrapping.sentenceALine;
    // A few thousand lines at a time: the shapes held stay few, however many lines are asked.
    constexpr qsizetype linesAtATime = 4096;
    std::vector<book::LineShape> lines;
    std::vector<size_t> breaks;
    for (qsizetype part = first; part < last; part += linesAtATime) {
        const qsizetype partLast = std::min(last, part + linesAtATime);
        lines.clear();
        breaks.clear();
        const qsizetype from = blockReach(text, part, -1, ends, &lines);
        // The walk up added the nearest line first; reversed, lines runs in text order from line
        // `from`, and the part's own lines can follow.
        std::reverse(lines.begin(), lines.end());
        for (qsizetype p = part; p <= partLast; ++p)
            lines.push_back(headShapeOf(text, p, ends));
        // The rest of a block cut by the part's end is only context: the range passed below stops
        // at partLast.
        blockReach(text, partLast, 1, ends, &lines);
        book::appendJoinedBreaks(
            lines, wrapping, size_t(part - from), size_t(partLast - from), breaks);
        for (const size_t line : breaks)
            into.push_back(qint32(text.paragraphStart(from + qsizetype(line) + 1)));
    }
}

std::pair<qsizetype, qsizetype> joinedTogether(
    const TextBuffer& text, qsizetype first, qsizetype last)
{
    return { blockReach(text, first, -1), blockReach(text, last, 1) };
}

} // namespace document
