// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/wrappedlines.h"

#include <algorithm>

namespace book {

namespace {

    // Plain-text emphasis marks * and _ count as closers too, so "*The end.*" is still read as
    // ending at its full stop.
    bool closesQuote(QChar c)
    {
        static constexpr char16_t closing[]
            = { u'"', u'\'', u')', u']', u'}', u'\u2019', u'\u201D', u'\u00BB', u'*', u'_',
                  u'\u300D', u'\u300F', u'\uFF09', u'\u3011', u'\u300B', u'\u3009', u'\u3015' };
        return std::find(std::begin(closing), std::end(closing), c.unicode()) != std::end(closing);
    }

    bool isSentenceMark(char16_t c)
    {
        static constexpr char16_t marks[] = { u'.', u'!', u'?', u':', u';', u'\u3002', u'\uFF01',
            u'\uFF1F', u'\uFF1A', u'\uFF1B', u'\uFF0E', u'\u2026', u'\u22EF' };
        return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
    }

    // Chinese and Japanese: their characters, kana and punctuation, written without spaces.
    bool isWrittenWithoutSpaces(QChar c)
    {
        const char16_t u = c.unicode();
        // Tests one UTF-16 unit, so characters stored as surrogate pairs do not match. U+3000, the
        // ideographic space, lies between the first two ranges and stays white space, which the
        // indent count relies on.
        return (u >= 0x2E80 && u <= 0x2FDF) || (u >= 0x3001 && u <= 0x312F)
            || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0x3400 && u <= 0x4DBF)
            || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF)
            || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF01 && u <= 0xFF9F);
    }

    // A line this much shorter than the width is not wrapped (verse, a list's item, a
    // heading, a paragraph's last line) whatever follows it.
    bool isShort(qsizetype length, qsizetype width) { return length * 10 < width * 6; }

    bool isHyphen(QChar c) { return c == u'-' || c == u'\u2010' || c == u'\u00AD'; }

    // The break is at `at`: in "well-", break, "known" it is unit 5, with the hyphen at 4 and
    // letters at 3 and 6. This reach of two units back and one ahead is what shownUnits reads
    // beyond its edges; a break without those neighbours gives false.
    bool partsWordAtHyphen(QStringView units, qsizetype at)
    {
        return at >= 2 && at + 1 < units.size() && isHyphen(units[at - 1])
            && units[at - 2].isLetterOrNumber() && units[at + 1].isLetterOrNumber();
    }

    bool partsTextWithoutSpaces(QStringView units, qsizetype at)
    {
        if (at < 1 || at + 1 >= units.size())
            return false;
        const QChar before = units[at - 1];
        const QChar after = units[at + 1];
        // At least one side must be written without spaces; punctuation on both sides does not
        // qualify.
        return (isWrittenWithoutSpaces(before)
                   && (isWrittenWithoutSpaces(after) || after.isPunct()))
            || (isWrittenWithoutSpaces(after) && before.isPunct());
    }

} // namespace

bool endsSentence(QStringView lineEnd)
{
    qsizetype end = lineEnd.size();
    while (end > 0 && lineEnd[end - 1].isSpace())
        --end;
    if (end == 0)
        return false;
    // Taken before the closers are stripped, since the mark that decides dialogue is itself one of
    // them.
    const char16_t lastMark = lineEnd[end - 1].unicode();
    const bool cjkQuote = lastMark == u'\u300D' || lastMark == u'\u300F';
    while (end > 0 && (lineEnd[end - 1].isSpace() || closesQuote(lineEnd[end - 1])))
        --end;
    // Nothing but closers: a CJK closing quote alone still ends dialogue, while a lone ) or * does
    // not.
    if (end == 0)
        return cjkQuote;
    const QChar last = lineEnd[end - 1];
    return cjkQuote || isSentenceMark(last.unicode())
        || (lastMark == u'\u201D' && isWrittenWithoutSpaces(last));
}

LineShape shapeOfHead(QStringView head, qsizetype length)
{
    LineShape shape;
    shape.length = length;
    qsizetype at = 0;
    while (at < head.size() && head[at].isSpace())
        ++at;
    shape.indent = at;
    // Compared with the whole line's length, not the head's: a head of 128 spaces from a line of
    // 300 is not a blank line.
    shape.blank = at == length;
    shape.lowerCaseStart = at < head.size() && head[at].isLower();
    qsizetype word = at;
    if (word < head.size() && isWrittenWithoutSpaces(head[word]))
        ++word;
    else {
        while (word < head.size() && !head[word].isSpace())
            ++word;
    }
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
    qsizetype blankSeparators = 0;
    qsizetype indentSeparators = 0;
    // Starts true so that blank lines or an indent at the sample's very start do not count as
    // separators. Later, a run of several blank lines counts once.
    bool afterBlank = true;
    for (const LineShape& line : sample) {
        if (line.blank) {
            blankSeparators += afterBlank ? 0 : 1;
            afterBlank = true;
            continue;
        }
        indentSeparators += line.indented() && !afterBlank ? 1 : 0;
        afterBlank = false;
        lengths.push_back(line.length);
        sentences += line.endsSentence ? 1 : 0;
    }
    const auto lines = qsizetype(lengths.size());
    if (lines == 0)
        return {};
    // The width: what nine lines in ten reach, so that a few overlong lines do not set it.
    std::sort(lengths.begin(), lengths.end());
    // With 20 lines this is index 18, which leaves one longer line out; the index stays below the
    // count even for a single line.
    const qsizetype width = lengths[size_t(lines * 9 / 10)];
    // A wrapped book's paragraph has a few lines, so blank lines between its paragraphs come
    // more often than one line in ten.
    const bool byBlankLines = blankSeparators * 10 >= lines;
    const Wrapping kept { false, width, sentences * 2 > lines,
        !byBlankLines && indentSeparators * 2 > lines };
    // Too few lines to tell, or a book of sentences or paragraphs a line: scripture a verse a
    // line, a list, a web novel.
    if (lines < 8 || kept.sentenceALine || kept.indentedParagraphs || width < 30)
        return kept;
    // Paragraphs must be told apart by something other than where their lines end.
    if ((blankSeparators + indentSeparators) * 40 < lines)
        return kept;
    // For a width of 72 the slack is 12: of the lines at least 36 long, six in ten must be 60 to
    // 74 long. The searches need the sorted lengths, and each starts where the one before ended.
    const qsizetype slack = std::max<qsizetype>(8, width / 6);
    const auto longFrom = std::lower_bound(lengths.begin(), lengths.end(), width / 2);
    const auto nearFrom = std::lower_bound(longFrom, lengths.end(), width - slack);
    const auto nearTo = std::upper_bound(nearFrom, lengths.end(), width + 2);
    if ((nearTo - nearFrom) * 10 < (lengths.end() - longFrom) * 6)
        return kept;
    // The other two flags stay false, as either being true has already returned `kept`.
    return { true, width };
}

bool joinsNext(const LineShape& line, const LineShape& next, const Wrapping& wrapping)
{
    if (line.blank || next.blank
        || (next.indented() && (!line.indented() || wrapping.indentedParagraphs)))
        return false;
    if (wrapping.sentenceALine && (line.endsSentence || !next.lowerCaseStart))
        return false;
    // At width 72 a line of 43 is short and one of 44 is not.
    if (isShort(line.length, wrapping.width))
        return false;
    // The 1 is the space before the word. At width 72, a line of 66 followed by a word of 5 makes
    // exactly 72, so the word would have fitted and the break stays; a word of 6 makes 73 and the
    // lines join.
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
    // The last line has no break after it. The empty case is apart because size() - 1 would wrap
    // round to a huge number.
    to = std::min(to, lines.empty() ? 0 : lines.size() - 1);
    for (size_t i = from; i < to;) {
        if (!inOneIndentedBlock(lines[i], lines[i + 1])) {
            if (joinsNext(lines[i], lines[i + 1], wrapping))
                into.push_back(i);
            ++i;
            continue;
        }
        // Widened back past `from`, and ahead past `to`, so that the vote on a block comes out the
        // same whichever part of it is asked for.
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
        // Stops at the block's last line, whose own break the outer loop judges next. With four
        // breaks, three joining alone carry all four; two are no majority, so none is joined.
        for (; i < std::min(last, to); ++i) {
            if (block ? joined * 2 > breaks : joinsNext(lines[i], lines[i + 1], wrapping))
                into.push_back(i);
        }
    }
}

void showJoins(QString& units, qsizetype position, const ParagraphStarts& joined)
{
    // A start equal to `position` has its break before these units, so the search begins after it.
    // For position 10 and five units, starts 11 to 15 give indexes 0 to 4, all in range.
    const auto first = std::upper_bound(joined.begin(), joined.end(), position);
    for (auto it = first; it != joined.end() && *it <= position + units.size(); ++it) {
        const qsizetype at = *it - 1 - position;
        units[at] = partsWordAtHyphen(units, at) || partsTextWithoutSpaces(units, at)
            ? QChar(joinedWordBreak)
            : QChar(u' ');
    }
}

} // namespace book
