// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/headings.h"

#include "book/forwardreading.h"
#include "book/loadedtext.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace book {

namespace {

    // A heading is a line, never a paragraph of prose: longer lines are not looked at.
    constexpr qsizetype longestHeading = 100;
    // A line of a few spaces between paragraphs is as blank as an empty one.
    constexpr qsizetype longestBlank = 16;
    // How much text is looked at between two asks whether to stop.
    constexpr qsizetype windowUnits = qsizetype(4) << 20;
    // The most of a line that says whether it may be a heading of the kinds Chapter or Number.
    constexpr qsizetype headLooked = 12;

    // The words that head a chapter or a volume before its number, and those that head one alone.
    // Each starts with a capital, as a heading's first word does and a sentence's next word
    // does not: "chapter 5" is prose.
    const QStringList chapterWords { "CHAPTER", "Chapter", "SCENE", "Canto", "Letter", "Chapitre",
        "Kapitel", "Глава", "ГЛАВА" };
    const QStringList volumeWords { "BOOK", "Book", "PART", "Part", "ACT", "VOLUME", "Volume",
        "Livre", "Teil", "Buch", "Часть", "ЧАСТЬ", "Книга", "КНИГА", "Том", "ТОМ" };
    const QStringList shortChapterWords { "Ch", "CH", "Chap", "CHAP" };
    const QStringList shortVolumeWords { "Vol", "VOL" };
    const QStringList aloneWords { "Prologue", "PROLOGUE", "Epilogue", "EPILOGUE", "Interlude",
        "INTERLUDE", "Пролог", "ПРОЛОГ", "Эпилог", "ЭПИЛОГ", "프롤로그", "에필로그", "プロローグ",
        "エピローグ" };
    const QStringList aloneChineseWords { "序章", "楔子", "引子", "序言", "序", "前言", "尾声",
        "尾聲", "番外篇", "番外", "后记", "後記", "终章", "終章" };
    // What comes before the number of a heading in Chinese, Japanese or Korean: 第五章, 제5장.
    constexpr char16_t chineseOrdinal = u'第';
    constexpr char16_t koreanOrdinal = u'제';
    // The units that count volumes rather than chapters after such a number.
    const QString chineseVolumeUnits = QStringLiteral("卷集部篇");
    const QStringList koreanVolumeUnits { "권", "부", "편" };

    // The words a heading may start with, by their first unit.
    const std::vector<std::pair<char16_t, QString>>& headingStarts()
    {
        static const std::vector<std::pair<char16_t, QString>> starts = [] {
            QStringList all = chapterWords + volumeWords + shortChapterWords + shortVolumeWords
                + aloneWords + aloneChineseWords;
            all << QString(QChar(chineseOrdinal)) << QString(QChar(koreanOrdinal));
            std::vector<std::pair<char16_t, QString>> byFirst;
            for (const QString& word : std::as_const(all))
                byFirst.emplace_back(word.front().unicode(), word);
            std::sort(byFirst.begin(), byFirst.end());
            return byFirst;
        }();
        return starts;
    }

    // Whether the line may be a heading of the kinds Chapter or Number: it starts with a digit or
    // with a heading's word. Cheap, so that a book's lines of prose are passed over unread.
    bool mayBeNumbered(QStringView head)
    {
        if (head.isEmpty())
            return false;
        if (head.front().isDigit())
            return true;
        const auto& starts = headingStarts();
        const char16_t first = head.front().unicode();
        for (auto it = std::lower_bound(starts.begin(), starts.end(), first,
                 [](const auto&start, char16_t unit) { return start.first < unit; });
             it != starts.end() && it->first == first; ++it) {
            if (head.startsWith(it->second))
                return true;
        }
        return false;
    }

    QString alternatives(const QStringList& words) { return words.join(QLatin1Char('|')); }

    // After a heading's number: nothing, punctuation and perhaps a title, or a title that starts
    // as titles do, never with a small letter as a sentence's next word would.
    const QString titleAfter
        = QStringLiteral("(?:\\s*[.:,;)\\]—–-]+(?:\\s*\\S.*)?|\\s+[^\\p{Ll}\\s].*)?");

    QString wordsPattern()
    {
        const QString roman = QStringLiteral("(?=[IVXLCDM])M{0,4}(?:CM|CD|D?C{0,3})"
                                             "(?:XC|XL|L?X{0,3})(?:IX|IV|V?I{0,3})");
        const QString smallRoman = QStringLiteral("(?=[ivxlcdm])m{0,4}(?:cm|cd|d?c{0,3})"
                                                  "(?:xc|xl|l?x{0,3})(?:ix|iv|v?i{0,3})");
        const QString units = QStringLiteral(
            "one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|"
            "fourteen|fifteen|sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|"
            "fifty|sixty|seventy|eighty|ninety|hundred|first|second|third|fourth|fifth|"
            "sixth|seventh|eighth|ninth|tenth|eleventh|twelfth|thirteenth|fourteenth|"
            "fifteenth|sixteenth|seventeenth|eighteenth|nineteenth|twentieth|thirtieth|"
            "fortieth|fiftieth|last|final|premier|première|erstes|erster|zweites|zweiter|"
            "drittes|dritter|первая|вторая|третья|четвертая|четвёртая|пятая|первый|"
            "второй|третий");
        const QString number
            = QStringLiteral("(?<number>\\d+|%1|%2|(?i:(?:the\\s+)?(?:%3)(?:[-\\s](?:%3))*))")
                  .arg(roman, smallRoman, units);
        return QStringLiteral(
            "^(?:(?<chapter>%1)(?:\\s+|\\.(?=\\d))|(?<volume>%2)(?:\\s+|\\.(?=\\d))"
            "|(?<shortChapter>%3)\\.\\s*|(?<shortVolume>%4)\\.\\s*)%5\\b%6$")
            .arg(alternatives(chapterWords), alternatives(volumeWords),
                alternatives(shortChapterWords), alternatives(shortVolumeWords), number,
                titleAfter);
    }

    const QString chineseNumerals
        = QStringLiteral("零〇一二三四五六七八九十百千万两壹贰叁肆伍陆柒捌玖拾佰仟");

    // The regular expressions of the rules, each thread its own, so that scans of two books
    // never share one.
    struct Rules {
        QRegularExpression words { wordsPattern(), QRegularExpression::UseUnicodePropertiesOption };
        QRegularExpression alone {
            QStringLiteral("^(?:%1)%2$").arg(alternatives(aloneWords), titleAfter),
            QRegularExpression::UseUnicodePropertiesOption
        };
        QRegularExpression chinese {
            QStringLiteral("^第\\s*(?<number>[0-9０-９]+|[%1]+)\\s*(?<unit>[章回节節話话卷集部篇])"
                           "(?:[\\s：:·.．、—-].*|\\S.*)?$")
                .arg(chineseNumerals),
            QRegularExpression::UseUnicodePropertiesOption
        };
        QRegularExpression chineseAlone {
            QStringLiteral("^(?:%1)(?:[\\s：:·.．、—-].*|[0-9０-９一二三四五六七八九十].*)?$")
                .arg(alternatives(aloneChineseWords)),
            QRegularExpression::UseUnicodePropertiesOption
        };
        QRegularExpression korean {
            QStringLiteral(
                "^제\\s*(?<number>[0-9０-９]+)\\s*(?<unit>장|화|권|부|편)(?:[\\s:：.—–-].*)?$"),
            QRegularExpression::UseUnicodePropertiesOption
        };
        QRegularExpression number {
            QStringLiteral(
                "^(?<number>\\d{1,5})(?:[.．、]|[.．、:：]\\s*\\S.*|\\s+[^\\p{Ll}\\s].*)?$"),
            QRegularExpression::UseUnicodePropertiesOption
        };
    };

    const Rules& rules()
    {
        thread_local const Rules perThread;
        return perThread;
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

    bool closesQuotation(QChar c)
    {
        static constexpr char16_t closing[]
            = { u'"', u'\'', u'\u2019', u'\u201D', u'\u00BB', u'\u300D', u'\u300F' };
        return std::find(std::begin(closing), std::end(closing), c.unicode()) != std::end(closing);
    }

    bool endsSentence(QChar c)
    {
        static constexpr char16_t marks[]
            = { u'.', u'!', u'?', u',', u';', u':', u'\u3002', u'\uFF01', u'\uFF1F', u'\uFF0C',
                  u'\u3001', u'\uFF1B', u'\uFF1A', u'\uFF0E', u'\u2026', u'\u22EF' };
        return std::find(std::begin(marks), std::end(marks), c.unicode()) != std::end(marks);
    }

    // Titles end with what they like, an exclamation or a question among it, but not as a
    // sentence goes on or ends in prose: with a comma, a colon, an ellipsis, a Chinese full stop,
    // a full stop after a word ("Chapter 5." and "CHAPTER V." are titles), or dialogue closed.
    bool endsAsTitle(QStringView line)
    {
        qsizetype end = line.size();
        if (closesQuotation(line[end - 1])) {
            while (end > 0 && closesQuotation(line[end - 1]))
                --end;
            return end == 0 || !endsSentence(line[end - 1]);
        }
        const QChar last = line[end - 1];
        if (last == u'.' || last == u'\uFF0E')
            return end < 2 || !(line[end - 2].isLetter() && !line[end - 2].isUpper());
        return last == u'!' || last == u'?' || last == u'\uFF01' || last == u'\uFF1F'
            || !endsSentence(last);
    }

    std::optional<int> capturedNumber(const QRegularExpressionMatch& match)
    {
        return numeralValue(match.capturedView(u"number"));
    }

    std::optional<int> romanValue(QStringView numeral)
    {
        static const QString letters = QStringLiteral("IVXLCDM");
        static constexpr std::array<int, 7> values { 1, 5, 10, 50, 100, 500, 1000 };
        int total = 0;
        for (qsizetype i = 0; i < numeral.size(); ++i) {
            const qsizetype at = letters.indexOf(numeral[i].toUpper());
            if (at < 0)
                return std::nullopt;
            const qsizetype next
                = i + 1 < numeral.size() ? letters.indexOf(numeral[i + 1].toUpper()) : -1;
            total += next > at ? -values[size_t(at)] : values[size_t(at)];
        }
        return total > 0 ? std::optional(total) : std::nullopt;
    }

    std::optional<int> chineseValue(QStringView numeral)
    {
        static const QString digits = QStringLiteral("零一二三四五六七八九");
        static const QString formalDigits = QStringLiteral("〇壹贰叁肆伍陆柒捌玖");
        qint64 total = 0;
        qint64 section = 0;
        qint64 digit = -1;
        qint64 run = 0; // the digits written one after another, as in 一〇一
        bool units = false;
        for (const QChar c : numeral) {
            qsizetype value = digits.indexOf(c);
            if (value < 0)
                value = formalDigits.indexOf(c);
            if (c == u'两')
                value = 2;
            if (value >= 0) {
                digit = value;
                run = run * 10 + value;
                continue;
            }
            int multiplier = 0;
            if (c == u'十' || c == u'拾')
                multiplier = 10;
            else if (c == u'百' || c == u'佰')
                multiplier = 100;
            else if (c == u'千' || c == u'仟')
                multiplier = 1000;
            else if (c == u'万')
                multiplier = 10000;
            else
                return std::nullopt;
            units = true;
            if (multiplier == 10000) {
                total = (total + section + std::max<qint64>(digit, 0)) * 10000;
                section = 0;
            } else {
                section += (digit < 0 ? 1 : digit) * multiplier;
            }
            digit = -1;
        }
        const qint64 value = units ? total + section + std::max<qint64>(digit, 0) : run;
        return value <= 1'000'000'000 ? std::optional(int(value)) : std::nullopt;
    }

    std::optional<int> wordsValue(QStringView numeral)
    {
        static const QStringList small { "zero", "one", "two", "three", "four", "five", "six",
            "seven", "eight", "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen",
            "sixteen", "seventeen", "eighteen", "nineteen" };
        static const QStringList ordinals { "zeroth", "first", "second", "third", "fourth", "fifth",
            "sixth", "seventh", "eighth", "ninth", "tenth", "eleventh", "twelfth", "thirteenth",
            "fourteenth", "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth" };
        static const QStringList tens { "", "", "twenty", "thirty", "forty", "fifty", "sixty",
            "seventy", "eighty", "ninety" };
        static const QStringList tenths { "", "", "twentieth", "thirtieth", "fortieth",
            "fiftieth" };
        static const QStringList others { "premier", "première", "erstes", "erster", "zweites",
            "zweiter", "drittes", "dritter", "первая", "вторая", "третья", "четвертая", "четвёртая",
            "пятая", "первый", "второй", "третий" };
        static constexpr std::array<int, 17> otherValues { 1, 1, 1, 1, 2, 2, 3, 3, 1, 2, 3, 4, 4, 5,
            1, 2, 3 };
        QStringList words = numeral.toString().toLower().split(
            QRegularExpression(QStringLiteral("[-\\s]+")), Qt::SkipEmptyParts);
        if (!words.isEmpty() && words.front() == QLatin1String("the"))
            words.removeFirst();
        if (words.isEmpty())
            return std::nullopt;
        int total = 0;
        for (const QString& word : std::as_const(words)) {
            qsizetype at = -1;
            if ((at = small.indexOf(word)) >= 0 || (at = ordinals.indexOf(word)) >= 0)
                total += int(at);
            else if ((at = tens.indexOf(word)) >= 2 || (at = tenths.indexOf(word)) >= 2)
                total += int(at) * 10;
            else if (word == QLatin1String("hundred"))
                total = std::max(total, 1) * 100;
            else if ((at = others.indexOf(word)) >= 0)
                total += otherValues[size_t(at)];
            else
                return std::nullopt;
        }
        return total;
    }

    HeadingLine numberedLine(
        const QRegularExpressionMatch& match, HeadingLevel level, QStringView line)
    {
        return { HeadingKind::Chapter, level, capturedNumber(match), endsAsTitle(line) };
    }

    HeadingLine readNumbered(QStringView line)
    {
        const Rules& rule = rules();
        if (line.front().isDigit()) {
            const QRegularExpressionMatch match = rule.number.match(line);
            if (match.hasMatch())
                return { HeadingKind::Number, HeadingLevel::Chapter, capturedNumber(match),
                    endsAsTitle(line) };
            return {};
        }
        if (line.front() == QChar(chineseOrdinal)) {
            const QRegularExpressionMatch match = rule.chinese.match(line);
            if (match.hasMatch())
                return numberedLine(match,
                    chineseVolumeUnits.contains(match.capturedView(u"unit"))
                        ? HeadingLevel::Volume
                        : HeadingLevel::Chapter,
                    line);
        }
        if (line.front() == QChar(koreanOrdinal)) {
            const QRegularExpressionMatch match = rule.korean.match(line);
            if (match.hasMatch())
                return numberedLine(match,
                    koreanVolumeUnits.contains(match.capturedView(u"unit")) ? HeadingLevel::Volume
                                                                            : HeadingLevel::Chapter,
                    line);
        }
        const QRegularExpressionMatch words = rule.words.match(line);
        if (words.hasMatch())
            return numberedLine(words,
                words.capturedStart(u"volume") >= 0 || words.capturedStart(u"shortVolume") >= 0
                    ? HeadingLevel::Volume
                    : HeadingLevel::Chapter,
                line);
        if (rule.alone.match(line).hasMatch() || rule.chineseAlone.match(line).hasMatch())
            return { HeadingKind::Chapter, HeadingLevel::Chapter, std::nullopt, endsAsTitle(line) };
        return {};
    }

} // namespace

std::optional<int> numeralValue(QStringView numeral)
{
    if (numeral.isEmpty())
        return std::nullopt;
    if (std::all_of(numeral.begin(), numeral.end(), [](QChar c) { return c.digitValue() >= 0; })) {
        qint64 value = 0;
        for (const QChar c : numeral) {
            value = value * 10 + c.digitValue();
            if (value > 1'000'000'000)
                return std::nullopt;
        }
        return int(value);
    }
    if (std::all_of(
            numeral.begin(), numeral.end(), [](QChar c) { return chineseNumerals.contains(c); }))
        return chineseValue(numeral);
    if (const std::optional<int> roman = romanValue(numeral))
        return roman;
    return wordsValue(numeral);
}

HeadingLine readHeadingLine(QStringView line)
{
    line = line.trimmed();
    if (line.isEmpty() || line.size() > longestHeading)
        return {};
    if (mayBeNumbered(line)) {
        const HeadingLine numbered = readNumbered(line);
        if (numbered.kind != HeadingKind::None)
            return numbered;
    }
    if (isCapitalsLine(line))
        return { HeadingKind::Capitals, HeadingLevel::Chapter, std::nullopt, endsAsTitle(line) };
    return {};
}

namespace {

    // A short line of a kind that may head a chapter, where the scan found it.
    struct Candidate {
        size_t line = 0;
        Heading heading;
        HeadingKind kind = HeadingKind::None;
        bool alone = false;
        bool endsAsTitle = false;
    };

    // The candidates, in the order of their lines, as the rules of findHeadings choose among them.
    class Choice {
    public:
        explicit Choice(const std::vector<Candidate>& candidates)
            : candidates(candidates)
        {
        }

        std::vector<Heading> headings() const
        {
            std::vector<Heading> chosen = byWords();
            if (chosen.empty())
                chosen = byNumbers();
            if (chosen.empty())
                chosen = standingAlone();
            return chosen;
        }

    private:
        // The candidate on the line after the candidate i, if there is one.
        const Candidate* after(size_t i) const
        {
            return i + 1 < candidates.size() && candidates[i + 1].line == candidates[i].line + 1
                ? &candidates[i + 1]
                : nullptr;
        }

        // Whether the candidate i is an entry of a list of chapters: another line of its kind
        // follows it at once, save a volume's first chapter after it.
        bool listed(size_t i) const
        {
            const Candidate* next = after(i);
            return next && next->kind == candidates[i].kind
                && !(candidates[i].heading.level == HeadingLevel::Volume
                    && next->heading.level == HeadingLevel::Chapter);
        }

        // The candidates among lines (indexes into candidates) whose numbers run in order: one
        // more than one of the two numbers before of their level, or one less than one of the two
        // after, so that a line out of order between two chapters leaves them in order; and a
        // volume followed at once by a chapter.
        std::vector<bool> inOrder(const std::vector<size_t>& lines) const
        {
            std::vector<bool> ordered(lines.size());
            for (const HeadingLevel level : { HeadingLevel::Volume, HeadingLevel::Chapter }) {
                std::vector<size_t> numbered;
                for (size_t k = 0; k < lines.size(); ++k) {
                    const Heading& heading = candidates[lines[k]].heading;
                    if (heading.level == level && heading.number)
                        numbered.push_back(k);
                }
                const auto numberOf
                    = [&](size_t j) { return *candidates[lines[numbered[j]]].heading.number; };
                for (size_t j = 0; j < numbered.size(); ++j) {
                    const int number = numberOf(j);
                    bool runs = false;
                    for (size_t step = 1; step <= 2 && !runs; ++step) {
                        runs = (j >= step && numberOf(j - step) + 1 == number)
                            || (j + step < numbered.size() && numberOf(j + step) == number + 1);
                    }
                    const Candidate* next = after(lines[numbered[j]]);
                    ordered[numbered[j]] = runs
                        || (level == HeadingLevel::Volume && next
                            && next->kind == HeadingKind::Chapter
                            && next->heading.level == HeadingLevel::Chapter);
                }
            }
            return ordered;
        }

        std::vector<Heading> byWords() const
        {
            std::vector<size_t> lines;
            for (size_t i = 0; i < candidates.size(); ++i) {
                const Candidate& line = candidates[i];
                if (line.kind == HeadingKind::Chapter
                    && (line.alone || (line.endsAsTitle && !listed(i))))
                    lines.push_back(i);
            }
            const std::vector<bool> ordered = inOrder(lines);
            const auto numbered = std::count_if(lines.begin(), lines.end(),
                [this](size_t i) { return candidates[i].heading.number.has_value(); });
            const auto inSequence = std::count(ordered.begin(), ordered.end(), true);
            const bool runInOrder = inSequence >= 3 && inSequence * 3 >= numbered * 2;
            std::vector<Heading> chosen;
            bool anyNumbered = false;
            bool volumesHoldChapters = false;
            bool inVolume = false;
            for (size_t k = 0; k < lines.size(); ++k) {
                const Candidate& line = candidates[lines[k]];
                if (!line.alone && !(runInOrder && (ordered[k] || !line.heading.number)))
                    continue;
                chosen.push_back(line.heading);
                anyNumbered = anyNumbered || line.heading.number;
                volumesHoldChapters = volumesHoldChapters
                    || (inVolume && line.heading.level == HeadingLevel::Chapter);
                inVolume = inVolume || line.heading.level == HeadingLevel::Volume;
            }
            if (!anyNumbered)
                return {};
            if (!volumesHoldChapters) {
                for (Heading& heading : chosen)
                    heading.level = HeadingLevel::Chapter;
            }
            return chosen;
        }

        std::vector<Heading> byNumbers() const
        {
            std::vector<size_t> lines;
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (candidates[i].kind == HeadingKind::Number && candidates[i].endsAsTitle
                    && !listed(i))
                    lines.push_back(i);
            }
            const std::vector<bool> ordered = inOrder(lines);
            std::vector<Heading> chosen;
            for (size_t k = 0; k < lines.size(); ++k) {
                if (!ordered[k])
                    continue;
                const Heading& heading = candidates[lines[k]].heading;
                // Numbers that start again are lists' items.
                if (!chosen.empty() && *chosen.back().number >= *heading.number)
                    return {};
                chosen.push_back(heading);
            }
            const auto inSequence = qsizetype(chosen.size());
            if (inSequence < 5 || inSequence * 3 < qsizetype(lines.size()) * 2)
                return {};
            return chosen;
        }

        std::vector<Heading> standingAlone() const
        {
            std::vector<Heading> chosen;
            for (const Candidate& line : candidates) {
                // A numbered line in capitals ("2. APT") is one as it always was.
                if (line.alone
                    && (line.kind == HeadingKind::Capitals || isCapitalsLine(line.heading.title)
                        || (line.kind == HeadingKind::Chapter && !line.heading.number))) {
                    chosen.push_back(line.heading);
                    chosen.back().level = HeadingLevel::Chapter;
                }
            }
            return chosen;
        }

        const std::vector<Candidate>& candidates;
    };

    // The scan of one text: the paragraphs of a window of it at a time, each a line. A line's
    // length, from the paragraph starts alone, says whether it may be a heading; only such a
    // line, and the short lines about it that may be blank, are read, so that a large book is
    // read no more than its headings need, and of a line read only its first units unless they
    // start as a heading does.
    class HeadingScan {
    public:
        HeadingScan(const LoadedText& text, const ParagraphStarts& starts,
            const QRegularExpression* pattern)
            : reading(text)
            , starts(starts)
            , pattern(pattern)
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

        std::vector<Heading> found() const
        {
            return pattern ? matched : Choice(candidates).headings();
        }

    private:
        qsizetype lengthOf(size_t i) const
        {
            return paragraphEnd(starts, i, reading.size()) - starts[i];
        }

        qsizetype indentOf(size_t i, qsizetype length) const
        {
            qsizetype indent = 0;
            while (indent < length && reading.at(starts[i] + indent).isSpace())
                ++indent;
            return indent;
        }

        bool isBlankLine(size_t i) const
        {
            const qsizetype length = lengthOf(i);
            return length <= longestBlank && indentOf(i, length) == length;
        }

        void lookAt(size_t i)
        {
            const qsizetype length = lengthOf(i);
            if (length == 0 || length > longestHeading + longestBlank)
                return;
            // Only a line whose neighbours are short may stand alone between blank lines.
            const bool mayStandAlone = i + 1 < starts.size() && lengthOf(i + 1) <= longestBlank
                && (i == 0 || lengthOf(i - 1) <= longestBlank);
            const size_t from = mayStandAlone && i > 0 ? i - 1 : i;
            const size_t to = mayStandAlone ? i + 1 : i;
            reading.cover(starts[from], paragraphEnd(starts, to, reading.size()));
            const qsizetype indent = indentOf(i, length);
            if (indent == length)
                return;
            if (pattern) {
                lookAtWithPattern(i, indent, length);
                return;
            }
            std::array<QChar, headLooked> head;
            const qsizetype headLength = std::min(headLooked, length - indent);
            for (qsizetype k = 0; k < headLength; ++k)
                head[size_t(k)] = reading.at(starts[i] + indent + k);
            const bool numbered = mayBeNumbered(QStringView(head.data(), headLength));
            const bool alone
                = mayStandAlone && (i == 0 || isBlankLine(i - 1)) && isBlankLine(i + 1);
            if (!numbered && !alone)
                return;
            const QString line = reading.mid(starts[i], length);
            const HeadingLine read = readHeadingLine(line);
            if (read.kind == HeadingKind::None || (read.kind == HeadingKind::Capitals && !alone))
                return;
            candidates.push_back(
                { i, { starts[i] + indent, line.simplified(), read.level, read.number }, read.kind,
                    alone, read.endsAsTitle && !goesOnInSmallLetters(i) });
        }

        // Whether the line after the line i starts with a small letter, after a few spaces at
        // most: the line i is then a paragraph's first ("1. You may copy and distribute"), not a
        // title.
        bool goesOnInSmallLetters(size_t i)
        {
            if (i + 1 >= starts.size())
                return false;
            const qsizetype looked = std::min(lengthOf(i + 1), longestBlank + 1);
            reading.cover(starts[i], starts[i + 1] + looked);
            const qsizetype indent = indentOf(i + 1, looked);
            return indent < looked && reading.at(starts[i + 1] + indent).isLower();
        }

        void lookAtWithPattern(size_t i, qsizetype indent, qsizetype length)
        {
            const QString line = reading.mid(starts[i], length).trimmed();
            if (line.size() > longestHeading)
                return;
            const QRegularExpressionMatch match = pattern->match(line);
            if (!match.hasMatch())
                return;
            matched.push_back({ starts[i] + indent, line.simplified(),
                match.capturedStart(u"volume") >= 0 ? HeadingLevel::Volume : HeadingLevel::Chapter,
                numeralValue(match.capturedView(u"number")) });
        }

        ForwardReading reading;
        const ParagraphStarts& starts;
        const QRegularExpression* pattern;
        std::vector<Candidate> candidates;
        std::vector<Heading> matched;
    };

} // namespace

std::vector<Heading> findHeadings(const LoadedText& text, const ParagraphStarts& starts,
    const std::function<bool()>& stop, const QRegularExpression& pattern)
{
    // The reader's pattern compiled afresh, so that no other thread matches with it meanwhile.
    const QRegularExpression own(pattern.pattern(), pattern.patternOptions());
    const bool patterned = !pattern.pattern().isEmpty() && own.isValid();
    HeadingScan scan(text, starts, patterned ? &own : nullptr);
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

const Heading* volumeOf(const std::vector<Heading>& headings, const Heading& chapter)
{
    if (chapter.level == HeadingLevel::Volume)
        return nullptr;
    for (auto at = std::make_reverse_iterator(headings.begin() + (&chapter - headings.data()));
         at != headings.rend(); ++at) {
        if (at->level == HeadingLevel::Volume)
            return &*at;
    }
    return nullptr;
}

} // namespace book
