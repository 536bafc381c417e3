// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"
#include "book/headings.h"
#include "book/linebreaks.h"
#include "book/loadedtext.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(book::HeadingKind)

namespace {

book::ParagraphStarts paragraphStarts(const QString& text)
{
    book::ParagraphStarts starts { 0 };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            starts.push_back(qint32(i + 1));
    }
    return starts;
}

std::vector<book::Heading> headingsOf(const QString& text)
{
    const book::LoadedText loaded(text);
    return book::findHeadings(loaded, paragraphStarts(text));
}

QStringList titles(const std::vector<book::Heading>& headings)
{
    QStringList found;
    for (const book::Heading& heading : headings)
        found.append(heading.title);
    return found;
}

// The plain model: every line of the whole text looked at in turn, as a heading stands alone.
std::vector<book::Heading> plainHeadings(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto blank
        = [&lines](qsizetype i) { return lines[i].size() <= 16 && lines[i].trimmed().isEmpty(); };
    std::vector<book::Heading> chapters;
    std::vector<book::Heading> capitals;
    qsizetype position = 0;
    for (qsizetype i = 0; i < lines.size(); position += lines[i].size() + 1, ++i) {
        if (i + 1 == lines.size() || (i > 0 && !blank(i - 1)) || !blank(i + 1)
            || lines[i].size() > 116)
            continue;
        const book::HeadingKind kind = book::headingKind(lines[i]);
        const qsizetype indent = std::find_if(lines[i].begin(), lines[i].end(), [](QChar c) {
            return !c.isSpace();
        }) - lines[i].begin();
        const book::Heading heading { position + indent, lines[i].simplified() };
        if (kind == book::HeadingKind::Chapter)
            chapters.push_back(heading);
        else if (kind == book::HeadingKind::Capitals && chapters.empty())
            capitals.push_back(heading);
    }
    return chapters.empty() ? capitals : chapters;
}

// Lines of the kinds a heading scan tells apart: headings, blank lines of spaces, short lines
// and long ones.
QString randomLine(QRandomGenerator& random, bool wide)
{
    static const QStringList lines { "", "", "", "   ", " \t", "Chapter 7",
        "  CHAPTER XII. THE PIT ", "THE END", "The end.", "Book Two", "x", QString(16, u' '),
        QString(17, u' '), QString(70, u'a'), QString(116, u'B'), "Chapter " + QString(110, u'C'),
        "and so it went on, as it had before, into the night.", "Caf\u00E9 " };
    static const QStringList wideLines { "\u0413\u043B\u0430\u0432\u0430 3",
        "\u7B2C\u5341\u4E8C\u7AE0 \u98CE\u96EA" };
    if (wide && random.bounded(6) == 0)
        return wideLines.at(random.bounded(int(wideLines.size())));
    return lines.at(random.bounded(int(lines.size())));
}

} // namespace

class HeadingsTest : public QObject {
    Q_OBJECT
private slots:
    void tellsAHeadingLine_data();
    void tellsAHeadingLine();
    void findsLinesStandingAlone_data();
    void findsLinesStandingAlone();
    void headingStartsAtItsFirstCharacter();
    void capitalsCountOnlyWithoutChapters();
    void stopsWhenAsked();
    void findsWhatThePlainScanFinds();
};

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
    QTest::newRow("a sentence after the number") << "Chapter 3 was the longest" << none;
    QTest::newRow("a word starting as a numeral") << "Book Club" << none;
    QTest::newRow("no number") << "Chapter" << none;
    QTest::newRow("lower case keyword") << "chapter 5" << none;
    QTest::newRow("Chinese without a numeral") << "第章" << none;
    QTest::newRow("capitals") << "THE END OF THE WORLD" << capitals;
    QTest::newRow("one capital") << "I." << none;
    QTest::newRow("mixed case") << "The End" << none;
    QTest::newRow("too long for a heading") << "CHAPTER 1 " + QString(120, 'A') << none;
}

void HeadingsTest::tellsAHeadingLine()
{
    QFETCH(QString, line);
    QTEST(book::headingKind(line), "kind");
}

void HeadingsTest::findsLinesStandingAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("at the start and after blank lines")
        << "Chapter 1\n\nIt began.\n\nCHAPTER II. THE PIT\n\nIt went on.\n"
        << QStringList { "Chapter 1", "CHAPTER II. THE PIT" };
    QTest::newRow("a heading inside a paragraph")
        << "Chapter 1\n\nThe text ran on\nChapter 2\nand on.\n"
        << QStringList { "Chapter 1" };
    QTest::newRow("no blank line after") << "Text.\n\nChapter 2\nThe Title\n\nText.\n"
                                         << QStringList {};
    QTest::newRow("the last line, nothing after") << "Text.\n\nChapter 9" << QStringList {};
    QTest::newRow("blank lines of spaces") << "Text.\n   \n  Chapter 4  \n \t\nText.\n"
                                           << QStringList { "Chapter 4" };
    QTest::newRow("capitals without chapters")
        << "THE FIRST\n\nText.\nMORE CAPITALS INSIDE\ntext.\n\nTHE SECOND\n\nText.\n"
        << QStringList { "THE FIRST", "THE SECOND" };
    QTest::newRow("no headings") << "Just a line.\n\nAnother one.\n" << QStringList {};
}

void HeadingsTest::findsLinesStandingAlone()
{
    QFETCH(QString, text);
    QTEST(titles(headingsOf(text)), "titles");
}

void HeadingsTest::headingStartsAtItsFirstCharacter()
{
    const QString text = QStringLiteral("Preface.\n\n   Chapter 1\n\nText.\n");
    const std::vector<book::Heading> found = headingsOf(text);
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found.front().position, text.indexOf(QLatin1String("Chapter")));
}

void HeadingsTest::capitalsCountOnlyWithoutChapters()
{
    QCOMPARE(titles(headingsOf(QStringLiteral("PREFACE\n\nText.\n\nChapter 1\n\nText.\n"))),
        QStringList { "Chapter 1" });
}

// A scan of a book longer than one window goes on across windows, and a stop ends it at the
// next window.
void HeadingsTest::stopsWhenAsked()
{
    QString text;
    const QString filler = QString(70, QLatin1Char('x')) + QLatin1Char('\n');
    for (int chapter = 1; chapter <= 3; ++chapter)
        text += QStringLiteral("\nChapter %1\n\n").arg(chapter) + filler.repeated(80'000);
    const book::LoadedText loaded(text);
    const book::ParagraphStarts starts = paragraphStarts(text);
    QCOMPARE(book::findHeadings(loaded, starts).size(), size_t(3));
    int windows = 0;
    const auto stopAfterOne = [&windows] { return windows++ == 1; };
    QCOMPARE(book::findHeadings(loaded, starts, stopAfterOne).size(), size_t(1));
}

// Books read from their files a few bytes a stretch, held in part or whole, with CR LF and LF,
// in one byte a character or two: the lines read alone are the lines of the whole text.
void HeadingsTest::findsWhatThePlainScanFinds()
{
    QTemporaryDir dir;
    QRandomGenerator random(26);
    for (int round = 0; round < 300; ++round) {
        const bool wide = round % 3 == 2;
        QString text;
        QByteArray bytes;
        for (int line = random.bounded(1, 60); line > 0; --line) {
            const QString words = randomLine(random, wide);
            const bool last = line == 1 && random.bounded(2) == 0;
            text += words + (last ? QString() : QStringLiteral("\n"));
            bytes += words.toUtf8() + (last ? "" : random.bounded(2) ? "\r\n" : "\n");
        }
        const QString path = dir.filePath(QStringLiteral("book%1.txt").arg(round));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const book::BookText book = book::readBook(path, {}, random.bounded(3, 40));
        if (round % 4 != 0)
            book.text->holdAtMost(random.bounded(4, 80));
        QCOMPARE(book.text->toString(), text);
        const std::vector<book::Heading> found
            = book::findHeadings(*book.text, book.paragraphStarts);
        const std::vector<book::Heading> expected = plainHeadings(text);
        if (found != expected)
            QFAIL(
                qPrintable(QStringLiteral("in \"%1\": %2, not %3")
                               .arg(text, titles(found).join(u'|'), titles(expected).join(u'|'))));
    }
}

QTEST_GUILESS_MAIN(HeadingsTest)
#include "headings_test.moc"
