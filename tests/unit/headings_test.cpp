// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/headings.h"
#include "book/linebreaks.h"
#include "book/loadedtext.h"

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

QTEST_GUILESS_MAIN(HeadingsTest)
#include "headings_test.moc"
