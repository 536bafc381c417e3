// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/headings.h"

#include "book/forwardreading.h"
#include "book/loadedtext.h"

#include <QRegularExpression>
#include <algorithm>

namespace book {

namespace {

    // A heading is a line, never a paragraph of prose: longer lines are not looked at.
    constexpr qsizetype longestHeading = 100;
    // A line of a few spaces between paragraphs is as blank as an empty one.
    constexpr qsizetype longestBlank = 16;
    // How much text is looked at between two asks whether to stop.
    constexpr qsizetype windowUnits = qsizetype(4) << 20;

    const QString& chapterPattern()
    {
        static const QString pattern = [] {
            const QString words = QStringLiteral(
                "CHAPTER|Chapter|BOOK|Book|PART|Part|ACT|SCENE|Canto|Letter|Chapitre|Livre|"
                "Kapitel|Teil|Buch|Глава|Часть|Книга");
            const QString roman = QStringLiteral("(?=[IVXLCDM])M{0,4}(?:CM|CD|D?C{0,3})"
                                                 "(?:XC|XL|L?X{0,3})(?:IX|IV|V?I{0,3})");
            const QString smallRoman = roman.toLower();
            const QString units = QStringLiteral(
                "one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|"
                "fourteen|fifteen|sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|"
                "fifty|sixty|seventy|eighty|ninety|hundred|first|second|third|fourth|fifth|"
                "sixth|seventh|eighth|ninth|tenth|eleventh|twelfth|thirteenth|fourteenth|"
                "fifteenth|sixteenth|seventeenth|eighteenth|nineteenth|twentieth|thirtieth|"
                "fortieth|fiftieth|last|final|premier|première|erstes|erster|zweites|zweiter|"
                "drittes|dritter|первая|вторая|третья|четвертая|четвёртая|пятая|первый|"
                "второй|третий|первая");
            const QString number = QStringLiteral("(?:\\d+|%1|%2|(?i:(?:the\\s+)?(?:%3)"
                                                  "(?:[-\\s](?:%3))*))")
                                       .arg(roman, smallRoman, units);
            // After the number: nothing, punctuation and perhaps a title, or a title that
            // starts as titles do, never with a small letter as a sentence's next word would.
            const QString rest
                = QStringLiteral("(?:\\s*[.:,;)\\]—–-]+(?:\\s*\\S.*)?|\\s+[^\\p{Ll}\\s].*)?");
            return QStringLiteral("^(?:%1)\\s+%2\\b%3$").arg(words, number, rest);
        }();
        return pattern;
    }

    bool isChapterLine(QStringView line)
    {
        // Each thread its own, so that scans of two books never share one.
        thread_local const QRegularExpression chapter(
            chapterPattern(), QRegularExpression::UseUnicodePropertiesOption);
        thread_local const QRegularExpression chinese(
            QStringLiteral("^第[0-9０-９零〇一二三四五六七八九十百千万两]+[章回卷节節部篇]"
                           "(?:[\\s：:　].*|\\S.*)?$"),
            QRegularExpression::UseUnicodePropertiesOption);
        return chapter.match(line).hasMatch() || chinese.match(line).hasMatch();
    }

    bool isCapitalsLine(QStringView line)
    {
        int capitals = 0;
        for (const QChar c : line) {
            if (c.isLower())
                return false;
            if (c.isUpper())
                ++capitals;
        }
        return capitals >= 2;
    }

    bool isBlank(QStringView line) { return line.trimmed().isEmpty(); }

} // namespace

HeadingKind headingKind(QStringView line)
{
    line = line.trimmed();
    if (line.isEmpty() || line.size() > longestHeading)
        return HeadingKind::None;
    if (isChapterLine(line))
        return HeadingKind::Chapter;
    return isCapitalsLine(line) ? HeadingKind::Capitals : HeadingKind::None;
}

namespace {

    // The scan of one text: the paragraphs of a window of it at a time, each a line. A line's
    // length, from the paragraph starts alone, says whether it may be a heading; only such a
    // line, and the short lines about it that may be blank, are read, so that a large book is
    // read no more than its headings need.
    class HeadingScan {
    public:
        HeadingScan(const LoadedText& text, const ParagraphStarts& starts)
            : reading(text)
            , starts(starts)
        {
        }

        // Looks at the lines from first on, in a window that ends after a whole line, and
        // returns the line after the last one looked at.
        size_t scanWindow(size_t first)
        {
            size_t last = first;
            while (last + 1 < starts.size() && starts[last + 1] - starts[first] < windowUnits)
                ++last;
            for (size_t i = first; i <= last; ++i)
                lookAt(i);
            return last + 1;
        }

        std::vector<Heading> found() { return chapters.empty() ? capitals : chapters; }

    private:
        qsizetype lengthOf(size_t i) const
        {
            return paragraphEnd(starts, i, reading.size()) - starts[i];
        }

        QString lineOf(size_t i) const { return reading.mid(starts[i], lengthOf(i)); }

        // Whether the line is blank, read only when its length leaves it in doubt.
        bool isBlankLine(size_t i) const
        {
            const qsizetype length = lengthOf(i);
            return length == 0 || (length <= longestBlank && isBlank(lineOf(i)));
        }

        // A line standing alone, after the text's start or a blank line and before a blank
        // line; a blank line itself is of no kind.
        void lookAt(size_t i)
        {
            const qsizetype length = lengthOf(i);
            if (length == 0 || length > longestHeading + longestBlank || i + 1 >= starts.size()
                || lengthOf(i + 1) > longestBlank || (i > 0 && lengthOf(i - 1) > longestBlank))
                return;
            reading.cover(starts[i > 0 ? i - 1 : 0], paragraphEnd(starts, i + 1, reading.size()));
            if ((i > 0 && !isBlankLine(i - 1)) || !isBlankLine(i + 1))
                return;
            const QString line = lineOf(i);
            const HeadingKind kind = headingKind(line);
            if (kind == HeadingKind::None || (kind == HeadingKind::Capitals && !chapters.empty()))
                return;
            const qsizetype indent = std::find_if(line.begin(), line.end(), [](QChar c) {
                return !c.isSpace();
            }) - line.begin();
            Heading heading { starts[i] + indent, line.simplified() };
            (kind == HeadingKind::Chapter ? chapters : capitals).push_back(std::move(heading));
        }

        ForwardReading reading;
        const ParagraphStarts& starts;
        std::vector<Heading> chapters;
        std::vector<Heading> capitals;
    };

} // namespace

std::vector<Heading> findHeadings(
    const LoadedText& text, const ParagraphStarts& starts, const std::function<bool()>& stop)
{
    HeadingScan scan(text, starts);
    for (size_t next = 0; next < starts.size() && !(stop && stop());)
        next = scan.scanWindow(next);
    return scan.found();
}

const Heading* headingAt(const std::vector<Heading>& headings, qsizetype position)
{
    const auto after = std::upper_bound(headings.begin(), headings.end(), position,
        [](qsizetype at, const Heading& heading) { return at < heading.position; });
    return after == headings.begin() ? nullptr : &*(after - 1);
}

} // namespace book
