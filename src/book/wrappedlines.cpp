// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/wrappedlines.h"

#include <algorithm>

namespace book {

namespace {

    bool closesQuote(QChar c)
    {
        static constexpr char16_t closing[]
            = { u'"', u'\'', u')', u']', u'}', u'\u2019', u'\u201D', u'\u00BB', u'*', u'_' };
        return std::find(std::begin(closing), std::end(closing), c.unicode()) != std::end(closing);
    }

    bool endsSentence(QStringView line)
    {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1].isSpace() || closesQuote(line[end - 1])))
            --end;
        if (end == 0)
            return false;
        const char16_t last = line[end - 1].unicode();
        return last == u'.' || last == u'!' || last == u'?' || last == u':' || last == u';';
    }

    // A line this much shorter than the width is not wrapped (verse, a list's item, a
    // heading, a paragraph's last line) whatever follows it.
    bool isShort(qsizetype length, qsizetype width) { return length * 10 < width * 6; }

} // namespace

LineShape shapeOfHead(QStringView head, qsizetype length)
{
    LineShape shape;
    shape.length = length;
    qsizetype at = 0;
    while (at < head.size() && head[at].isSpace())
        ++at;
    shape.indented = at > 0;
    shape.blank = at == length;
    qsizetype word = at;
    while (word < head.size() && !head[word].isSpace())
        ++word;
    shape.firstWord = word - at;
    return shape;
}

LineShape shapeOf(QStringView line)
{
    LineShape shape = shapeOfHead(line, line.size());
    shape.endsSentence = !shape.blank && endsSentence(line);
    return shape;
}

Wrapping wrappingOf(const std::vector<LineShape>& sample)
{
    std::vector<qsizetype> lengths;
    qsizetype sentences = 0;
    qsizetype separators = 0;
    bool afterBlank = true;
    for (const LineShape& line : sample) {
        if (line.blank) {
            separators += afterBlank ? 0 : 1;
            afterBlank = true;
            continue;
        }
        separators += line.indented && !afterBlank ? 1 : 0;
        afterBlank = false;
        lengths.push_back(line.length);
        sentences += line.endsSentence ? 1 : 0;
    }
    const auto lines = qsizetype(lengths.size());
    if (lines == 0)
        return {};
    // The width: what nine lines in ten reach, so that a few overlong lines do not set it.
    std::sort(lengths.begin(), lengths.end());
    const qsizetype width = lengths[size_t(lines * 9 / 10)];
    const Wrapping kept { false, width };
    // Too few lines to tell, or a book of sentences a line: scripture a verse a line, a list.
    if (lines < 8 || sentences * 2 > lines || width < 30)
        return kept;
    // Paragraphs must be told apart by something other than where their lines end.
    if (separators * 40 < lines)
        return kept;
    const qsizetype slack = std::max<qsizetype>(8, width / 6);
    const auto longFrom = std::lower_bound(lengths.begin(), lengths.end(), width / 2);
    const auto nearFrom = std::lower_bound(longFrom, lengths.end(), width - slack);
    const auto nearTo = std::upper_bound(nearFrom, lengths.end(), width + 2);
    if ((nearTo - nearFrom) * 10 < (lengths.end() - longFrom) * 6)
        return kept;
    return { true, width };
}

bool joinsNext(const LineShape& line, const LineShape& next, qsizetype width)
{
    if (line.blank || next.blank || (next.indented && !line.indented))
        return false;
    if (isShort(line.length, width))
        return false;
    return line.length + 1 + next.firstWord > width;
}

} // namespace book
