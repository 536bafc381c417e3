// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"
#include "book/wrappedlines.h"
#include "bookview/joinedlines.h"
#include "bookview/layoutblocks.h"

#include <QProcess>
#include <QRandomGenerator>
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

// The book's text as shown once the rule had its say.
QString shownText(const book::BookText& read)
{
    const bookview::TextBuffer text(read);
    bookview::LayoutBlocks blocks(&text);
    const book::Wrapping wrapping = bookview::wrappingOfText(text);
    if (wrapping.joined) {
        book::ParagraphStarts joined;
        bookview::appendJoinedStarts(text, wrapping.width, 0, text.paragraphCount(), joined);
        blocks.setJoined(std::move(joined));
    }
    return blocks.shown(0, text.size());
}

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

    // A hyphen stays where it is: no guess whether it joins a word's halves.
    const QString hyphened = blankParagraphs + blankLines
        + QStringLiteral("and the lanterns wandering through kitchen gardens were well-\n"
                         "known to the reader, who turned a page and found the river.");
    QTest::newRow("a hyphen at a line end") << hyphened.toUtf8()
                                            << joinedAll(paragraphs, blankLines) + blankLines
            + QStringLiteral("and the lanterns wandering through kitchen gardens were well- "
                             "known to the reader, who turned a page and found the river.");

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
    QCOMPARE(book::joinsNext(line, book::shapeOf(next), 70), joined);
}

// Real texts nobody here wrote: the GPL, wrapped by hand at about 75 columns, flows as prose;
// the King James Bible as Debian's bible-kjv prints it, a verse a line, stays as it is.
void WrappedLinesTest::realBooksAreJoinedAsTheyWereWritten_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("joined");
    QTest::newRow("GPL") << QStringLiteral("cat")
                         << QStringList { QStringLiteral("/usr/share/common-licenses/GPL-3") }
                         << true;
    QTest::newRow("King James Bible")
        << QStringLiteral("bible")
        << QStringList { QStringLiteral("-f"), QStringLiteral("Gen1:1-Rev22:21") } << false;
}

void WrappedLinesTest::realBooksAreJoinedAsTheyWereWritten()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, joined);
    QProcess printing;
    printing.start(program, arguments);
    if (!printing.waitForFinished(60000) || printing.exitCode() != 0)
        QSKIP(
            qPrintable(program + QStringLiteral(" gave no book here (bible-kjv not installed?)")));
    const QByteArray file = printing.readAllStandardOutput();
    QVERIFY(file.size() > 30000);
    QTemporaryDir folder;
    const QString shown = shownText(readAsBook(folder, file));
    const QString asWritten = QString::fromUtf8(file);
    QCOMPARE(shown.size(), asWritten.size());
    QCOMPARE(shown != asWritten, joined);
    if (joined)
        QVERIFY(shown.contains(QStringLiteral("copyleft license for software")));
}

QTEST_GUILESS_MAIN(WrappedLinesTest)
#include "wrappedlines_test.moc"
