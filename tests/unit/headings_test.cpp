// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/chinesenumeral.h"
#include "book/bookreading.h"
#include "book/headings.h"
#include "book/linebreaks.h"
#include "book/loadedtext.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Tests how a single line is read as a heading, how numerals get their values, and how a scan of a
// whole book picks its headings. Table rows give short lines and small books with the results
// expected. For the scan there is also a second, plain implementation, plainHeadings, which reads
// every line and is compared with book::findHeadings on some of the tables and on hundreds of
// random books written to files. The enums are declared as metatypes so that they can be columns
// of a test table.
Q_DECLARE_METATYPE(book::HeadingKind)
Q_DECLARE_METATYPE(book::HeadingLevel)

namespace {

// The paragraph starts that go with a text: 0 first, then the place after each line feed. "a\nb\n"
// gives 0, 2 and 4, where 4 is the text's size and stands for the empty line after the last line
// feed.
book::ParagraphStarts paragraphStarts(const QString& text)
{
    book::ParagraphStarts starts { 0 };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            starts.push_back(qint32(i + 1));
    }
    return starts;
}

// Scans a text held in memory, with no file behind it and nothing to stop the scan. The starts are
// made from the same string, so the two agree. Left out, the pattern is an empty one and the
// built-in rules apply.
std::vector<book::Heading> headingsOf(
    const QString& text, const QRegularExpression& pattern = QRegularExpression())
{
    const book::LoadedText loaded(text);
    return book::findHeadings(loaded, paragraphStarts(text), {}, pattern);
}

QStringList titles(const std::vector<book::Heading>& headings)
{
    QStringList found;
    for (const book::Heading& heading : headings)
        found.append(heading.title);
    return found;
}

// Each heading as "title", its level and number after it: "第一卷 风 [volume 1]".
QStringList described(const std::vector<book::Heading>& headings)
{
    QStringList found;
    for (const book::Heading& heading : headings) {
        // A heading without a number gets a dash, as in "Prologue [chapter -]", so that a missing
        // number can't be taken for a zero.
        QString number = heading.number ? QString::number(*heading.number) : QStringLiteral("-");
        found.append(
            QStringLiteral("%1 [%2 %3]")
                .arg(heading.title,
                    heading.level == book::HeadingLevel::Volume ? QStringLiteral("volume")
                                                                : QStringLiteral("chapter"),
                    number));
    }
    return found;
}

// The plain model: every line of the whole text read and judged, then the rules of findHeadings
// applied to the lines a heading may be, each looked up where it is needed.
std::vector<book::Heading> plainHeadings(const QString& text)
{
    // Splitting keeps empty lines, so a text that ends in a line feed gets an empty last line.
    // That line lets a heading just before it count as having a blank line below.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A blank line is empty or up to 16 characters of white space. One of 17 spaces is no longer
    // blank, and a heading beside it doesn't stand alone.
    const auto blank
        = [&lines](qsizetype i) { return lines[i].size() <= 16 && lines[i].trimmed().isEmpty(); };
    // A line that may be a heading: its index among all the lines, the heading it would become,
    // what was read from it, and whether blank lines lie about it. The index is kept because lines
    // that can't be headings are left out, so neighbours in the list need not be neighbours in the
    // text.
    struct Line {
        qsizetype index;
        book::Heading heading;
        book::HeadingLine read;
        bool alone;
    };
    std::vector<Line> read;
    qsizetype position = 0;
    // The position moves on in the loop's own step, so the lines skipped by continue are counted
    // too. The 1 is for the line feed that splitting took away.
    for (qsizetype i = 0; i < lines.size(); position += lines[i].size() + 1, ++i) {
        // A line of 116 characters is still read; one of 117 is not, whatever it begins with.
        if (lines[i].size() > 116)
            continue;
        book::HeadingLine line = book::readHeadingLine(lines[i]);
        if (i + 1 < lines.size()) {
            const QString& next = lines[i + 1];
            // Finds the next line's first character that is no white space. If it is a small
            // letter and at most 16 characters of white space precede it, the sentence runs on, so
            // this line is the start of a paragraph and not a title. For "1. You may copy and
            // distribute verbatim" followed by "   copies of the Program." the place is 3 and the
            // letter c, so endsAsTitle becomes false. The test against the size keeps a blank next
            // line from being indexed past its end.
            const qsizetype start = std::find_if(next.begin(), next.end(), [](QChar c) {
                return !c.isSpace();
            }) - next.begin();
            line.endsAsTitle = line.endsAsTitle
                && !(start <= 16 && start < next.size() && next[start].isLower());
        }
        // The first line needs no blank line above it, but the last line of a text never stands
        // alone, because a blank line must follow.
        const bool alone = (i == 0 || blank(i - 1)) && i + 1 < lines.size() && blank(i + 1);
        // Capitals count for something only between blank lines, so such a line inside a paragraph
        // is dropped here and can't affect the rules below.
        if (line.kind == book::HeadingKind::None
            || (line.kind == book::HeadingKind::Capitals && !alone))
            continue;
        // The heading's position is that of its first visible character, not of the line's start.
        // The title is simplified, with its ends trimmed and inner runs of white space made one
        // space, so its length can differ from the line's.
        const qsizetype indent = std::find_if(lines[i].begin(), lines[i].end(), [](QChar c) {
            return !c.isSpace();
        }) - lines[i].begin();
        read.push_back({ i, { position + indent, lines[i].simplified(), line.level, line.number },
            line, alone });
    }
    // Looks up a line by its index in the text and gives null when that line is no possible
    // heading. The pointers stay good because the list doesn't grow after this.
    const auto lineAt = [&read](qsizetype index) -> const Line* {
        for (const Line& line : read) {
            if (line.index == index)
                return &line;
        }
        return nullptr;
    };
    // A line followed at once by another of its kind is an entry of a list, such as a table of
    // contents. The exception is a volume followed by a chapter, as a volume's heading often sits
    // right on top of its first chapter.
    const auto listed = [&lineAt](const Line& line) {
        const Line* next = lineAt(line.index + 1);
        return next && next->read.kind == line.read.kind
            && !(line.read.level == book::HeadingLevel::Volume
                && next->read.level == book::HeadingLevel::Chapter);
    };
    // A line runs in order when a near neighbour of its level has the number just below it,
    // before, or just above it, after. Two numbered neighbours are tried on each side, so one
    // stray line doesn't break a run: in 4, 3, 5 the 5 passes over the 3 and finds the 4. Lines of
    // the other level or without a number are passed over and don't use up a try.
    const auto inOrder = [&lineAt](const std::vector<Line>& lines, size_t k) {
        const Line& line = lines[k];
        if (!line.read.number)
            return false;
        const int number = *line.read.number;
        int looked = 0;
        // The index is compared before it is lowered, so the first line, with k at 0, has nothing
        // to look at and the loop ends at once.
        for (size_t before = k; before-- > 0 && looked < 2;) {
            if (lines[before].read.level == line.read.level && lines[before].read.number) {
                if (*lines[before].read.number + 1 == number)
                    return true;
                ++looked;
            }
        }
        looked = 0;
        for (size_t after = k + 1; after < lines.size() && looked < 2; ++after) {
            if (lines[after].read.level == line.read.level && lines[after].read.number) {
                if (*lines[after].read.number == number + 1)
                    return true;
                ++looked;
            }
        }
        // A numbered volume directly above a chapter counts as in order without any neighbour of
        // its own level. This is what keeps the heading of a book's only volume.
        const Line* next = lineAt(line.index + 1);
        return line.read.level == book::HeadingLevel::Volume && next
            && next->read.kind == book::HeadingKind::Chapter
            && next->read.level == book::HeadingLevel::Chapter;
    };

    // The lines led by a heading word or sign that are worth counting. One between blank lines is
    // taken however it ends; any other must end as a title and not be an entry of a list.
    std::vector<Line> words;
    for (const Line& line : read) {
        if (line.read.kind == book::HeadingKind::Chapter
            && (line.alone || (line.read.endsAsTitle && !listed(line))))
            words.push_back(line);
    }
    int numbered = 0;
    int ordered = 0;
    // Both counts are needed before any line can be chosen, since whether a line without blank
    // lines is a heading depends on how the whole book is numbered.
    for (size_t k = 0; k < words.size(); ++k) {
        numbered += words[k].read.number ? 1 : 0;
        ordered += inOrder(words, k) ? 1 : 0;
    }
    std::vector<book::Heading> chapters;
    for (size_t k = 0; k < words.size(); ++k) {
        // A line standing alone is always a heading. The others need at least three lines in
        // order, and these must be two thirds or more of the numbered ones. With numbers 1, 2, 3,
        // 4, 3, 5 five of six are in order, 15 against 12, so the rule holds and just the second 3
        // is left out. A line without a number, such as a prologue, comes in with the rest.
        if (words[k].alone
            || (ordered >= 3 && ordered * 3 >= numbered * 2
                && (inOrder(words, k) || !words[k].read.number)))
            chapters.push_back(words[k].heading);
    }
    // One numbered chapter settles the matter: the rules for plain numbers and capitals below are
    // then not tried at all. Headings without any number, such as a lone prologue, don't settle
    // it.
    if (std::any_of(chapters.begin(), chapters.end(),
            [](const book::Heading& heading) { return heading.number.has_value(); })) {
        // Looks for a volume with a chapter anywhere after it. Without such a pair the volumes
        // hold nothing, and every heading becomes a chapter: "BOOK I", "BOOK II" and "BOOK III"
        // end up on the chapter level.
        bool held = false;
        for (size_t k = 0; k < chapters.size() && !held; ++k) {
            for (size_t before = 0; before < k && !held; ++before)
                held = chapters[before].level == book::HeadingLevel::Volume
                    && chapters[k].level == book::HeadingLevel::Chapter;
        }
        for (book::Heading& heading : chapters)
            heading.level = held ? heading.level : book::HeadingLevel::Chapter;
        return chapters;
    }

    // The second rule, for books headed by bare numbers or numbered titles. Standing alone doesn't
    // help here: each line must end as a title and not be followed at once by another number line.
    std::vector<Line> numbers;
    for (const Line& line : read) {
        if (line.read.kind == book::HeadingKind::Number && line.read.endsAsTitle && !listed(line))
            numbers.push_back(line);
    }
    std::vector<book::Heading> numberedLines;
    // The kept numbers must rise through the whole book. Lists that begin again, 1, 2, 3, 1, 2, 3,
    // 4, have every line in order, but the 1 after the 3 clears this flag and none of them is
    // taken.
    bool growing = true;
    for (size_t k = 0; k < numbers.size(); ++k) {
        // Lines without a number are never in order and stop here, so the numbers compared below
        // do exist.
        if (!inOrder(numbers, k))
            continue;
        growing = growing
            && (numberedLines.empty() || *numberedLines.back().number < *numbers[k].read.number);
        numberedLines.push_back(numbers[k].heading);
    }
    // Asks for more than the rule for chapters does: five kept lines at least, and again two
    // thirds of the candidates. Six numbered titles pass; three don't, even when they run in
    // order.
    if (growing && numberedLines.size() >= 5 && numberedLines.size() * 3 >= numbers.size() * 2)
        return numberedLines;

    // No small letter and at least two capitals. A line such as "1. APT" is read as a number, not
    // as capitals, and gets its chance here; "12" has no capitals and fails.
    const auto inCapitals = [](const QString& line) {
        return std::none_of(line.begin(), line.end(), [](QChar c) { return c.isLower(); })
            && std::count_if(line.begin(), line.end(), [](QChar c) { return c.isUpper(); }) >= 2;
    };
    // The last rule, reached when neither chapters nor numbers gave a result. It takes lines
    // between blank lines that are in capitals, or that are heading words without a number.
    std::vector<book::Heading> alone;
    for (const Line& line : read) {
        if (line.alone
            && (line.read.kind == book::HeadingKind::Capitals || inCapitals(line.heading.title)
                || (line.read.kind == book::HeadingKind::Chapter && !line.read.number))) {
            alone.push_back(line.heading);
            // There are no volumes under this rule, so the level read from the line is replaced.
            alone.back().level = book::HeadingLevel::Chapter;
        }
    }
    return alone;
}

// Lines of the kinds a heading scan tells apart: headings, blank lines of spaces, short lines
// and long ones.
QString randomLine(QRandomGenerator& random, bool wide)
{
    // Several entries sit on the edges of the rules: 16 spaces are blank and 17 are not, 116
    // letters are still read, and "Chapter " with 110 letters after it makes 118, too long. The
    // empty line is there three times to make blank neighbours likely.
    static const QStringList lines { "", "", "", "   ", " \t", "Chapter 7",
        "  CHAPTER XII. THE PIT ", "THE END", "The end.", "Book Two", "x", QString(16, u' '),
        QString(17, u' '), QString(70, u'a'), QString(116, u'B'), "Chapter " + QString(110, u'C'),
        "and so it went on, as it had before, into the night.", "Caf\u00E9 ", "Prologue",
        "Chapter and verse, he said.", "12", "001. The Gate", "2. APT TOOLS" };
    static const QStringList wideLines { "\u0413\u043B\u0430\u0432\u0430 3",
        "\u7B2C\u5341\u4E8C\u7AE0 \u98CE\u96EA", "\u3000\u3000\u96E8\u505C\u4E4B\u540E\u3002",
        "\u5E8F\u7AE0", "\u7B2C\u4E09\u7AE0\u8BF4\u7684\u662F\u2026\u2026" };
    // About one line in six is wide in a wide book. In a narrow one they must stay out, or its
    // text would no longer fit one byte a character.
    if (wide && random.bounded(6) == 0)
        return wideLines.at(random.bounded(int(wideLines.size())));
    return lines.at(random.bounded(int(lines.size())));
}

// A heading of the style for the number: Chinese, English, Russian, Korean, a number alone.
QString headingLine(int style, int number)
{
    switch (style) {
    case 0:
        return QStringLiteral("\u7B2C%1\u7AE0 \u5C71\u95E8").arg(chineseNumeral(number));
    case 1:
        // The number is padded with zeros to three digits, so 7 gives "Chapter 007: The Crossing",
        // and the reader must see 7 in it.
        return QStringLiteral("Chapter %1: The Crossing").arg(number, 3, 10, QLatin1Char('0'));
    case 2:
        return QStringLiteral("\u0413\u041B\u0410\u0412\u0410 %1").arg(number);
    case 3:
        return QStringLiteral("\uC81C%1\uD654").arg(number);
    default:
        return QStringLiteral("%1. The Gate").arg(number, 3, 10, QLatin1Char('0'));
    }
}

// A book of chapters of one style, their headings with blank lines about them or without,
// their numbers mostly in order, among paragraphs and the lines of randomLine: now and then a
// volume, a number out of order, a list of chapters.
QString randomBook(QRandomGenerator& random, bool wide)
{
    // Chinese, Russian and Korean headings only in a book of more than one byte a character.
    const int style = wide ? random.bounded(5) : (random.bounded(2) == 0 ? 1 : 4);
    // The lines are gathered in a list and joined at the end, so the last one has no line feed
    // after it. With no chapters drawn the book is empty, which the scan has to take as well.
    QStringList lines;
    int number = 1;
    for (int chapter = random.bounded(0, 12); chapter > 0; --chapter) {
        const bool blankLines = random.bounded(3) == 0;
        // One draw decides among the oddities, so a chapter gets at most one of them. A 0 adds a
        // volume in a wide book and does nothing in a narrow one.
        const int odds = random.bounded(20);
        if (odds == 0 && wide)
            lines << QStringLiteral("\u7B2C%1\u5377").arg(chineseNumeral(random.bounded(1, 3)));
        else if (odds == 1)
            number = random.bounded(1, 9); // out of order
        else if (odds == 2) {
            // Three headings in a row look like a table of contents. Without blank lines the
            // chapter's own heading follows directly, so the third entry is also followed by a
            // line of its kind.
            for (int entry = 1; entry <= 3; ++entry) // a list of chapters
                lines << headingLine(style, entry);
        }
        // The same flag adds the line above and the one below, so such a heading stands alone;
        // without it the heading depends on the order of the numbers.
        if (blankLines)
            lines << QString();
        lines << headingLine(style, number++);
        if (blankLines)
            lines << QString();
        // From none to four lines. With none, two chapter headings can touch, and the scan then
        // has to treat the first as an entry of a list.
        for (int line = random.bounded(0, 5); line > 0; --line) {
            lines << (random.bounded(3) == 0
                    ? randomLine(random, wide)
                    : QStringLiteral("    and so it went on, as it had before, into the night."));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which Qt Test
// runs once for each row; the slots without such a partner run once. No state is kept between
// them.
class HeadingsTest : public QObject {
    Q_OBJECT
private slots:
    void tellsAHeadingLine_data();
    void tellsAHeadingLine();
    void readsAHeadingLine_data();
    void readsAHeadingLine();
    void readsANumeral_data();
    void readsANumeral();
    void findsLinesStandingAlone_data();
    void findsLinesStandingAlone();
    void findsHeadingsWithoutBlankLines_data();
    void findsHeadingsWithoutBlankLines();
    void tellsVolumesFromChapters_data();
    void tellsVolumesFromChapters();
    void takesTheReadersPattern_data();
    void takesTheReadersPattern();
    void headingStartsAtItsFirstCharacter();
    void capitalsCountOnlyWithoutChapters();
    void stopsWhenAsked();
    void findsWhatThePlainScanFinds();
};

// Rows for the kind of a line alone, with nothing known of its neighbours.
void HeadingsTest::tellsAHeadingLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<book::HeadingKind>("kind");
    const auto chapter = book::HeadingKind::Chapter;
    const auto none = book::HeadingKind::None;
    const auto capitals = book::HeadingKind::Capitals;
    QTest::newRow("a number") << "Chapter 1" << chapter;
    QTest::newRow("Roman, with a title") << "CHAPTER XII. THE PIT" << chapter;
    QTest::newRow("small Roman") << "Chapter iv" << chapter;
    QTest::newRow("a number word") << "Book Two" << chapter;
    QTest::newRow("the ordinal") << "Chapter the First" << chapter;
    QTest::newRow("a title after a dash") << "Part 3 — The Return" << chapter;
    QTest::newRow("a title after a space") << "Chapter 7 The Storm" << chapter;
    QTest::newRow("indented") << "    ACT III" << chapter;
    QTest::newRow("Russian") << "Глава 3" << chapter;
    QTest::newRow("German") << "Kapitel 12" << chapter;
    QTest::newRow("French") << "Chapitre premier" << chapter;
    QTest::newRow("Chinese with a title") << "第十二章 风雪" << chapter;
    QTest::newRow("Chinese, Arabic numerals") << "第3回" << chapter;
    QTest::newRow("a word that is no number") << "Chapter and verse were quoted" << none;
    // A number followed by a word in small letters is a sentence, while "Chapter 7 The Storm"
    // above has a capital and is a title.
    QTest::newRow("a sentence after the number") << "Chapter 3 was the longest" << none;
    // C is a Roman numeral, but the whole word must be one, so "Club" is no number.
    QTest::newRow("a word starting as a numeral") << "Book Club" << none;
    QTest::newRow("no number") << "Chapter" << none;
    QTest::newRow("lower case keyword") << "chapter 5" << none;
    QTest::newRow("Chinese without a numeral") << "第章" << none;
    QTest::newRow("capitals") << "THE END OF THE WORLD" << capitals;
    // One capital is too few for a line of capitals, which keeps initials and single letters out.
    QTest::newRow("one capital") << "I." << none;
    QTest::newRow("mixed case") << "The End" << none;
    // The line has 130 characters. It would be a chapter by its start, so the length alone makes
    // it none.
    QTest::newRow("too long for a heading") << "CHAPTER 1 " + QString(120, 'A') << none;
}

void HeadingsTest::tellsAHeadingLine()
{
    QFETCH(QString, line);
    QTEST(book::headingKind(line), "kind");
}

// The patterns of each script, and their near misses: the kind, the level, the number (-1 for
// none), and whether the line ends as a title may among paragraphs.
void HeadingsTest::readsAHeadingLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<book::HeadingKind>("kind");
    QTest::addColumn<book::HeadingLevel>("level");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("endsAsTitle");
    const auto chapter = book::HeadingKind::Chapter;
    const auto none = book::HeadingKind::None;
    const auto numberKind = book::HeadingKind::Number;
    const auto inChapter = book::HeadingLevel::Chapter;
    const auto inVolume = book::HeadingLevel::Volume;

    QTest::newRow("Chinese numerals")
        << "第一百二十三章 山门" << chapter << inChapter << 123 << true;
    QTest::newRow("Chinese, no space") << "第五章山门" << chapter << inChapter << 5 << true;
    QTest::newRow("Chinese, Arabic") << "第1章" << chapter << inChapter << 1 << true;
    QTest::newRow("Chinese, full-width") << "第０１章 雨停" << chapter << inChapter << 1 << true;
    QTest::newRow("Chinese, spaces") << "第 12 章 风雪" << chapter << inChapter << 12 << true;
    // Two thousands and, after the zero, five: 2 x 1000 + 5 = 2005. The zero sign only marks the
    // skipped places.
    QTest::newRow("Chinese, two thousand and five")
        << "第两千零五章" << chapter << inChapter << 2005 << true;
    QTest::newRow("Chinese, ten thousand")
        << "第一万零一章" << chapter << inChapter << 10001 << true;
    QTest::newRow("Chinese, 回") << "第三回 宴桃园" << chapter << inChapter << 3 << true;
    QTest::newRow("Chinese, 节") << "第二节" << chapter << inChapter << 2 << true;
    QTest::newRow("Japanese, 話") << "第3話 出会い" << chapter << inChapter << 3 << true;
    QTest::newRow("Chinese, 话") << "第4话" << chapter << inChapter << 4 << true;
    QTest::newRow("Chinese volume, 卷") << "第一卷 风起" << chapter << inVolume << 1 << true;
    QTest::newRow("Chinese volume, 集") << "第二集" << chapter << inVolume << 2 << true;
    QTest::newRow("Chinese volume, 部") << "第三部 归来" << chapter << inVolume << 3 << true;
    QTest::newRow("Chinese volume, 篇") << "第四篇" << chapter << inVolume << 4 << true;
    QTest::newRow("Chinese with a question") << "第九章 谁？" << chapter << inChapter << 9 << true;
    // The start is that of a chapter, so the kind and the number are still given. The full stop at
    // the end makes endsAsTitle false, and the line can then be a heading only between blank
    // lines.
    QTest::newRow("Chinese dialogue")
        << "第三章说的是那一天的事。" << chapter << inChapter << 3 << false;
    // A question mark may end a title, as in the row for chapter nine above, but not when a
    // closing quote follows it.
    QTest::newRow("Chinese dialogue in quotes")
        << "第三章说的是什么？”" << chapter << inChapter << 3 << false;
    QTest::newRow("Chinese, trailing off")
        << "第三章说的是……" << chapter << inChapter << 3 << false;
    // There is a numeral here but no sign for a chapter or a volume after it, so the line is
    // nothing.
    QTest::newRow("Chinese, not a chapter") << "第一次见面" << none << inChapter << -1 << false;
    QTest::newRow("Chinese, no numeral") << "第几章" << none << inChapter << -1 << false;
    QTest::newRow("序章") << "序章" << chapter << inChapter << -1 << true;
    QTest::newRow("楔子 with a title") << "楔子 山雨欲来" << chapter << inChapter << -1 << true;
    QTest::newRow("引子") << "引子" << chapter << inChapter << -1 << true;
    QTest::newRow("序言") << "序言" << chapter << inChapter << -1 << true;
    QTest::newRow("前言") << "前言" << chapter << inChapter << -1 << true;
    QTest::newRow("尾声") << "尾声" << chapter << inChapter << -1 << true;
    // The numeral after this word is not taken as the heading's number, so the expected value is
    // -1.
    QTest::newRow("番外 with a number") << "番外一 旧事" << chapter << inChapter << -1 << true;
    QTest::newRow("后记") << "后记" << chapter << inChapter << -1 << true;
    QTest::newRow("终章") << "终章：归来" << chapter << inChapter << -1 << true;
    // These words open common sentences too. They count when they stand alone or when a space or
    // colon comes before the title, not when the text simply runs on.
    QTest::newRow("序言 in a sentence")
        << "序言很长，我没有读完。" << none << inChapter << -1 << false;
    QTest::newRow("尾声 in a sentence") << "尾声响起" << none << inChapter << -1 << false;

    QTest::newRow("Chapter 5") << "Chapter 5" << chapter << inChapter << 5 << true;
    QTest::newRow("Chapter 005: a title")
        << "Chapter 005: The V Crossing" << chapter << inChapter << 5 << true;
    QTest::newRow("CHAPTER 12 - a title")
        << "CHAPTER 12 - The Long Night" << chapter << inChapter << 12 << true;
    QTest::newRow("Ch. 12") << "Ch. 12" << chapter << inChapter << 12 << true;
    QTest::newRow("Ch.12, no space") << "Ch.12 The Gate" << chapter << inChapter << 12 << true;
    QTest::newRow("Chapter.001") << "Chapter.001" << chapter << inChapter << 1 << true;
    QTest::newRow("a full stop after the number")
        << "Chapter 5." << chapter << inChapter << 5 << true;
    // The full stop belongs to the numeral here, so the line still ends as a title, unlike a
    // sentence that ends in one.
    QTest::newRow("Roman and a full stop") << "CHAPTER V." << chapter << inChapter << 5 << true;
    QTest::newRow("a word number") << "Chapter Twenty-One" << chapter << inChapter << 21 << true;
    QTest::newRow("Prologue") << "Prologue" << chapter << inChapter << -1 << true;
    QTest::newRow("Prologue: a title")
        << "Prologue: The Fall" << chapter << inChapter << -1 << true;
    QTest::newRow("EPILOGUE") << "EPILOGUE" << chapter << inChapter << -1 << true;
    QTest::newRow("Interlude") << "Interlude" << chapter << inChapter << -1 << true;
    QTest::newRow("Book II") << "Book II" << chapter << inVolume << 2 << true;
    QTest::newRow("Part Three") << "Part Three" << chapter << inVolume << 3 << true;
    QTest::newRow("Volume 2") << "Volume 2" << chapter << inVolume << 2 << true;
    QTest::newRow("Vol. 3") << "Vol. 3: The End" << chapter << inVolume << 3 << true;
    QTest::newRow("ACT III") << "ACT III" << chapter << inVolume << 3 << true;
    QTest::newRow("Chapter and verse")
        << "Chapter and verse, he said." << none << inChapter << -1 << false;
    QTest::newRow("Prologue in a sentence")
        << "Prologue to the story was long" << none << inChapter << -1 << false;
    QTest::newRow("chapter in small letters") << "chapter 5" << none << inChapter << -1 << false;
    // After a colon even small letters are let through, so this is a chapter with the number 5.
    // Its closing full stop is what keeps it from being a heading inside a text.
    QTest::newRow("Chapter, a sentence ending")
        << "Chapter 5: he said so." << chapter << inChapter << 5 << false;
    QTest::newRow("Chapter, a comma") << "Chapter 5, then," << chapter << inChapter << 5 << false;
    // The heading word must end where it seems to; more letters after it make another word.
    QTest::newRow("Chapterhouse") << "Chapterhouse 5" << none << inChapter << -1 << false;

    QTest::newRow("Глава 5") << "Глава 5" << chapter << inChapter << 5 << true;
    QTest::newRow("ГЛАВА V") << "ГЛАВА V" << chapter << inChapter << 5 << true;
    QTest::newRow("Глава пятая") << "Глава пятая" << chapter << inChapter << 5 << true;
    QTest::newRow("Том 2") << "Том 2" << chapter << inVolume << 2 << true;
    QTest::newRow("ЧАСТЬ 1") << "ЧАСТЬ 1" << chapter << inVolume << 1 << true;
    QTest::newRow("Пролог") << "Пролог" << chapter << inChapter << -1 << true;
    QTest::newRow("глава in small letters") << "глава 5" << none << inChapter << -1 << false;
    QTest::newRow("Глава in a sentence")
        << "Глава 5 была длинной" << none << inChapter << -1 << false;

    QTest::newRow("제5장") << "제5장" << chapter << inChapter << 5 << true;
    QTest::newRow("제 5 화") << "제 5 화" << chapter << inChapter << 5 << true;
    QTest::newRow("제12화, a title") << "제12화 귀환" << chapter << inChapter << 12 << true;
    QTest::newRow("제2권") << "제2권" << chapter << inVolume << 2 << true;
    // A particle joined to the chapter sign turns it into part of a sentence, so the line is none
    // and not merely a poor title.
    QTest::newRow("제5장 with a particle") << "제5장은 길었다." << none << inChapter << -1 << false;

    QTest::newRow("a number alone") << "12" << numberKind << inChapter << 12 << true;
    QTest::newRow("a number, a full stop") << "12." << numberKind << inChapter << 12 << true;
    QTest::newRow("001. a title") << "001. The Gate" << numberKind << inChapter << 1 << true;
    QTest::newRow("a full-width number") << "０１２" << numberKind << inChapter << 12 << true;
    // A number needs a full stop before any text that follows it; a year that opens a sentence has
    // none.
    QTest::newRow("a number in a sentence")
        << "1999 was a good year" << none << inChapter << -1 << false;
    QTest::newRow("a number, a sentence")
        << "12. Buy milk." << numberKind << inChapter << 12 << false;
}

void HeadingsTest::readsAHeadingLine()
{
    QFETCH(QString, line);
    QFETCH(int, number);
    const book::HeadingLine read = book::readHeadingLine(line);
    QTEST(read.kind, "kind");
    // A line that is no heading has nothing more to compare. The level, number and ending in such
    // rows just fill the columns.
    if (read.kind == book::HeadingKind::None)
        return;
    QTEST(read.level, "level");
    QCOMPARE(read.number.value_or(-1), number);
    QTEST(read.endsAsTitle, "endsAsTitle");
}

void HeadingsTest::readsANumeral_data()
{
    QTest::addColumn<QString>("numeral");
    QTest::addColumn<int>("value");
    QTest::newRow("Arabic") << "42" << 42;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("full-width") << "１２" << 12;
    QTest::newRow("Roman") << "XIV" << 14;
    // Small letters count as well, and a lesser sign before a greater one is taken away: 1000 +
    // 900 + 90 = 1990.
    QTest::newRow("small Roman") << "mcmxc" << 1990;
    QTest::newRow("Chinese ten") << "十" << 10;
    // A ten with no digit before it counts once, so this is 10 + 2; with a two before it, in the
    // next row, it is 20.
    QTest::newRow("Chinese twelve") << "十二" << 12;
    QTest::newRow("Chinese twenty") << "二十" << 20;
    QTest::newRow("Chinese with a zero") << "一百零五" << 105;
    QTest::newRow("Chinese thousands") << "三千二百一十" << 3210;
    QTest::newRow("Chinese 两") << "两百" << 200;
    // The ten thousands multiply all that stands before them: 12 x 10000 + 3000 = 123000.
    QTest::newRow("Chinese ten thousands") << "十二万三千" << 123000;
    // With no signs for tens or hundreds the digits are read by place, as in Arabic numerals.
    QTest::newRow("Chinese digits in a row") << "一〇一" << 101;
    QTest::newRow("Chinese formal") << "壹佰贰拾" << 120;
    QTest::newRow("English") << "Twelve" << 12;
    QTest::newRow("English ordinal") << "the First" << 1;
    QTest::newRow("English compound") << "twenty-one" << 21;
    QTest::newRow("French") << "premier" << 1;
    QTest::newRow("Russian") << "третья" << 3;
    QTest::newRow("not a number") << "last" << -1;
    QTest::newRow("nothing") << "" << -1;
}

void HeadingsTest::readsANumeral()
{
    QFETCH(QString, numeral);
    // No value at all is shown as -1, which no row uses as a real number.
    QTEST(book::numeralValue(numeral).value_or(-1), "value");
}

void HeadingsTest::findsLinesStandingAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("at the start and after blank lines")
        << "Chapter 1\n\nIt began.\n\nCHAPTER II. THE PIT\n\nIt went on.\n"
        << QStringList { "Chapter 1", "CHAPTER II. THE PIT" };
    // "Chapter 2" has no blank line about it, and the next line goes on in small letters, so it
    // can't end as a title either.
    QTest::newRow("a heading inside a paragraph")
        << "Chapter 1\n\nThe text ran on\nChapter 2\nand on.\n"
        << QStringList { "Chapter 1" };
    // One side is not enough: a line of text directly below keeps the heading from standing alone,
    // and a single chapter can't make a run in order.
    QTest::newRow("no blank line after") << "Text.\n\nChapter 2\nThe Title\n\nText.\n"
                                         << QStringList {};
    QTest::newRow("the last line, nothing after") << "Text.\n\nChapter 9" << QStringList {};
    QTest::newRow("blank lines of spaces") << "Text.\n   \n  Chapter 4  \n \t\nText.\n"
                                           << QStringList { "Chapter 4" };
    // The capitals in the middle of the paragraph are left out, while those between blank lines
    // are found.
    QTest::newRow("capitals without chapters")
        << "THE FIRST\n\nText.\nMORE CAPITALS INSIDE\ntext.\n\nTHE SECOND\n\nText.\n"
        << QStringList { "THE FIRST", "THE SECOND" };
    QTest::newRow("no headings") << "Just a line.\n\nAnother one.\n" << QStringList {};
    // Two numbers are too few for the rule of numbered titles, so these lines are found as
    // capitals, with the number kept in the title.
    QTest::newRow("capitals after a number") << "1. APT\n\nText.\n\n2. DPKG TOOLS\n\nText.\n"
                                             << QStringList { "1. APT", "2. DPKG TOOLS" };
}

void HeadingsTest::findsLinesStandingAlone()
{
    QFETCH(QString, text);
    QTEST(titles(headingsOf(text)), "titles");
}

// Chapters as web novels head them, no blank line about them, and lines that only look so: a
// line is a heading where the book has several that run in order and it runs with them.
void HeadingsTest::findsHeadingsWithoutBlankLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");

    // The indent is two full-width spaces, which count as white space, and no small letter follows
    // them, so a heading above still ends as a title.
    const QString paragraph = QStringLiteral("　　雨停之后，他转身走进了院子。\n");
    QString chinese = QStringLiteral("《山门》\n作者：青石\n");
    for (int chapter = 1; chapter <= 5; ++chapter) {
        chinese += QStringLiteral("第%1章 山门\n").arg(chineseNumeral(chapter)) + paragraph;
        // A line of dialogue starting as a heading, out of order, and one trailing off.
        if (chapter == 4)
            chinese += QStringLiteral("第三章说的是那一天\n") + paragraph
                + QStringLiteral("第六章说的是……\n");
    }
    // The candidates are numbered 1, 2, 3, 4, 3, 5; the line for chapter six trails off and is not
    // one of them. The second 3 finds no 2 among the two before it and no 4 after it, so it is
    // dropped, while the 5 looks past it to the 4.
    QTest::newRow("Chinese, in order, a line out of order")
        << chinese
        << QStringList { "第一章 山门", "第二章 山门", "第三章 山门", "第四章 山门",
               "第五章 山门" };

    QString english;
    for (int chapter = 1; chapter <= 4; ++chapter) {
        english += QStringLiteral("Chapter %1: The V Crossing\n").arg(chapter, 3, 10, QChar(u'0'))
            + QStringLiteral("    They came to the river at dusk.\n");
        // Chapter 9 lands between 2 and 3 and has no neighbour in order. Four of five numbers
        // still are, 12 against 10, so the book's chapters are kept without it.
        if (chapter == 2)
            english += QStringLiteral("Chapter and verse, he said.\nChapter 9\n");
    }
    QTest::newRow("English, in order, lines that only look so")
        << english
        << QStringList { "Chapter 001: The V Crossing", "Chapter 002: The V Crossing",
               "Chapter 003: The V Crossing", "Chapter 004: The V Crossing" };

    // The first and last headings have no number and no blank lines. They are taken because the
    // three chapters between them run in order.
    QTest::newRow("Prologue and Epilogue about chapters in order")
        << "Prologue\nIt began.\nChapter 1\nText.\nChapter 2\nText.\nChapter 3\nText.\n"
           "Epilogue\nIt ended.\n"
        << QStringList { "Prologue", "Chapter 1", "Chapter 2", "Chapter 3", "Epilogue" };
    QTest::newRow("序章 and chapters")
        << "序章\n　　起。\n第1章\n　　文。\n第2章\n　　文。\n第3章 "
           "归来\n　　文。\n尾声\n　　终。\n"
        << QStringList { "序章", "第1章", "第2章", "第3章 归来", "尾声" };
    // Both lines are in order, but the rule asks for three.
    QTest::newRow("two chapters are not several") << "第一章\n　　文。\n第二章\n　　文。\n"
                                                  << QStringList {};
    QTest::newRow("out of order")
        << "Chapter 5\nText.\nChapter 2\nText.\nChapter 9\nText.\nChapter 7\nText.\n"
        << QStringList {};
    // Of 1, 2, 3, 9, 15, 11, 40 the first three are in order. Three is enough by count but not by
    // share, 9 against 14, so not even those three are kept.
    QTest::newRow("mostly out of order")
        << "Chapter 1\nText.\nChapter 2\nText.\nChapter 3\nText.\nChapter 9\nText.\n"
           "Chapter 15\nText.\nChapter 11\nText.\nChapter 40\nText.\n"
        << QStringList {};
    // Each entry of the list is followed by another chapter line, the third by the real "Chapter
    // 1", so all three are dropped and the titles appear once.
    QTest::newRow("a list of chapters, then the chapters")
        << "Contents\nChapter 1\nChapter 2\nChapter 3\nChapter 1\nText.\nChapter 2\nText.\n"
           "Chapter 3\nText.\n"
        << QStringList { "Chapter 1", "Chapter 2", "Chapter 3" };
    QTest::newRow("Russian") << "Глава 1\nТекст.\nГлава 2\nТекст.\nГЛАВА III\nТекст.\n"
                             << QStringList { "Глава 1", "Глава 2", "ГЛАВА III" };
    QTest::newRow("Korean") << "제1화\n본문.\n제 2 화\n본문.\n제3화 귀환\n본문.\n"
                            << QStringList { "제1화", "제 2 화", "제3화 귀환" };
    // The order is followed on each level apart: the volumes give 1, 2 and the chapters 1, 2, 1,
    // 2, where each number has its neighbour beside it.
    QTest::newRow("chapters numbered anew in each volume")
        << "第一卷\n第一章\n文。\n第二章\n文。\n第二卷\n第一章\n文。\n第二章\n文。\n"
        << QStringList { "第一卷", "第一章", "第二章", "第二卷", "第一章", "第二章" };
    // "Book Two" is numbered and not in order, so three of four lines are, 9 against 8, just
    // enough. It is itself a heading because it stands alone.
    QTest::newRow("standing alone, as always, among lines in order")
        << "Chapter 1\nText.\nChapter 2\nText.\nChapter 3\nText.\n\nBook Two\n\nText.\n"
        << QStringList { "Chapter 1", "Chapter 2", "Chapter 3", "Book Two" };

    QString numbered;
    for (int chapter = 1; chapter <= 6; ++chapter)
        numbered += QStringLiteral("%1. The Gate\nThey came to the river.\n")
                        .arg(chapter, 3, 10, QChar(u'0'));
    QTest::newRow("numbered titles, many in order")
        << numbered
        << QStringList { "001. The Gate", "002. The Gate", "003. The Gate", "004. The Gate",
               "005. The Gate", "006. The Gate" };
    QString numbers;
    for (int chapter = 1; chapter <= 6; ++chapter)
        numbers += QStringLiteral("\n%1\n\nThey came to the river.\n").arg(chapter);
    QTest::newRow("numbers alone, many in order")
        << numbers << QStringList { "1", "2", "3", "4", "5", "6" };
    // In order and rising, but fewer than the five that numbered titles need.
    QTest::newRow("numbered titles, few")
        << "1. The Gate\nText.\n2. The Road\nText.\n3. The End\nText.\n"
        << QStringList {};
    QTest::newRow("lists that start again")
        << "1. Milk\nText.\n2. Bread\nText.\n3. Eggs\nText.\n1. Tea\nText.\n2. Jam\nText.\n"
           "3. Salt\nText.\n4. Rice\nText.\n"
        << QStringList {};
    // Every item but the last is followed by another item and so is part of a list. The one left
    // has no neighbour to be in order with.
    QTest::newRow("a list's items in a row")
        << "1. Milk\n2. Bread\n3. Eggs\n4. Tea\n5. Jam\n6. Salt\n"
        << QStringList {};
    // Items 0, 1, 2 and 4 run on in small letters on the next line and are dropped. Items 3 and 5
    // run on with a capital and stay, but 3 and 5 are not in order with each other, so nothing is
    // found.
    QTest::newRow("a paragraph's first line after a number")
        << "0. This License applies to any program\nor other work which contains a notice.\n"
           "1. You may copy and distribute verbatim\n   copies of the Program.\n"
           "2. You may modify your copy or copies\nof the Program.\n"
           "3. You may copy and distribute the\nProgram in object code.\n"
           "4. You may not copy, modify, sublicense\nor distribute the Program.\n"
           "5. You are not required to accept this\nLicense.\n"
        << QStringList {};
    // The five numbered lines would pass as titles by themselves. The numbered chapters are found
    // first and end the search before that rule.
    QTest::newRow("numbers under chapters count not")
        << "Chapter 1\nText.\n1. Milk\nText.\nChapter 2\nText.\n2. Bread\nText.\n"
           "Chapter 3\nText.\n3. Eggs\nText.\n4. Tea\nText.\n5. Jam\nText.\n"
        << QStringList { "Chapter 1", "Chapter 2", "Chapter 3" };
}

void HeadingsTest::findsHeadingsWithoutBlankLines()
{
    QFETCH(QString, text);
    QTEST(titles(headingsOf(text)), "titles");
    // The titles are checked against the row; here whole headings are compared with the plain
    // scan, which also ties that model to the tables before random books rely on it.
    QCOMPARE(headingsOf(text), plainHeadings(text));
}

// Volumes where chapters come under them, chapters where none does; and each heading's number.
void HeadingsTest::tellsVolumesFromChapters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("Chinese volumes over chapters")
        << "第一卷 风起\n第一章 山门\n　　文。\n第二章 雨停\n　　文。\n第二卷 云涌\n"
           "第三章 归来\n　　文。\n"
        << QStringList { "第一卷 风起 [volume 1]", "第一章 山门 [chapter 1]",
               "第二章 雨停 [chapter 2]", "第二卷 云涌 [volume 2]", "第三章 归来 [chapter 3]" };
    // The one volume has no other to be in order with. It is kept because a chapter comes on the
    // very next line.
    QTest::newRow("a lone volume over its chapters")
        << "第一卷\n第一章\n　　文。\n第二章\n　　文。\n第三章\n　　文。\n"
        << QStringList { "第一卷 [volume 1]", "第一章 [chapter 1]", "第二章 [chapter 2]",
               "第三章 [chapter 3]" };
    QTest::newRow("English parts over chapters")
        << "Part One\n\nChapter 1\n\nText.\n\nChapter 2\n\nText.\n\nPart Two\n\nChapter 3\n\n"
           "Text.\n"
        << QStringList { "Part One [volume 1]", "Chapter 1 [chapter 1]", "Chapter 2 [chapter 2]",
               "Part Two [volume 2]", "Chapter 3 [chapter 3]" };
    // With no chapter after any of them, the books take the chapter level and keep their numbers.
    QTest::newRow("books with no chapters under them")
        << "BOOK I\n\nText.\n\nBOOK II\n\nText.\n\nBOOK III\n\nText.\n"
        << QStringList { "BOOK I [chapter 1]", "BOOK II [chapter 2]", "BOOK III [chapter 3]" };
    // The scenes end in a full stop and their numbers start again, yet each stands alone, and that
    // is enough. The acts stay volumes because scenes follow them.
    QTest::newRow("acts over scenes")
        << "ACT I\n\nSCENE I. A room.\n\nText.\n\nSCENE II. A street.\n\nText.\n\nACT II\n\n"
           "SCENE I. A field.\n\nText.\n"
        << QStringList { "ACT I [volume 1]", "SCENE I. A room. [chapter 1]",
               "SCENE II. A street. [chapter 2]", "ACT II [volume 2]",
               "SCENE I. A field. [chapter 1]" };
    QTest::newRow("Prologue without a number")
        << "Prologue\n\nText.\n\nChapter 1\n\nText.\n"
        << QStringList { "Prologue [chapter -]", "Chapter 1 [chapter 1]" };
}

void HeadingsTest::tellsVolumesFromChapters()
{
    QFETCH(QString, text);
    QTEST(described(headingsOf(text)), "headings");
    QCOMPARE(headingsOf(text), plainHeadings(text));
}

// The reader's pattern replaces the rules: every short line it matches is a chapter, numbered
// and made a volume by the groups so named; an empty or invalid one leaves the rules.
void HeadingsTest::takesTheReadersPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("headings");
    // The last line matches the patterns below by its form, but with its 120 letters it is 124
    // characters long, so no row expects it.
    const QString text = QStringLiteral("~ One ~\nText.\n\nChapter 1\n\nText.\n   ~ Two ~\n"
                                        "Text.\n~ %1 ~\n")
                             .arg(QString(120, u'x'));
    QTest::newRow("a pattern of the book's own")
        << text << "^~ .* ~$" << QStringList { "~ One ~ [chapter -]", "~ Two ~ [chapter -]" };
    // What the group catches is read as a numeral, words included, so "One" gives 1 and "Two"
    // gives 2.
    QTest::newRow("a group for the number")
        << text << "^~ (?<number>\\w+) ~$"
        << QStringList { "~ One ~ [chapter 1]", "~ Two ~ [chapter 2]" };
    // The group for volumes has caught something in the first line alone, which makes that line a
    // volume. The number group takes no part there, so the volume has no number.
    QTest::newRow("a group for volumes")
        << "Tome 1\nSection 1\nText.\nSection 2\nText.\n"
        << "^(?<volume>Tome)|^Section (?<number>\\d+)"
        << QStringList { "Tome 1 [volume -]", "Section 1 [chapter 1]", "Section 2 [chapter 2]" };
    // A valid pattern that matches nothing gives no headings. The scan doesn't go back to the
    // rules, which would have found "Chapter 1".
    QTest::newRow("matching none") << text << "^Nothing like it$" << QStringList {};
    QTest::newRow("empty: the rules") << text << "" << QStringList { "Chapter 1 [chapter 1]" };
    // The bracket is never closed, so the expression is invalid and the book is scanned as if no
    // pattern were given.
    QTest::newRow("invalid: the rules")
        << text << "^~ (.* ~$" << QStringList { "Chapter 1 [chapter 1]" };
}

void HeadingsTest::takesTheReadersPattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QTEST(described(headingsOf(text, QRegularExpression(pattern))), "headings");
}

void HeadingsTest::headingStartsAtItsFirstCharacter()
{
    const QString text = QStringLiteral("Preface.\n\n   Chapter 1\n\nText.\n");
    const std::vector<book::Heading> found = headingsOf(text);
    QCOMPARE(found.size(), size_t(1));
    // The place is 13: eight characters, two line feeds and the three spaces of the indent. The
    // start of the line would be 10.
    QCOMPARE(found.front().position, text.indexOf(QLatin1String("Chapter")));
}

void HeadingsTest::capitalsCountOnlyWithoutChapters()
{
    // Both lines stand between blank lines, but the numbered chapter ends the search before
    // capitals are tried.
    QCOMPARE(titles(headingsOf(QStringLiteral("PREFACE\n\nText.\n\nChapter 1\n\nText.\n"))),
        QStringList { "Chapter 1" });
}

// A scan of a book longer than one window goes on across windows, and a stop ends it at the
// next window.
void HeadingsTest::stopsWhenAsked()
{
    QString text;
    const QString filler = QString(70, QLatin1Char('x')) + QLatin1Char('\n');
    // Each chapter is followed by 80,000 lines of 71 characters, 5,680,000 in all, so the chapters
    // lie far apart.
    for (int chapter = 1; chapter <= 3; ++chapter)
        text += QStringLiteral("\nChapter %1\n\n").arg(chapter) + filler.repeated(80'000);
    const book::LoadedText loaded(text);
    const book::ParagraphStarts starts = paragraphStarts(text);
    QCOMPARE(book::findHeadings(loaded, starts).size(), size_t(3));
    int windows = 0;
    // Says no when first asked and yes the second time, as the count is compared before it goes
    // up. By then the scan has got as far as the first chapter, so one heading is returned.
    const auto stopAfterOne = [&windows] { return windows++ == 1; };
    QCOMPARE(book::findHeadings(loaded, starts, stopAfterOne).size(), size_t(1));
}

// Books read from their files a few bytes a stretch, held in part or whole, with CR LF and LF,
// in one byte a character or two, in UTF-8 and in GB18030: the lines read alone are the lines of
// the whole text. Some books are random lines, others chapters placed with blank lines about
// them or without; in some a heading starts a stretch, or a scan block of the bytes, on purpose.
void HeadingsTest::findsWhatThePlainScanFinds()
{
    QTemporaryDir dir;
    // The seed is fixed, so each run draws the same books and a failure comes back at the same
    // round.
    QRandomGenerator random(26);
    for (int round = 0; round < 600; ++round) {
        const bool wide = round % 3 == 2;
        const bool chapters = round % 2 == 1;
        // True for rounds 5, 17, 29 and so on, which are odd, so the books in GB18030 are all made
        // of chapters.
        const bool gb18030 = wide && round % 4 == 1;
        QString text = chapters ? randomBook(random, wide) : QString();
        // The last line gets no line feed; half of these books have one added below. Both endings
        // matter, because a heading on the last line has nothing after it to be blank.
        for (int line = chapters ? 0 : random.bounded(1, 60); line > 0; --line)
            text += randomLine(random, wide) + (line > 1 ? QStringLiteral("\n") : QString());
        if (!chapters && random.bounded(2) == 0)
            text += QLatin1Char('\n');
        const bool crLf = random.bounded(2) == 0;
        // Gives the bytes a part of the text will have in the file, with CR LF put in first if the
        // book has it. The places worked out below are in bytes and come out right only if they
        // use this same encoding. The part is a copy, so the text itself keeps its plain line
        // feeds.
        const auto encoded = [gb18030, crLf](QString part) {
            if (crLf)
                part.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            QStringEncoder toBytes(gb18030 ? "GB18030" : "UTF-8");
            return QByteArray(toBytes(part));
        };
        // A line that starts as a heading does, at random.
        const QList<QRegularExpressionMatch> starts = [&text] {
            // Finds each line feed followed by a visible character. The match ends just behind
            // that character, so one less is the line's first place, and the line feed is one
            // before it. The text's first line has no line feed before it and is never picked.
            QList<QRegularExpressionMatch> all;
            for (const QRegularExpressionMatch& match :
                QRegularExpression(QStringLiteral("\n[^\\s\n]")).globalMatch(text))
                all.append(match);
            return all;
        }();
        const qsizetype heading = starts.isEmpty()
            ? -1
            : starts.at(random.bounded(int(starts.size()))).capturedEnd() - 1;
        // On a scan block's edge: the line before it padded to end a block of 64 bytes there, or
        // a byte before or after.
        if (heading > 0 && random.bounded(3) == 0) {
            const qsizetype bytes = encoded(text.left(heading)).size();
            // With 100 bytes before the line, 100 % 64 is 36 and 28 more reach the block's edge at
            // 128; the random part makes that 27, 28 or 29. If nothing is missing and the draw is
            // -1, the result is below zero, and the next line turns it into no padding.
            const qsizetype padding = (64 - bytes % 64) % 64 + random.bounded(-1, 2);
            text.insert(heading - 1, QString(std::max<qsizetype>(0, padding), u'x'));
        }
        const QByteArray bytes = encoded(text);
        const QString path = dir.filePath(QStringLiteral("book%1.txt").arg(round));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        book::ReadOptions options;
        // GB18030 has to be named, as a book without a mark would otherwise be read as UTF-8 or
        // Windows-1252.
        options.encoding = gb18030 ? QByteArray("GB18030") : QByteArray();
        options.pieceSize = random.bounded(3, 40);
        // A stretch that starts where that line does.
        const qsizetype line = heading > 0 ? text.indexOf(QLatin1Char('\n'), heading - 1) : -1;
        // The first piece then holds all the bytes up to and including the line feed before the
        // chosen line, so the second begins with that line. The search for the line feed also
        // holds after padding, since the padding went in before it and contains none.
        if (line >= 0 && random.bounded(2) == 0)
            options.pieceSize = std::max<qsizetype>(3, encoded(text.left(line + 1)).size());
        const book::BookText book = book::readBook(path, options);
        // Three rounds in four limit how much is held, so the text has to be read again in parts;
        // the fourth keeps it whole.
        if (round % 4 != 0)
            book.text->holdAtMost(random.bounded(4, 80));
        // Checked before the headings, so that a fault in reading shows as one. It also proves
        // that CR LF came back as a single line feed.
        QCOMPARE(book.text->toString(), text);
        const std::vector<book::Heading> found
            = book::findHeadings(*book.text, book.paragraphStarts);
        const std::vector<book::Heading> expected = plainHeadings(text);
        // The message carries the book and both lists of headings, as a random book has no row
        // name to find it by.
        if (found != expected)
            QFAIL(qPrintable(
                QStringLiteral("in \"%1\": %2, not %3")
                    .arg(text, described(found).join(u'|'), described(expected).join(u'|'))));
    }
}

QTEST_GUILESS_MAIN(HeadingsTest)
#include "headings_test.moc"
