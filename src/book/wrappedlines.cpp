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

    // A line this much shorter than the width is not wrapped (verse, a list's item, a
    // heading, a paragraph's last line) whatever follows it.
    bool isShort(qsizetype length, qsizetype width) { return length * 10 < width * 6; }

    bool isHyphen(QChar c) { return c == u'-' || c == u'\u2010' || c == u'\u00AD'; }

    bool partsWordAtHyphen(QStringView units, qsizetype at)
    {
        return at >= 2 && at + 1 < units.size() && isHyphen(units[at - 1])
            && units[at - 2].isLetterOrNumber() && units[at + 1].isLetterOrNumber();
    }

} // namespace

bool endsSentence(QStringView lineEnd)
{
    qsizetype end = lineEnd.size();
    while (end > 0 && (lineEnd[end - 1].isSpace() || closesQuote(lineEnd[end - 1])))
        --end;
    if (end == 0)
        return false;
    const char16_t last = lineEnd[end - 1].unicode();
    return last == u'.' || last == u'!' || last == u'?' || last == u':' || last == u';';
}

LineShape shapeOfHead(QStringView head, qsizetype length)
{
    LineShape shape;
    shape.length = length;
    qsizetype at = 0;
    while (at < head.size() && head[at].isSpace())
        ++at;
    shape.indent = at;
    shape.blank = at == length;
    shape.lowerCaseStart = at < head.size() && head[at].isLower();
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
        separators += line.indented() && !afterBlank ? 1 : 0;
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
    const Wrapping kept { false, width, sentences * 2 > lines };
    // Too few lines to tell, or a book of sentences a line: scripture a verse a line, a list.
    if (lines < 8 || kept.sentenceALine || width < 30)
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

bool joinsNext(const LineShape& line, const LineShape& next, const Wrapping& wrapping)
{
    if (line.blank || next.blank || (next.indented() && !line.indented()))
        return false;
    if (wrapping.sentenceALine && (line.endsSentence || !next.lowerCaseStart))
        return false;
    if (isShort(line.length, wrapping.width))
        return false;
    return line.length + 1 + next.firstWord > wrapping.width;
}

bool inOneIndentedBlock(const LineShape& line, const LineShape& next)
{
    return !line.blank && !next.blank && line.indented() && next.indent == line.indent;
}

// Each block is looked at once, from its first line to its last, whichever of its breaks lie
// between from and to.
void appendJoinedBreaks(const std::vector<LineShape>& lines, const Wrapping& wrapping, size_t from,
    size_t to, std::vector<size_t>& into)
{
    to = std::min(to, lines.empty() ? 0 : lines.size() - 1);
    for (size_t i = from; i < to;) {
        if (!inOneIndentedBlock(lines[i], lines[i + 1])) {
            if (joinsNext(lines[i], lines[i + 1], wrapping))
                into.push_back(i);
            ++i;
            continue;
        }
        size_t first = i;
        while (first > 0 && inOneIndentedBlock(lines[first - 1], lines[first]))
            --first;
        size_t last = i + 1;
        while (last + 1 < lines.size() && inOneIndentedBlock(lines[last], lines[last + 1]))
            ++last;
        const auto breaks = qsizetype(last - first);
        const bool block = breaks < longestIndentedBlock;
        qsizetype joined = 0;
        for (size_t b = first; block && b < last; ++b)
            joined += joinsNext(lines[b], lines[b + 1], wrapping) ? 1 : 0;
        for (; i < std::min(last, to); ++i) {
            if (block ? joined * 2 > breaks : joinsNext(lines[i], lines[i + 1], wrapping))
                into.push_back(i);
        }
    }
}

void showJoins(QString& units, qsizetype position, const ParagraphStarts& joined)
{
    const auto first = std::upper_bound(joined.begin(), joined.end(), position);
    for (auto it = first; it != joined.end() && *it <= position + units.size(); ++it) {
        const qsizetype at = *it - 1 - position;
        units[at] = partsWordAtHyphen(units, at) ? QChar(joinedWordBreak) : QChar(u' ');
    }
}

} // namespace book
