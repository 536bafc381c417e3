// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"
#include "document/layoutblocks.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using document::LayoutBlocks;
using document::TextBuffer;

namespace {

QString randomText(QRandomGenerator& random, int units)
{
    static const QString pieces[] = { QStringLiteral("word"), QStringLiteral(" "),
        QStringLiteral("\n"), QString::fromUcs4(U"\U0001F600"), QStringLiteral("abcdefghij") };
    QString text;
    while (text.size() < units)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

// The cuts of a paragraph, a unit at a time: after the last space in the last quarter before
// the limit, else at the limit, moved before a character whose halves it would part.
std::vector<qsizetype> modelCuts(const QString& text, qsizetype longest)
{
    std::vector<qsizetype> cuts;
    qsizetype from = 0;
    for (qsizetype end = 0; end <= text.size(); ++end) {
        if (end < text.size() && text[end] != QLatin1Char('\n'))
            continue;
        while (end - from > longest) {
            qsizetype cut = from + longest;
            for (qsizetype space = cut - 1; space >= from + longest * 3 / 4; --space) {
                if (text[space].isSpace()) {
                    cut = space + 1;
                    break;
                }
            }
            if (text[cut].isLowSurrogate() && text[cut - 1].isHighSurrogate())
                --cut;
            cuts.push_back(cut);
            from = cut;
        }
        from = end + 1;
    }
    return cuts;
}

// A book of the text, read as the program reads it, with small stretches.
TextBuffer bookOf(const QTemporaryDir& folder, const QString& text, qint64 held = 0)
{
    QFile file(folder.filePath(QStringLiteral("book.txt")));
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the book");
    file.close();
    book::BookText read = book::readBook(file.fileName(), {}, 64);
    if (held > 0)
        read.text->holdAtMost(held);
    return TextBuffer(std::move(read));
}

// Blocks laid end to end, with a break after those that end at one, give the text back; each
// is short enough; positions find the block that holds them.
void checkBlocks(const LayoutBlocks& blocks, const TextBuffer& text, qsizetype longest,
    const QString& shown = QString())
{
    QString joined;
    std::vector<qsizetype> lengths;
    blocks.forEachLength([&lengths](qsizetype length) { lengths.push_back(length); });
    QCOMPARE(qsizetype(lengths.size()), blocks.count());
    for (qsizetype b = 0; b < blocks.count(); ++b) {
        QVERIFY(blocks.length(b) <= longest);
        QCOMPARE(blocks.length(b), lengths[size_t(b)]);
        joined += blocks.blockText(b);
        if (blocks.endsWithBreak(b))
            joined += QLatin1Char('\n');
        for (qsizetype position = blocks.start(b); position < blocks.end(b); ++position)
            QCOMPARE(blocks.at(position), b);
        QVERIFY(!text.at(blocks.start(b)).isLowSurrogate() || blocks.start(b) == 0
            || !text.at(blocks.start(b) - 1).isHighSurrogate());
    }
    QCOMPARE(joined, shown.isNull() ? text.text() : shown);
}

// The text with the breaks before these starts as spaces.
QString shownWith(const TextBuffer& text, const book::ParagraphStarts& joins)
{
    QString shown = text.text();
    for (const qsizetype start : joins)
        shown[start - 1] = QLatin1Char(' ');
    return shown;
}

// The joins once those among the paragraphs from `from` to `to` are replaced by those found: the
// joins before them kept, those behind them moved by delta.
book::ParagraphStarts joinsReplaced(const book::ParagraphStarts& joined, qsizetype from,
    qsizetype to, const book::ParagraphStarts& found, qsizetype delta)
{
    book::ParagraphStarts kept;
    for (const qint32 at : joined) {
        if (at <= from)
            kept.push_back(at);
    }
    kept.insert(kept.end(), found.begin(), found.end());
    for (const qint32 at : joined) {
        if (at > to)
            kept.push_back(qint32(at + delta));
    }
    return kept;
}

// The blocks and paragraphs are those of the same joins set for the whole text at once.
void checkAsJoinedWhole(const LayoutBlocks& blocks, const TextBuffer& text, qsizetype longest,
    const book::ParagraphStarts& joined)
{
    LayoutBlocks whole(&text, longest);
    whole.setJoined(joined);
    QCOMPARE(blocks.count(), whole.count());
    for (qsizetype block = 0; block < whole.count(); ++block)
        QCOMPARE(blocks.start(block), whole.start(block));
    QCOMPARE(blocks.paragraphCount(), whole.paragraphCount());
    for (qsizetype p = 0; p < whole.paragraphCount(); ++p)
        QCOMPARE(blocks.paragraphStart(p), whole.paragraphStart(p));
    for (qsizetype position = 0; position <= text.size(); ++position)
        QCOMPARE(blocks.paragraphAt(position), whole.paragraphAt(position));
}

} // namespace

class LayoutBlocksTest : public QObject {
    Q_OBJECT
private slots:
    void shortParagraphsAreBlocks();
    void longParagraphsAreCutAtSpaces();
    void editsCutAsAFreshStartWould();
    void aBookAsReadIsCutAsItsText_data();
    void aBookAsReadIsCutAsItsText();
    void cutsAreThoseOfAUnitAtATime_data();
    void cutsAreThoseOfAUnitAtATime();
    void anEnormousParagraphIsCutFromALookAtItsCutsAlone_data();
    void anEnormousParagraphIsCutFromALookAtItsCutsAlone();
    void aParagraphTooLongToLookAtIsCutUnread_data();
    void aParagraphTooLongToLookAtIsCutUnread();
    void joinedBreaksAreSpacesAtTheirOwnPositions_data();
    void joinedBreaksAreSpacesAtTheirOwnPositions();
    void joinsWithinARangeLayOutAsTheSameJoinsSetWhole_data();
    void joinsWithinARangeLayOutAsTheSameJoinsSetWhole();
};

void LayoutBlocksTest::shortParagraphsAreBlocks()
{
    const TextBuffer text(QStringLiteral("ab\n\ncd"));
    LayoutBlocks blocks(&text, 8);
    blocks.reset();
    QVERIFY(!blocks.hasCuts());
    QCOMPARE(blocks.count(), 3);
    QCOMPARE(blocks.start(2), 4);
    QCOMPARE(blocks.end(0), 2);
    QVERIFY(blocks.endsWithBreak(1));
    QVERIFY(!blocks.endsWithBreak(2));
}

void LayoutBlocksTest::longParagraphsAreCutAtSpaces()
{
    const TextBuffer text(QStringLiteral("short\nthe cat sat on the mat\nend"));
    LayoutBlocks blocks(&text, 8);
    blocks.reset();
    QStringList texts;
    for (qsizetype b = 0; b < blocks.count(); ++b)
        texts << blocks.blockText(b);
    QCOMPARE(texts, QStringList({ "short", "the cat ", "sat on ", "the mat", "end" }));
    QCOMPARE(blocks.at(6 + 8), 2); // a cut belongs to the block after it
    QVERIFY(!blocks.endsWithBreak(1));
    checkBlocks(blocks, text, 8);
}

void LayoutBlocksTest::editsCutAsAFreshStartWould()
{
    QRandomGenerator random(5);
    for (int round = 0; round < 40; ++round) {
        TextBuffer text(randomText(random, 60));
        LayoutBlocks blocks(&text, 8);
        blocks.reset();
        for (int edit = 0; edit < 10; ++edit) {
            const qsizetype start = random.bounded(int(text.size()) + 1);
            const qsizetype end = start + random.bounded(int(text.size() - start) + 1);
            const QString inserted = randomText(random, random.bounded(0, 12));
            const qsizetype first = text.paragraphAt(start);
            const qsizetype last = text.paragraphAt(end);
            const qsizetype from = text.paragraphStart(first);
            const qsizetype oldEnd = text.paragraphEnd(last);
            const qsizetype paragraphs = text.paragraphCount();
            text.remove(start, end - start);
            text.insert(start, inserted);
            const qsizetype added = text.paragraphCount() - paragraphs;
            blocks.edited(from, oldEnd, inserted.size() - (end - start), first, last + added);

            LayoutBlocks fresh(&text, 8);
            fresh.reset();
            QCOMPARE(blocks.count(), fresh.count());
            for (qsizetype b = 0; b < fresh.count(); ++b)
                QCOMPARE(blocks.start(b), fresh.start(b));
        }
        checkBlocks(blocks, text, 8);
    }
}

void LayoutBlocksTest::aBookAsReadIsCutAsItsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no paragraph too long") << QByteArray("short\r\nlines\nonly");
    QTest::newRow("one just long enough") << QByteArray("short\n12345678\nend");
    QTest::newRow("one a unit too long") << QByteArray("short\n123456789\nend");
    QTest::newRow("one too long") << QByteArray("short\nthe cat sat on the mat\nend");
    QTest::newRow("the last too long") << QByteArray("short\nthe cat sat on the mat");
}

// A book read from its file tells its view its longest paragraph, which spares the view a look
// at each paragraph; its blocks are those of the same text given whole.
void LayoutBlocksTest::aBookAsReadIsCutAsItsText()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("book.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const TextBuffer read(book::readBook(file.fileName()));
    const TextBuffer given(read.text());
    LayoutBlocks readBlocks(&read, 8);
    readBlocks.reset();
    LayoutBlocks givenBlocks(&given, 8);
    givenBlocks.reset();
    QCOMPARE(readBlocks.count(), givenBlocks.count());
    for (qsizetype b = 0; b < givenBlocks.count(); ++b)
        QCOMPARE(readBlocks.blockText(b), givenBlocks.blockText(b));
    checkBlocks(readBlocks, read, 8);
}

void LayoutBlocksTest::cutsAreThoseOfAUnitAtATime_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<qint64>("held");
    const QString grin = QString::fromUcs4(U"\U0001F600");
    const QStringList latin = { "word", " ", "\u00A0", "\n", "caf\u00E9", "abcdefghijklmnop" };
    const QStringList wide = { "word", " ", "\u3000", "\n", grin, grin + grin, "abcdefghij" };
    QTest::newRow("given") << wide << qint64(-1);
    QTest::newRow("one byte a character") << latin << qint64(0);
    QTest::newRow("surrogates") << wide << qint64(0);
    QTest::newRow("held in part") << wide << qint64(256);
}

// Paragraphs of every length about the limit, spaces and characters in two halves at every
// distance from it, are cut as a unit at a time would cut them.
void LayoutBlocksTest::cutsAreThoseOfAUnitAtATime()
{
    QFETCH(QStringList, pieces);
    QFETCH(qint64, held);
    QTemporaryDir folder;
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        const qsizetype longest = 2 + random.bounded(30);
        QString whole;
        while (whole.size() < 400)
            whole += pieces[random.bounded(int(pieces.size()))];
        const TextBuffer text = held < 0 ? TextBuffer(whole) : bookOf(folder, whole, held);
        LayoutBlocks blocks(&text, longest);
        blocks.reset();
        std::vector<qsizetype> cuts;
        for (qsizetype b = 1; b < blocks.count(); ++b) {
            if (!blocks.endsWithBreak(b - 1))
                cuts.push_back(blocks.start(b));
        }
        QCOMPARE(cuts, modelCuts(whole, longest));
    }
}

void LayoutBlocksTest::anEnormousParagraphIsCutFromALookAtItsCutsAlone_data()
{
    QTest::addColumn<char>("byte");
    QTest::newRow("one letter") << 'x';
    QTest::newRow("zero bytes") << '\0';
    QTest::newRow("spaces") << ' ';
}

// A book that is one paragraph of megabytes, such as a file of one byte repeated, is cut from a
// look at the last quarter before each limit, where a cut may fall: a look at each of its units
// would take a reader's patience at a gigabyte. Its text is decoded a small stretch at a time as
// it is asked for, so what is held tells what was looked at.
void LayoutBlocksTest::anEnormousParagraphIsCutFromALookAtItsCutsAlone()
{
    QFETCH(char, byte);
    QTemporaryDir folder;
    const qsizetype size = qsizetype(8) << 20;
    QFile file(folder.filePath(QStringLiteral("book.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(size, byte)), size);
    file.close();
    book::BookText read = book::readBook(file.fileName(), {}, 1024);
    const std::shared_ptr<book::LoadedText> loaded = read.text;
    const TextBuffer text(std::move(read));
    LayoutBlocks blocks(&text);
    blocks.reset();
    // A quarter of each block and the stretches at its ends.
    QVERIFY2(loaded->heldBytes() <= size * 3 / 8, QByteArray::number(loaded->heldBytes()));
    const qsizetype longest = LayoutBlocks::longestBlock;
    QCOMPARE(blocks.count(), (size + longest - 1) / longest);
    QCOMPARE(blocks.start(blocks.count() - 1), (blocks.count() - 1) * longest);
    QCOMPARE(blocks.blockText(1), QString(longest, QLatin1Char(byte)));
}

void LayoutBlocksTest::aParagraphTooLongToLookAtIsCutUnread_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("unread");
    QTest::newRow("one byte a character") << QByteArray(qsizetype(4) << 20, 'x') << true;
    QTest::newRow("with a space") << QByteArray(qsizetype(4) << 20, ' ') << true;
    // A character beyond the Basic Multilingual Plane must not be cut between its halves.
    QTest::newRow("beyond the plane") << QByteArray("\xF0\x9F\x98\x80").repeated(1 << 20) << false;
}

// A file of gigabytes and no line break is laid out a block at a time: its cuts cannot wait for
// all of it to be decoded.
void LayoutBlocksTest::aParagraphTooLongToLookAtIsCutUnread()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, unread);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("book.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    book::BookText read = book::readBook(file.fileName());
    const std::shared_ptr<book::LoadedText> loaded = read.text;
    loaded->holdAtMost(qint64(1) << 20);
    const TextBuffer text(std::move(read));
    LayoutBlocks blocks(&text, 1 << 14, 1 << 20);
    blocks.reset();
    QCOMPARE(loaded->heldBytes() == 0, unread);
    checkBlocks(blocks, text, 1 << 14);
}

void LayoutBlocksTest::joinedBreaksAreSpacesAtTheirOwnPositions_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qsizetype>("longest");
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::addRow("book %u", seed) << seed << qsizetype(seed % 3 == 0 ? 16 : 1 << 14);
}

// A book with random breaks joined, edited at random: laid-out paragraphs are the runs of its
// lines that joins hold together, each joined break a space at its own position, cut as a text
// of those paragraphs would be; an edit keeps the joins outside the paragraphs it touched, takes
// those found among them, and leaves the blocks as the same joins set afresh would.
void LayoutBlocksTest::joinedBreaksAreSpacesAtTheirOwnPositions()
{
    QFETCH(quint32, seed);
    QFETCH(qsizetype, longest);
    QRandomGenerator random(seed);
    TextBuffer text(randomText(random, 300 + int(random.bounded(300))));
    LayoutBlocks blocks(&text, longest);
    book::ParagraphStarts joined;
    const book::ParagraphStarts& starts = text.paragraphStarts();
    for (size_t p = 1; p < starts.size(); ++p) {
        if (random.bounded(3) != 0)
            joined.push_back(starts[p]);
    }
    blocks.setJoined(joined);
    QString shown = shownWith(text, joined);
    checkBlocks(blocks, text, longest, shown);
    std::vector<qsizetype> cuts;
    for (qsizetype b = 1; b < blocks.count(); ++b) {
        if (!blocks.endsWithBreak(b - 1))
            cuts.push_back(blocks.start(b));
    }
    QCOMPARE(cuts, modelCuts(shown, longest));
    for (qsizetype from = 0; from < text.size(); from += 7)
        QCOMPARE(blocks.shown(from, 9), shown.mid(from, 9));

    for (int edit = 0; edit < 20; ++edit) {
        const qsizetype start = random.bounded(int(text.size()) + 1);
        const qsizetype end = std::min(text.size(), start + random.bounded(12));
        const QString inserted = randomText(random, int(random.bounded(6)));
        const qsizetype delta = inserted.size() - (end - start);
        const qsizetype from = blocks.paragraphStart(blocks.paragraphAt(start));
        const qsizetype oldEnd = blocks.paragraphEnd(blocks.paragraphAt(end));
        text.remove(start, end - start);
        text.insert(start, inserted);
        // Among the edited paragraphs, breaks joined afresh at random; the others kept.
        book::ParagraphStarts found;
        for (const qint32 at : text.paragraphStarts()) {
            if (at > from && at <= oldEnd + delta && random.bounded(2) == 0)
                found.push_back(at);
        }
        blocks.editedJoined(from, oldEnd, delta, found);
        joined = joinsReplaced(joined, from, oldEnd, found, delta);
        QCOMPARE(blocks.joinedStarts(), joined);
        checkBlocks(blocks, text, longest, shownWith(text, joined));
        checkAsJoinedWhole(blocks, text, longest, joined);
    }
}

void LayoutBlocksTest::joinsWithinARangeLayOutAsTheSameJoinsSetWhole_data()
{
    joinedBreaksAreSpacesAtTheirOwnPositions_data();
}

// Breaks joined and parted within ranges of a book's lines, one range after another: the blocks
// are those that the same joins set for the whole book at once give, both where the text's own
// starts serve outside the range (no joins elsewhere) and where all are held as one array. The
// ranges take in the first line, the last, and single lines, on purpose.
void LayoutBlocksTest::joinsWithinARangeLayOutAsTheSameJoinsSetWhole()
{
    QFETCH(quint32, seed);
    QFETCH(qsizetype, longest);
    QRandomGenerator random(seed);
    const TextBuffer text(randomText(random, 300 + int(random.bounded(600))));
    const qsizetype lines = text.paragraphCount();
    LayoutBlocks blocks(&text, longest);
    blocks.reset();
    book::ParagraphStarts joined;
    bool nearOnlySeen = false;
    for (int change = 0; change < 24; ++change) {
        qsizetype a = random.bounded(int(lines));
        qsizetype b = std::min(lines - 1, a + random.bounded(int(lines) / 2 + 1));
        if (change % 4 == 0)
            a = 0;
        else if (change % 4 == 1)
            b = lines - 1;
        else if (change % 4 == 2)
            b = a;
        // Widened to whole laid-out paragraphs.
        const qsizetype first
            = text.paragraphAt(blocks.paragraphStart(blocks.paragraphAt(text.paragraphStart(a))));
        const qsizetype last
            = text.paragraphAt(blocks.paragraphEnd(blocks.paragraphAt(text.paragraphStart(b))));
        const qsizetype from = text.paragraphStart(first);
        const qsizetype to = text.paragraphEnd(last);
        book::ParagraphStarts found;
        const bool parting = random.bounded(3) == 0;
        for (qsizetype p = first + 1; p <= last && !parting; ++p) {
            if (random.bounded(3) != 0)
                found.push_back(qint32(text.paragraphStart(p)));
        }
        joined = joinsReplaced(joined, from, to, found, 0);

        blocks.joinWithin(first, last, found);
        nearOnlySeen = nearOnlySeen || !blocks.startsInOne();
        QCOMPARE(blocks.joinedStarts(), joined);
        checkBlocks(blocks, text, longest, shownWith(text, joined));
        checkAsJoinedWhole(blocks, text, longest, joined);
    }
    QVERIFY(nearOnlySeen);
}

QTEST_GUILESS_MAIN(LayoutBlocksTest)
#include "layoutblocks_test.moc"
