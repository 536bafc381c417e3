// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"
#include "book/wrappedlines.h"
#include "document/joinedlines.h"
#include "document/layoutblocks.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Paragraphs of ordinary prose, a sentence ending every eight to sixteen words.
QStringList prose(int paragraphs, quint32 seed)
{
    static const char* const words[] = { "the", "reader", "turned", "a", "page", "and", "found",
        "that", "river", "of", "quiet", "light", "under", "old", "trees", "where", "nobody", "had",
        "walked", "for", "many", "long", "evenings", "with", "stories", "told", "again", "lanterns",
        "wandering", "through", "kitchen", "gardens" };
    QRandomGenerator random(seed);
    QStringList result;
    for (int p = 0; p < paragraphs; ++p) {
        QStringList sentence;
        const int sentences = 2 + int(random.bounded(3));
        for (int s = 0; s < sentences; ++s) {
            const int count = 8 + int(random.bounded(9));
            for (int w = 0; w < count; ++w)
                sentence << QString::fromLatin1(words[random.bounded(int(std::size(words)))]);
            sentence.last() += QLatin1Char('.');
        }
        result << sentence.join(QLatin1Char(' '));
    }
    return result;
}

// A paragraph filled line by line to the width, as an archive's book is, its first line
// indented by `indent`.
QString wrapped(const QString& paragraph, int width, const QString& indent = QString())
{
    QStringList lines { indent };
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
        QString& line = lines.last();
        if (line.trimmed().isEmpty())
            line += word;
        else if (line.size() + 1 + word.size() <= width)
            line += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

QString wrappedAll(const QStringList& paragraphs, int width, const QString& between,
    const QString& indent = QString())
{
    QStringList result;
    for (const QString& paragraph : paragraphs)
        result << wrapped(paragraph, width, indent);
    return result.join(between);
}

QString joinedAll(
    const QStringList& paragraphs, const QString& between, const QString& indent = QString())
{
    QStringList result;
    for (const QString& paragraph : paragraphs)
        result << indent + paragraph;
    return result.join(between);
}

// The bytes written as a book's file in the folder, which must outlast the text, and read back.
book::BookText readAsBook(const QTemporaryDir& folder, const QByteArray& file)
{
    const QString path = folder.filePath(QStringLiteral("book.txt"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        qFatal("cannot write a book for the test");
    out.close();
    return book::readBook(path);
}

// The book's text as shown once the rule had its say, or once the reader asked for its lines
// joined (Ctrl+J).
QString shownText(const book::BookText& read, bool asked = false)
{
    const document::TextBuffer text(read);
    document::LayoutBlocks blocks(&text);
    const book::Wrapping wrapping = document::wrappingOfText(text);
    if (wrapping.joined || asked) {
        book::ParagraphStarts joined;
        document::appendJoinedStarts(text, wrapping, 0, text.paragraphCount(), joined);
        blocks.setJoined(std::move(joined));
    }
    return blocks.shown(0, text.size());
}

// What a program prints: a real text nobody here wrote. Empty when it could not be run.
QByteArray printed(const QString& program, const QStringList& arguments)
{
    QProcess printing;
    printing.start(program, arguments);
    if (!printing.waitForFinished(60000) || printing.exitCode() != 0)
        return {};
    return printing.readAllStandardOutput();
}

const QString gpl = QStringLiteral("/usr/share/common-licenses/GPL-3");
const QStringList wholeBible { QStringLiteral("-f"), QStringLiteral("Gen1:1-Rev22:21") };

} // namespace

class WrappedLinesTest : public QObject {
    Q_OBJECT
private slots:
    void joinsWhereTheFileWasWrapped_data();
    void joinsWhereTheFileWasWrapped();
    void aLineEndsItsParagraphWhenTheNextWordFitted_data();
    void aLineEndsItsParagraphWhenTheNextWordFitted();
    void realBooksAreJoinedAsTheyWereWritten_data();
    void realBooksAreJoinedAsTheyWereWritten();
    void aBookOfASentenceALineJoinsOnlySentencesGoingOn_data();
    void aBookOfASentenceALineJoinsOnlySentencesGoingOn();
    void theLinesOfAnIndentedBlockJoinAllOrNone();
};

void WrappedLinesTest::joinsWhereTheFileWasWrapped_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");

    const QStringList paragraphs = prose(6, 1);
    const QString blankLines = QStringLiteral("\n\n");
    const QString blankParagraphs = wrappedAll(paragraphs, 64, blankLines);
    QTest::newRow("wrapped prose, blank lines between paragraphs")
        << blankParagraphs.toUtf8() << joinedAll(paragraphs, blankLines);
    // Scene breaks of several blank lines stay as many.
    const QString scenes = wrappedAll(paragraphs.mid(0, 3), 64, blankLines)
        + QStringLiteral("\n\n\n\n") + wrappedAll(paragraphs.mid(3), 64, blankLines);
    QTest::newRow("a scene break of three blank lines")
        << scenes.toUtf8()
        << joinedAll(paragraphs.mid(0, 3), blankLines) + QStringLiteral("\n\n\n\n")
            + joinedAll(paragraphs.mid(3), blankLines);

    const QString newLine = QStringLiteral("\n");
    const QString indent = QStringLiteral("    ");
    const QString indented = wrappedAll(paragraphs, 70, newLine, indent);
    QTest::newRow("wrapped prose, indented first lines")
        << indented.toUtf8() << joinedAll(paragraphs, newLine, indent);

    const QString verse = QStringLiteral("    The lark went up at break of day,\n"
                                         "    and sang above the sleeping town;\n"
                                         "    the river carried it away,\n"
                                         "    and every roof was gold and brown.");
    const QString withVerse = wrappedAll(paragraphs.mid(0, 3), 64, blankLines) + blankLines + verse
        + blankLines + wrappedAll(paragraphs.mid(3), 64, blankLines);
    QTest::newRow("verse inside prose") << withVerse.toUtf8()
                                        << joinedAll(paragraphs.mid(0, 3), blankLines) + blankLines
            + verse + blankLines + joinedAll(paragraphs.mid(3), blankLines);

    const QString plainVerse = QString(verse).remove(indent);
    const QString withPlainVerse = wrappedAll(paragraphs.mid(0, 3), 64, blankLines) + blankLines
        + plainVerse + blankLines + wrappedAll(paragraphs.mid(3), 64, blankLines);
    QTest::newRow("unindented verse: a run of short lines")
        << withPlainVerse.toUtf8()
        << joinedAll(paragraphs.mid(0, 3), blankLines) + blankLines + plainVerse + blankLines
            + joinedAll(paragraphs.mid(3), blankLines);

    const QString heading = QStringLiteral("CHAPTER II. THE RIVER");
    const QString withHeading = wrappedAll(paragraphs.mid(0, 3), 64, blankLines) + blankLines
        + heading + blankLines + wrappedAll(paragraphs.mid(3), 64, blankLines);
    QTest::newRow("a heading between blank lines") << withHeading.toUtf8()
                                                   << joinedAll(paragraphs.mid(0, 3), blankLines)
            + blankLines + heading + blankLines + joinedAll(paragraphs.mid(3), blankLines);

    // A word broken at a hyphen reads whole, its hyphen kept: the break is shown as nothing, a
    // zero-width space in its place. A dash of two hyphens is no word's.
    const auto withLineEnd = [&](const QString& end, const QString& shownEnd) {
        const QString ending = QStringLiteral("and the lanterns wandering through kitchen gardens "
                                              "were well%1known to the reader, who turned a page "
                                              "and found the river.");
        const QString file = blankParagraphs + blankLines + ending.arg(end);
        QString joined = joinedAll(paragraphs, blankLines) + blankLines + ending.arg(shownEnd);
        return std::pair(file.toUtf8(), joined);
    };
    const auto [hyphen, hyphenShown]
        = withLineEnd(QStringLiteral("-\n"), QStringLiteral("-\u200B"));
    QTest::newRow("a hyphen at a line end") << hyphen << hyphenShown;
    const auto [unicodeHyphen, unicodeHyphenShown]
        = withLineEnd(QStringLiteral("\u2010\n"), QStringLiteral("\u2010\u200B"));
    QTest::newRow("a Unicode hyphen at a line end") << unicodeHyphen << unicodeHyphenShown;
    const auto [softHyphen, softHyphenShown]
        = withLineEnd(QStringLiteral("\u00AD\n"), QStringLiteral("\u00AD\u200B"));
    QTest::newRow("a soft hyphen at a line end") << softHyphen << softHyphenShown;
    const auto [dash, dashShown] = withLineEnd(QStringLiteral("--\n"), QStringLiteral("-- "));
    QTest::newRow("a dash at a line end") << dash << dashShown;

    QString verses;
    for (int verse = 1; verse <= 40; ++verse)
        verses += QStringLiteral("1:%1 %2\n")
                      .arg(verse)
                      .arg(prose(1, quint32(verse)).first().section(QLatin1Char('.'), 0, 0)
                          + QLatin1Char('.'));
    QTest::newRow("scripture a verse a line") << verses.toUtf8() << verses;

    QString list;
    for (int item = 0; item < 30; ++item)
        list += QStringLiteral("Item %1 of the list holds one short sentence of its own.\n")
                    .arg(item % 10)
            + (item % 5 == 4 ? QStringLiteral("\n") : QString());
    QTest::newRow("a list of sentences of one length") << list.toUtf8() << list;

    const QString lineAParagraph = joinedAll(paragraphs + prose(6, 2), blankLines);
    QTest::newRow("a paragraph a line") << lineAParagraph.toUtf8() << lineAParagraph;

    QTest::newRow("CR LF line ends")
        << QString(blankParagraphs).replace(newLine, QStringLiteral("\r\n")).toUtf8()
        << joinedAll(paragraphs, blankLines);

    auto toUtf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16") << QByteArray(toUtf16(indented))
                            << joinedAll(paragraphs, newLine, indent);
}

void WrappedLinesTest::joinsWhereTheFileWasWrapped()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    QCOMPARE(shownText(readAsBook(folder, file)), shown);
}

void WrappedLinesTest::aLineEndsItsParagraphWhenTheNextWordFitted_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("joined");
    QTest::newRow("64 and a word that did not fit") << 64 << QStringLiteral("software and") << true;
    QTest::newRow("40 and a word that fitted") << 40 << QStringLiteral("software and") << false;
    QTest::newRow("64 and a short word that fitted") << 64 << QStringLiteral("of the") << false;
    QTest::newRow("an indented line after") << 66 << QStringLiteral("  software") << false;
    QTest::newRow("a blank line after") << 66 << QString() << false;
}

void WrappedLinesTest::aLineEndsItsParagraphWhenTheNextWordFitted()
{
    QFETCH(int, length);
    QFETCH(QString, next);
    QFETCH(bool, joined);
    const book::LineShape line = book::shapeOf(QString(length, QLatin1Char('x')));
    QCOMPARE(book::joinsNext(line, book::shapeOf(next), book::Wrapping { true, 70 }), joined);
}

// Real texts nobody here wrote: the GPL, wrapped by hand at about 75 columns, flows as prose;
// the King James Bible as Debian's bible-kjv prints it, a verse a line, stays as it is.
void WrappedLinesTest::realBooksAreJoinedAsTheyWereWritten_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("joined");
    QTest::newRow("GPL") << QStringLiteral("cat") << QStringList { gpl } << true;
    QTest::newRow("King James Bible") << QStringLiteral("bible") << wholeBible << false;
}

void WrappedLinesTest::realBooksAreJoinedAsTheyWereWritten()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, joined);
    const QByteArray file = printed(program, arguments);
    if (file.isEmpty())
        QSKIP(
            qPrintable(program + QStringLiteral(" gave no book here (bible-kjv not installed?)")));
    QVERIFY(file.size() > 30000);
    QTemporaryDir folder;
    const QString shown = shownText(readAsBook(folder, file));
    const QString asWritten = QString::fromUtf8(file);
    QCOMPARE(shown.size(), asWritten.size());
    QCOMPARE(shown != asWritten, joined);
    if (joined)
        QVERIFY(shown.contains(QStringLiteral("copyleft license for software")));
}

// Joined because the reader asked (Ctrl+J), a book of a sentence a line joins no line that ends
// a sentence, and only a sentence that goes on in lower case: the King James Bible a verse a
// line, its long verses too, stays as it is.
void WrappedLinesTest::aBookOfASentenceALineJoinsOnlySentencesGoingOn_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");

    const QByteArray bible = printed(QStringLiteral("bible"), wholeBible);
    if (!bible.isEmpty())
        QTest::newRow("King James Bible") << bible << QString::fromUtf8(bible);

    QString verses;
    for (int verse = 1; verse <= 40; ++verse)
        verses += QStringLiteral("1:%1 The reader turned a page and found the river of quiet "
                                 "light under the old trees.\n")
                      .arg(verse);
    const QString goingOn = QStringLiteral(
        "1:41 And the reader turned a page and found that the river of quiet light ran on and on,\n"
        "under old trees where nobody had walked for many long evenings.\n");
    const QString notGoingOn = QStringLiteral(
        "1:42 And the reader turned a page and found that the river of quiet light ran on and on,\n"
        "Under old trees where nobody had walked for many long evenings.\n");
    QTest::newRow("a sentence over a line end")
        << (verses + goingOn + notGoingOn).toUtf8()
        << verses + QString(goingOn).replace(goingOn.indexOf(u'\n'), 1, u' ') + notGoingOn;
}

void WrappedLinesTest::aBookOfASentenceALineJoinsOnlySentencesGoingOn()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    const book::BookText read = readAsBook(folder, file);
    QVERIFY(!document::wrappingOfText(document::TextBuffer(read)).joined);
    QCOMPARE(shownText(read, true), shown);
}

// The GPL's indented blocks (its notices, its list items) are each joined all or none; its
// copyright lines, which the rule alone would join two of, stay lines.
void WrappedLinesTest::theLinesOfAnIndentedBlockJoinAllOrNone()
{
    QFile file(gpl);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("no GPL here");
    const QByteArray bytes = file.readAll();
    QTemporaryDir folder;
    const QString shown = shownText(readAsBook(folder, bytes));
    QVERIFY(shown.contains(QStringLiteral("copyleft license for software")));
    QVERIFY(shown.contains(
        QStringLiteral(" Copyright (C) 2007 Free Software Foundation, Inc. <https://fsf.org/>\n"
                       " Everyone is permitted to copy and distribute verbatim copies\n"
                       " of this license document, but changing it is not allowed.\n")));

    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    const auto indent = [](const QString& line) {
        return line.trimmed().isEmpty() ? 0 : line.indexOf(line.trimmed().front());
    };
    int blocks = 0;
    qsizetype position = 0;
    for (qsizetype line = 0; line < lines.size();) {
        qsizetype last = line;
        while (last + 1 < lines.size() && indent(lines[line]) > 0
            && indent(lines[last + 1]) == indent(lines[line]))
            ++last;
        QSet<bool> joined;
        qsizetype at = position;
        for (qsizetype l = line; l < last; ++l) {
            at += lines[l].size();
            joined.insert(shown[at] != u'\n');
            ++at;
        }
        QVERIFY2(joined.size() <= 1, qPrintable(lines[line]));
        blocks += last > line ? 1 : 0;
        for (; line <= last; ++line)
            position += lines[line].size() + 1;
    }
    QVERIFY(blocks > 10);
}

QTEST_GUILESS_MAIN(WrappedLinesTest)
#include "wrappedlines_test.moc"
