// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/realtexts.h"
#include "book/bookreading.h"
#include "book/wrappedlines.h"
#include "document/joinedlines.h"
#include "document/layoutblocks.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Paragraphs of ordinary prose, a sentence ending every eight to sixteen words.
QStringList prose(int paragraphs, quint32 seed)
{
    // All words are in lower case, so a generated sentence does not begin with a capital: its
    // start looks like a sentence going on, and only the full stop before it tells otherwise.
    static const char* const words[] = { "the", "reader", "turned", "a", "page", "and", "found",
        "that", "river", "of", "quiet", "light", "under", "old", "trees", "where", "nobody", "had",
        "walked", "for", "many", "long", "evenings", "with", "stories", "told", "again", "lanterns",
        "wandering", "through", "kitchen", "gardens" };
    // The same seed gives the same paragraphs, so the file and the text expected of it can be
    // built from separate calls.
    QRandomGenerator random(seed);
    QStringList result;
    for (int p = 0; p < paragraphs; ++p) {
        QStringList sentence;
        // bounded(3) gives 0 to 2, so a paragraph has two to four sentences.
        const int sentences = 2 + int(random.bounded(3));
        for (int s = 0; s < sentences; ++s) {
            const int count = 8 + int(random.bounded(9));
            for (int w = 0; w < count; ++w)
                sentence << QString::fromLatin1(words[random.bounded(int(std::size(words)))]);
            // The stop is put on the last word without a space, so wrapping cannot part them.
            sentence.last() += QLatin1Char('.');
        }
        result << sentence.join(QLatin1Char(' '));
    }
    return result;
}

// Chinese paragraphs of shortest to longest characters, a comma now and then, each ending with
// 。 or, as dialogue, with ！”.
QStringList chineseProse(int paragraphs, quint32 seed, int shortest, int longest)
{
    // Each of these characters is one UTF-16 unit, so an index picks a whole character and sizes
    // count characters.
    static const QString characters = QStringLiteral(
        "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可"
        "下而过天去能对小多然于心学么之都好看起发当没成只如事把还用样道想作种开美总从无情己面山"
        "门雨院转身走进停风雪青石问长少年入夜灯火河桥");
    QRandomGenerator random(seed);
    QStringList result;
    for (int p = 0; p < paragraphs; ++p) {
        // The + 1 lets the longest length come up too, as bounded() leaves out its upper end.
        const int length = shortest + int(random.bounded(longest - shortest + 1));
        const bool dialogue = random.bounded(4) == 0;
        QString paragraph = dialogue ? QStringLiteral("\u201C") : QString();
        // Two units are kept free for the ending. Dialogue fills both and has exactly length
        // units; other paragraphs end in one mark and have one fewer.
        while (paragraph.size() < length - 2) {
            paragraph += characters[int(random.bounded(int(characters.size())))];
            // The tighter limit leaves room for at least one more character after a comma, so a
            // comma never stands right before the ending.
            if (random.bounded(9) == 0 && paragraph.size() < length - 3)
                paragraph += QStringLiteral("\uFF0C");
        }
        result << paragraph
                + (dialogue ? QStringLiteral("\uFF01\u201D") : QStringLiteral("\u3002"));
    }
    return result;
}

// Text written without spaces broken into lines of `width` characters, the first line indented
// by `indent`, as a Chinese book wrapped by hand at a width is.
QStringList brokenAt(const QString& paragraph, int width, const QString& indent)
{
    // The indent counts towards the width: at 36 with two ideographic spaces, the first line holds
    // 34 characters of the paragraph.
    const QString text = indent + paragraph;
    QStringList lines;
    for (qsizetype at = 0; at < text.size(); at += width)
        lines << text.mid(at, width);
    return lines;
}

// The fortunes of a fortune file, each one paragraph of a line, their colours left out.
QStringList fortunesOf(const QString& path)
{
    QFile file(path);
    // A missing file gives an empty list, which the caller takes as the texts not being installed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // These are the terminal's colour sequences: escape, bracket, numbers parted by semicolons,
    // and m.
    text.remove(QRegularExpression(QStringLiteral("\x1B\\[[0-9;]*m")));
    QStringList paragraphs;
    // In a fortune file a line holding only % stands between two fortunes.
    for (const QString& fortune : text.split(QRegularExpression(QStringLiteral("\n%\n")))) {
        QString paragraph;
        // The lines are put together without a space, as Chinese is written, so this would run
        // words together in other languages.
        for (const QString& line : fortune.split(QLatin1Char('\n')))
            paragraph += line.trimmed();
        if (!paragraph.isEmpty())
            paragraphs << paragraph;
    }
    return paragraphs;
}

// A paragraph filled line by line to the width, as an archive's book is, its first line
// indented by `indent`.
QString wrapped(const QString& paragraph, int width, const QString& indent = QString())
{
    // The list begins with a line of the indent alone, so the first word goes right behind it and
    // the indent counts towards the width.
    QStringList lines { indent };
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
        // The reference is taken anew for each word, because appending a line may move the list's
        // storage.
        QString& line = lines.last();
        // A line that is still blank takes its word whatever the length, so a word longer than the
        // width gets a line to itself. At width 64, a line of 58 still takes a space and a word of
        // five; a word of six starts the next line.
        if (line.trimmed().isEmpty())
            line += word;
        else if (line.size() + 1 + word.size() <= width)
            line += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

// With a blank line in between, paragraphs are told apart by it; with a single line end, only the
// indent does that.
QString wrappedAll(const QStringList& paragraphs, int width, const QString& between,
    const QString& indent = QString())
{
    QStringList result;
    for (const QString& paragraph : paragraphs)
        result << wrapped(paragraph, width, indent);
    return result.join(between);
}

// The text expected from a file made by wrappedAll: it must be given the same paragraphs,
// separator and indent, and leaves out only the breaks that wrapping put in.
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
    // The name is fixed, so a second book in the same folder would overwrite the first.
    const QString path = folder.filePath(QStringLiteral("book.txt"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        qFatal("cannot write a book for the test");
    // Closing writes out what is still buffered; reading before that could find a shorter file.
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
    // Asking overrides only the verdict on the whole book. Which lines are joined is still worked
    // out line by line, so an asked-for joining may leave every line as it was.
    if (wrapping.joined || asked) {
        book::ParagraphStarts joined;
        // The range runs over all paragraphs of the buffer, so the whole text is decided at once.
        document::appendJoinedStarts(text, wrapping, 0, text.paragraphCount(), joined);
        blocks.setJoined(std::move(joined));
    }
    // When no joined starts were set, the blocks show the text as it was written.
    return blocks.shown(0, text.size());
}

// What a program prints: a real text nobody here wrote. Empty when it could not be run.
QByteArray printed(const QString& program, const QStringList& arguments)
{
    QProcess printing;
    printing.start(program, arguments);
    // waitForFinished also returns false for a program that could not be started, so a missing
    // program and one that takes over a minute both give an empty result.
    if (!printing.waitForFinished(60000) || printing.exitCode() != 0)
        return {};
    return printing.readAllStandardOutput();
}

const QString gpl = QStringLiteral("/usr/share/common-licenses/GPL-3");
const QStringList wholeBible { QStringLiteral("-f"), QStringLiteral("Gen1:1-Rev22:21") };

} // namespace

// Most tests take one path: the bytes are written as a file, read as a book, judged by the rule
// and shown, and the shown text is compared with the one expected. A joined line end is shown as
// one other character, a space or a zero-width one, so joining does not shift positions. The
// smaller tests ask the rule's parts directly, about two neighbouring lines or about a sentence's
// end.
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
    void tellsASentencesEnd_data();
    void tellsASentencesEnd();
    void aBookOfIndentedParagraphsStaysAsWritten_data();
    void aBookOfIndentedParagraphsStaysAsWritten();
};

void WrappedLinesTest::joinsWhereTheFileWasWrapped_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");

    // The same six paragraphs serve most rows below, so the rows differ only in what is put
    // between or around them.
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
    // No blank lines here: a new paragraph shows only by its four spaces, while the wrapped lines
    // after its first start at the margin.
    const QString indented = wrappedAll(paragraphs, 70, newLine, indent);
    QTest::newRow("wrapped prose, indented first lines")
        << indented.toUtf8() << joinedAll(paragraphs, newLine, indent);

    // All four lines are indented alike. The prose around them makes the book a wrapped one, yet
    // the verse has to keep its line ends.
    const QString verse = QStringLiteral("    The lark went up at break of day,\n"
                                         "    and sang above the sleeping town;\n"
                                         "    the river carried it away,\n"
                                         "    and every roof was gold and brown.");
    const QString withVerse = wrappedAll(paragraphs.mid(0, 3), 64, blankLines) + blankLines + verse
        + blankLines + wrappedAll(paragraphs.mid(3), 64, blankLines);
    QTest::newRow("verse inside prose") << withVerse.toUtf8()
                                        << joinedAll(paragraphs.mid(0, 3), blankLines) + blankLines
            + verse + blankLines + joinedAll(paragraphs.mid(3), blankLines);

    // Without the indent only the lengths speak for verse: the first line has 33 characters, so
    // the "and" after it would have fitted easily in a width of 64.
    const QString plainVerse = QString(verse).remove(indent);
    const QString withPlainVerse = wrappedAll(paragraphs.mid(0, 3), 64, blankLines) + blankLines
        + plainVerse + blankLines + wrappedAll(paragraphs.mid(3), 64, blankLines);
    QTest::newRow("unindented verse: a run of short lines")
        << withPlainVerse.toUtf8()
        << joinedAll(paragraphs.mid(0, 3), blankLines) + blankLines + plainVerse + blankLines
            + joinedAll(paragraphs.mid(3), blankLines);

    // The blank lines on both sides keep the heading from running into the prose.
    const QString heading = QStringLiteral("CHAPTER II. THE RIVER");
    const QString withHeading = wrappedAll(paragraphs.mid(0, 3), 64, blankLines) + blankLines
        + heading + blankLines + wrappedAll(paragraphs.mid(3), 64, blankLines);
    QTest::newRow("a heading between blank lines") << withHeading.toUtf8()
                                                   << joinedAll(paragraphs.mid(0, 3), blankLines)
            + blankLines + heading + blankLines + joinedAll(paragraphs.mid(3), blankLines);

    // A word broken at a hyphen reads whole, its hyphen kept: the break is shown as nothing, a
    // zero-width space in its place. A dash of two hyphens is no word's.
    const auto withLineEnd = [&](const QString& end, const QString& shownEnd) {
        // The part before %1 is 60 characters long. With a hyphen it is 61, and "known" would not
        // fit within 64, so the line looks filled like the others.
        const QString ending = QStringLiteral("and the lanterns wandering through kitchen gardens "
                                              "were well%1known to the reader, who turned a page "
                                              "and found the river.");
        const QString file = blankParagraphs + blankLines + ending.arg(end);
        // The two ends passed in are of equal length, as the break is replaced by a single
        // character: "-\n" and a hyphen with a zero-width space are two units each.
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
    // After a dash the break becomes an ordinary space, since two words meet there and not the
    // halves of one.
    const auto [dash, dashShown] = withLineEnd(QStringLiteral("--\n"), QStringLiteral("-- "));
    QTest::newRow("a dash at a line end") << dash << dashShown;

    // Each verse is the first sentence of a generated paragraph: section() cuts before the first
    // stop, which is then put back. The verse number is the seed, so the lines differ in length,
    // and all of them end a sentence.
    QString verses;
    for (int verse = 1; verse <= 40; ++verse)
        verses += QStringLiteral("1:%1 %2\n")
                      .arg(verse)
                      .arg(prose(1, quint32(verse)).first().section(QLatin1Char('.'), 0, 0)
                          + QLatin1Char('.'));
    QTest::newRow("scripture a verse a line") << verses.toUtf8() << verses;

    // The number is a single digit, so all items are equally long, as the lines of a filled
    // paragraph might be, and come in groups of five. Even length must not be taken for wrapping.
    QString list;
    for (int item = 0; item < 30; ++item)
        list += QStringLiteral("Item %1 of the list holds one short sentence of its own.\n")
                    .arg(item % 10)
            + (item % 5 == 4 ? QStringLiteral("\n") : QString());
    QTest::newRow("a list of sentences of one length") << list.toUtf8() << list;

    // Twelve long lines with blank ones between them: there is no break inside a paragraph, so
    // nothing may change.
    const QString lineAParagraph = joinedAll(paragraphs + prose(6, 2), blankLines);
    QTest::newRow("a paragraph a line") << lineAParagraph.toUtf8() << lineAParagraph;

    // Chinese wrapped by hand at 36 characters, first lines indented with ideographic spaces:
    // joined as it was written, nothing between two characters, where each break is.
    QStringList chineseFile;
    QStringList chineseShown;
    // The shortest possible paragraph has 59 characters, 61 with its indent, so each is broken at
    // least once at 36.
    for (const QString& paragraph : chineseProse(12, 3, 60, 200)) {
        const QStringList lines = brokenAt(paragraph, 36, QStringLiteral("\u3000\u3000"));
        chineseFile << lines.join(QLatin1Char('\n'));
        // The same pieces are put together with the character shown for a break between two
        // characters, so the expected text differs from the file at those places alone.
        chineseShown << lines.join(QChar(book::joinedWordBreak));
    }
    QTest::newRow("Chinese wrapped at a width")
        << chineseFile.join(newLine).toUtf8() << chineseShown.join(newLine);

    // Chinese lines of one length, each a sentence, in groups: none joined.
    QString chineseSentences;
    const QStringList sentences = chineseProse(40, 4, 30, 40);
    // A blank line follows every fourth sentence, which makes groups that look like paragraphs of
    // several lines.
    for (int line = 0; line < sentences.size(); ++line)
        chineseSentences += sentences[line] + (line % 4 == 3 ? QStringLiteral("\n\n") : newLine);
    QTest::newRow("Chinese sentences a line") << chineseSentences.toUtf8() << chineseSentences;

    // Only the file has CR LF. The text expected has single line feeds, so the carriage returns
    // must be gone before lines are measured and shown.
    QTest::newRow("CR LF line ends")
        << QString(blankParagraphs).replace(newLine, QStringLiteral("\r\n")).toUtf8()
        << joinedAll(paragraphs, blankLines);

    // The encoder writes a byte order mark first. The expected text has none, so the mark must be
    // used up in reading and not shown.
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
    // At a width of 70, 64 + 1 + 8 for "software" makes 73: the word had to go to the next line,
    // so the paragraph goes on.
    QTest::newRow("64 and a word that did not fit") << 64 << QStringLiteral("software and") << true;
    // 40 + 1 + 8 makes 49, well within 70, so the line was ended on purpose.
    QTest::newRow("40 and a word that fitted") << 40 << QStringLiteral("software and") << false;
    // 64 + 1 + 2 makes 67. Only the first word of the next line counts; "of the" as a whole would
    // make 71.
    QTest::newRow("64 and a short word that fitted") << 64 << QStringLiteral("of the") << false;
    // 66 + 1 + 8 would not fit, so by length alone these would be joined; the indent is what stops
    // it.
    QTest::newRow("an indented line after") << 66 << QStringLiteral("  software") << false;
    QTest::newRow("a blank line after") << 66 << QString() << false;
}

void WrappedLinesTest::aLineEndsItsParagraphWhenTheNextWordFitted()
{
    QFETCH(int, length);
    QFETCH(QString, next);
    QFETCH(bool, joined);
    // A line of x has no indent and no full stop, so its length is all there is to judge by.
    const book::LineShape line = book::shapeOf(QString(length, QLatin1Char('x')));
    // The wrapping is given by hand, as a joined book 70 wide, so this row does not depend on how
    // a width is measured from a text.
    QCOMPARE(book::joinsNext(line, book::shapeOf(next), book::Wrapping { true, 70 }), joined);
}

// Real texts nobody here wrote: the GPL, wrapped by hand at about 75 columns, flows as prose;
// the King James Bible as Debian's bible-kjv prints it, a verse a line, stays as it is.
void WrappedLinesTest::realBooksAreJoinedAsTheyWereWritten_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("joined");
    // Reading the licence through cat lets both books take the same way through printed().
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
        MISSING_REAL_TEXT(
            qPrintable(program + QStringLiteral(" gave no book here (bible-kjv not installed?)")));
    // A program may succeed and yet print only a few lines; those would prove nothing about a
    // book.
    QVERIFY(file.size() > 30000);
    QTemporaryDir folder;
    const QString shown = shownText(readAsBook(folder, file));
    const QString asWritten = QString::fromUtf8(file);
    // Joining puts one character in place of each line end it removes, so the length stays the
    // same even where the text changes.
    QCOMPARE(shown.size(), asWritten.size());
    QCOMPARE(shown != asWritten, joined);
    // In the file the line ends between "for" and "software", so the phrase can be found only if
    // that break was joined with a space.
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
    // Without the program this row is left out, and the row built below still runs.
    if (!bible.isEmpty())
        QTest::newRow("King James Bible") << bible << QString::fromUtf8(bible);

    QString verses;
    for (int verse = 1; verse <= 40; ++verse)
        verses += QStringLiteral("1:%1 The reader turned a page and found the river of quiet "
                                 "light under the old trees.\n")
                      .arg(verse);
    // The line ends in a comma and the next begins in lower case, so this one is to be joined.
    const QString goingOn = QStringLiteral(
        "1:41 And the reader turned a page and found that the river of quiet light ran on and on,\n"
        "under old trees where nobody had walked for many long evenings.\n");
    // The same two lines but for the capital in "Under", which alone must keep them apart.
    const QString notGoingOn = QStringLiteral(
        "1:42 And the reader turned a page and found that the river of quiet light ran on and on,\n"
        "Under old trees where nobody had walked for many long evenings.\n");
    // Only the first line end of goingOn becomes a space; the one that closes it stays, as do
    // those of all the other verses.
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
    // The rule by itself must leave the book alone, or the comparison below would say nothing
    // about asking.
    QVERIFY(!document::wrappingOfText(document::TextBuffer(read)).joined);
    QCOMPARE(shownText(read, true), shown);
}

// The GPL's indented blocks (its notices, its list items) are each joined all or none; its
// copyright lines, which the rule alone would join two of, stay lines.
void WrappedLinesTest::theLinesOfAnIndentedBlockJoinAllOrNone()
{
    QFile file(gpl);
    if (!file.open(QIODevice::ReadOnly))
        MISSING_REAL_TEXT("no GPL here (base-files)");
    const QByteArray bytes = file.readAll();
    QTemporaryDir folder;
    const QString shown = shownText(readAsBook(folder, bytes));
    QVERIFY(shown.contains(QStringLiteral("copyleft license for software")));
    // These lines are indented by one space each, so they form a block, and it must come out with
    // all its line ends.
    QVERIFY(shown.contains(
        QStringLiteral(" Copyright (C) 2007 Free Software Foundation, Inc. <https://fsf.org/>\n"
                       " Everyone is permitted to copy and distribute verbatim copies\n"
                       " of this license document, but changing it is not allowed.\n")));

    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // A blank line counts as not indented, so it ends a block and cannot begin one.
    const auto indent = [](const QString& line) {
        return line.trimmed().isEmpty() ? 0 : line.indexOf(line.trimmed().front());
    };
    int blocks = 0;
    // The offset in shown of the line now looked at. It is summed from the file's own line
    // lengths, which works because a joined break takes up one character, as the line feed did.
    qsizetype position = 0;
    for (qsizetype line = 0; line < lines.size();) {
        qsizetype last = line;
        // A block is a run of neighbouring lines with the same indent above zero. For a line at
        // the margin the loop does not run, and the line stands alone.
        while (last + 1 < lines.size() && indent(lines[line]) > 0
            && indent(lines[last + 1]) == indent(lines[line]))
            ++last;
        // Collects whether each break inside the block was joined. Two entries mean that some were
        // and some were not.
        QSet<bool> joined;
        qsizetype at = position;
        for (qsizetype l = line; l < last; ++l) {
            // Adding the line's length lands on the break behind it; the step after the check
            // moves to the start of the next line.
            at += lines[l].size();
            joined.insert(shown[at] != u'\n');
            ++at;
        }
        QVERIFY2(joined.size() <= 1, qPrintable(lines[line]));
        blocks += last > line ? 1 : 0;
        // The outer loop has no step of its own: this one moves line and position past the block
        // together, and they must not get out of step.
        for (; line <= last; ++line)
            position += lines[line].size() + 1;
    }
    // Without this the test would pass on a text in which no block was found at all.
    QVERIFY(blocks > 10);
}

void WrappedLinesTest::tellsASentencesEnd_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ends");
    QTest::newRow("a full stop") << QStringLiteral("and so it ended.") << true;
    // The closing quotation mark is passed over to find the stop before it.
    QTest::newRow("a quotation after a stop") << QStringLiteral("he said, \"Go.\"") << true;
    // A straight quotation mark does not end a sentence by itself, unlike the closing marks after
    // Chinese below.
    QTest::newRow("a quotation, no stop") << QStringLiteral("he said \"yes\"") << false;
    QTest::newRow("a comma") << QStringLiteral("and so it went on,") << false;
    QTest::newRow("Chinese full stop") << QStringLiteral("\u8F6C\u8EAB\u8D70\u4E86\u3002") << true;
    QTest::newRow("Chinese exclamation in quotes")
        << QStringLiteral("\u201C\u597D\uFF01\u201D") << true;
    // The two spaces at the end must be ignored.
    QTest::newRow("Chinese question") << QStringLiteral("\u4F60\u597D\u5417\uFF1F  ") << true;
    QTest::newRow("an ellipsis") << QStringLiteral("\u4ED6\u8BF4\u2026\u2026") << true;
    // The closing bracket ends the line of speech although no stop stands before it.
    QTest::newRow("a corner bracket") << QStringLiteral("\u300C\u597D\u300D") << true;
    QTest::newRow("a double corner bracket") << QStringLiteral("\u300E\u597D\u300F") << true;
    // The curly mark also closes without a stop, because it follows a Chinese character.
    QTest::newRow("a quotation after Chinese")
        << QStringLiteral("\u201C\u4F60\u597D\u5417\u201D") << true;
    QTest::newRow("a Chinese comma") << QStringLiteral("\u4ED6\u8BF4\uFF0C") << false;
    // A heading has neither a stop nor a closing mark, so it does not count as a sentence.
    QTest::newRow("a Chinese heading")
        << QStringLiteral("\u7B2C\u4E94\u7AE0 \u5C71\u95E8") << false;
    QTest::newRow("a closing bracket after a stop") << QStringLiteral("\u597D\u3002\uFF09") << true;
}

void WrappedLinesTest::tellsASentencesEnd()
{
    QFETCH(QString, line);
    QTEST(book::endsSentence(line), "ends");
    // joinsNext is given the shapes and not the lines, so the shape must carry the same answer as
    // the function.
    QTEST(book::shapeOf(line).endsSentence, "ends");
}

// Books whose lines are paragraphs, each indented, no blank line between them: not joined by the
// rule, nor by the reader's asking. Among them real texts nobody here wrote, the Chinese fortunes
// of fortunes-zh written as a web novel is, each fortune one paragraph a line indented with two
// ideographic spaces.
void WrappedLinesTest::aBookOfIndentedParagraphsStaysAsWritten_data()
{
    QTest::addColumn<QString>("book");

    // English lines of one length that mostly end on a word: only their indents tell that each
    // is a paragraph.
    QString english;
    for (const QString& paragraph : prose(60, 5)) {
        QString line = QStringLiteral("    ");
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            // The rest of the paragraph is dropped here, so a line has at most 71 characters and
            // mostly breaks off without a full stop, just as a wrapped line does.
            if (line.size() + word.size() >= 72)
                break;
            line += word + QLatin1Char(' ');
        }
        // trimmed() takes off the last space but the indent with it, so the indent is put back in
        // front.
        english += line.trimmed().prepend(QStringLiteral("    ")) + QLatin1Char('\n');
    }
    QTest::newRow("English paragraphs of one length") << english;

    QString novel = QStringLiteral("\u300A\u5C71\u95E8\u300B\n");
    const QStringList paragraphs = chineseProse(200, 6, 10, 150);
    for (int p = 0; p < paragraphs.size(); ++p) {
        // A heading comes before every fortieth paragraph, which makes five chapters in 200
        // paragraphs. Title and headings are not indented, so the book is not uniform.
        if (p % 40 == 0)
            novel += QStringLiteral("\u7B2C%1\u7AE0 \u5C71\u95E8\n").arg(p / 40 + 1);
        novel += QStringLiteral("\u3000\u3000") + paragraphs[p] + QLatin1Char('\n');
    }
    QTest::newRow("a Chinese web novel") << novel;

    const QDir fortunes(QStringLiteral("/usr/share/games/fortunes"));
    for (const char* name : { "chinese", "tang300", "song100" }) {
        const QStringList told = fortunesOf(fortunes.filePath(QLatin1String(name)));
        if (told.isEmpty()) {
            // Where real texts are required a missing file fails the test; elsewhere its row is
            // just left out.
            if (realTextsRequired())
                QFAIL("fortunes-zh is not installed");
            continue;
        }
        QString book;
        for (const QString& fortune : told)
            book += QStringLiteral("\u3000\u3000") + fortune + QLatin1Char('\n');
        QTest::newRow(name) << book;
    }
}

void WrappedLinesTest::aBookOfIndentedParagraphsStaysAsWritten()
{
    QFETCH(QString, book);
    QTemporaryDir folder;
    const book::BookText read = readAsBook(folder, book.toUtf8());
    QVERIFY(!document::wrappingOfText(document::TextBuffer(read)).joined);
    // Shown as the rule decides.
    QCOMPARE(shownText(read), book);
    // Asking must change nothing either, since each line's indent marks it as the start of a
    // paragraph.
    QCOMPARE(shownText(read, true), book);
}

QTEST_GUILESS_MAIN(WrappedLinesTest)
#include "wrappedlines_test.moc"
