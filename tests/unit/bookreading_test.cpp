// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/bookdecoding.h"
#include "book/bookfile.h"
#include "book/bookreading.h"
#include "book/fileerror.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString writeBook(const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("book.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the book");
    return path;
}

// Writes the book anew, its time later as the clock goes, so that even a coarse clock sees it.
void rewriteLater(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.setFileTime(
            QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime))
        qFatal("cannot rewrite the book");
}

// Writes over the book's bytes, the same number of them, and puts its modification time back,
// as `dd conv=notrunc` and `touch -r` would: only its status change time tells.
void rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    if (::stat(name.constData(), &before) != 0)
        qFatal("cannot see the book");
    // A tick of the clock later, so that even a coarse clock sees the status change.
    QTest::qWait(20);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
        qFatal("cannot rewrite the book");
    file.close();
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    struct stat after;
    if (::utimensat(AT_FDCWD, name.constData(), times, 0) != 0
        || ::stat(name.constData(), &after) != 0 || after.st_size != before.st_size
        || after.st_mtim.tv_sec != before.st_mtim.tv_sec
        || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
        qFatal("cannot put the book's time back");
}

// The text as a UTF-16 file with its mark, in either byte order.
QByteArray utf16Book(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar unit : text) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

class BookReadingTest : public QObject {
    Q_OBJECT
private slots:
    void everyWayOfDecodingGivesTheWholeFileText_data();
    void everyWayOfDecodingGivesTheWholeFileText();
    void searchingTheTextFindsWhatTheWholeFileTextHas_data();
    void searchingTheTextFindsWhatTheWholeFileTextHas();
    void aBookThatChangesWhileItIsReadFails_data();
    void aBookThatChangesWhileItIsReadFails();
    void aBookThatChangesBeforeItIsDecodedFails_data();
    void aBookThatChangesBeforeItIsDecodedFails();
    void aBookHeldInPartHoldsLittleMoreThanItMay_data();
    void aBookHeldInPartHoldsLittleMoreThanItMay();
    void aBookHeldInPartThatChangesFails_data();
    void aBookHeldInPartThatChangesFails();
    void aBookRewrittenInPlaceIsNeverReadAsAMix_data();
    void aBookRewrittenInPlaceIsNeverReadAsAMix();
    void aMissingFileFails();
};

void BookReadingTest::everyWayOfDecodingGivesTheWholeFileText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray grin = "\xF0\x9F\x98\x80";
    const QByteArray cyrillic = "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0"; // "книга"
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii, CR LF") << QByteArray("ab\r\ncd\rx\n");
    QTest::newRow("CR LF across pieces") << QByteArray("abcdef\r\nxyz");
    QTest::newRow("breaks of every kind, long")
        << QByteArray("one line that is long enough\r\n\r\rtwo\n\r\nthree lines\r").repeated(5);
    QTest::newRow("sequences across pieces") << QByteArray("ab" + grin + "\xC3\xA9" + grin + "z");
    QTest::newRow("latin letters, long") << QByteArray("caf\xC3\xA9 na\xC3\xAFve\n").repeated(9);
    QTest::newRow("cyrillic, CR LF") << QByteArray(cyrillic + "\r\n" + cyrillic).repeated(7);
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF"
                                              "caf\xC3\xA9\r\n");
    QTest::newRow("mark twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                              "a");
    QTest::newRow("mark twice, then invalid") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                            "a\xFF\xEF\xBB\xBF");
    QTest::newRow("mark alone") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE"
                                             "a\0\r\0\n\0\r\0\r\0b\0",
        14);
    QTest::newRow("utf-16 le, beyond Latin-1, odd end")
        << QByteArray("\xFF\xFE\x3A\x04\x3D\x04\n\0\x3D\xD8\x00\xDE!", 13);
    QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF\0a\0\r\0\n\0\xE9", 10);
    QTest::newRow("windows-1252") << QByteArray("na\xEFve \x93quoted\x94\r\n");
    QTest::newRow("latin-1 in 8 bits") << QByteArray("na\xEFve caf\xE9\r\n").repeated(3);
    QTest::newRow("invalid at the start") << QByteArray("\xFF\x80 caf\xC3\xA9\n ok");
    QTest::newRow("invalid in the middle") << QByteArray("caf\xC3\xA9 \xFF\xC3 ok\r\n");
    QTest::newRow("invalid at the end") << QByteArray("caf\xC3\xA9 ok\r\n\xED\xA0\x80");
    QTest::newRow("cut short at the end") << QByteArray("abc\xC3\xA9" + grin.left(3));
    QTest::newRow("cut short, alone") << QByteArray("abcde\xE2\x82");
    QTest::newRow("every kind, over many blocks")
        << QByteArray("Plain words, caf\xC3\xA9\r\n" + cyrillic + " " + grin + "\rtail\n\r\n")
               .repeated(23);
    QTest::newRow("CR LF and sequences on block edges")
        << (QByteArray(63, 'a') + "\r\n" + QByteArray(62, 'b') + "\xC3\xA9" + QByteArray(61, 'c')
               + "\xE2\x82\xAC" + QByteArray(63, 'd') + "\r" + QByteArray(64, 'e'))
               .repeated(3);
    QTest::newRow("invalid deep in a long book")
        << (QByteArray("caf\xC3\xA9 ").repeated(40) + "\xC3(" + QByteArray("x\n").repeated(40));
    // Thirty-two units a block: a CR LF across two blocks, a CR ending one and an LF starting
    // one, and characters beyond Latin-1 and beyond the Basic Multilingual Plane among them.
    const QString blockEdges = QString(31, u'a') + QStringLiteral("\r\n") + QString(29, u'b')
        + QStringLiteral("\r") + QString(32, u'c') + QStringLiteral("\n") + QString(20, u'd')
        + QStringLiteral("caf\u00E9\r\n");
    QTest::newRow("utf-16 le, breaks on block edges, Latin-1")
        << utf16Book(blockEdges.repeated(5), false);
    QTest::newRow("utf-16 be, breaks on block edges, Latin-1")
        << utf16Book(blockEdges.repeated(5), true);
    QTest::newRow("utf-16 le, beyond Latin-1 inside") << utf16Book(blockEdges.repeated(2)
            + QString::fromUtf8("\xD0\xBA\xF0\x9F\x98\x80\n") + blockEdges.repeated(2),
        false);
    QTest::newRow("utf-16 be, beyond Latin-1 inside") << utf16Book(blockEdges.repeated(2)
            + QString::fromUtf8("\xD0\xBA\xF0\x9F\x98\x80\n") + blockEdges.repeated(2),
        true);
    QTest::newRow("plain ascii, long, LF")
        << QByteArray("Short lines of ordinary words, read sixteen at a time.\n").repeated(40);
}

// The whole-file decoder is the rule; the reader must give its text to the unit, paragraph by
// paragraph, whether a stretch is decoded as a screen asks for it or by the background thread,
// and whatever piece size puts its boundaries inside sequences and CR LF pairs.
void BookReadingTest::everyWayOfDecodingGivesTheWholeFileText()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = writeBook(folder, bytes);
    const QString whole = book::decodeBook(book::readWholeFile(path));
    book::ParagraphStarts starts { 0 };
    bool oneByte = true;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole[i] == QLatin1Char('\n'))
            starts.push_back(i + 1);
        oneByte = oneByte && whole[i].unicode() <= 0xFF;
    }
    for (const qsizetype pieceSize : { 1, 2, 3, 5, 7, 4096 }) {
        const book::BookText asked = book::readBook(path, {}, pieceSize);
        QCOMPARE(asked.paragraphStarts, starts);
        QCOMPARE(asked.text->size(), whole.size());
        QCOMPARE(asked.text->isOneBytePerCharacter(), oneByte);
        // On demand, a few units at a time from the end backwards, as a screen asks for them.
        for (qsizetype end = whole.size(); end > 0; end -= 3) {
            const qsizetype from = std::max<qsizetype>(0, end - 3);
            QCOMPARE(asked.text->mid(from, end - from), whole.mid(from, end - from));
        }

        const book::BookText aside = book::readBook(path, {}, pieceSize);
        aside.text->decodeInBackground();
        QCOMPARE(aside.text->toString(), whole);
        QVERIFY(aside.text->isComplete());

        // Held in part: read from the end backwards, then from the start, each stretch given
        // back as others are asked for and decoded again when it is asked for once more.
        const book::BookText inPart = book::readBook(path, {}, pieceSize);
        inPart.text->holdAtMost(4);
        for (qsizetype end = whole.size(); end > 0; end -= 3) {
            const qsizetype from = std::max<qsizetype>(0, end - 3);
            QCOMPARE(inPart.text->mid(from, end - from), whole.mid(from, end - from));
        }
        QCOMPARE(inPart.text->toString(), whole);
    }
}

void BookReadingTest::searchingTheTextFindsWhatTheWholeFileTextHas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("first");
    QTest::addColumn<qsizetype>("last");
    const QByteArray latin = "caf\xC3\xA9 au lait\r\nun caf\xC3\xA9\n";
    const QString cafe = QStringLiteral("caf\u00E9");
    QTest::newRow("one byte a character")
        << latin << cafe << qsizetype(1) << qsizetype(16) << qsizetype(0);
    QTest::newRow("from the start")
        << latin << cafe << qsizetype(0) << qsizetype(0) << qsizetype(0);
    QTest::newRow("across a line break")
        << latin << QStringLiteral("lait\nun") << qsizetype(0) << qsizetype(8) << qsizetype(-1);
    QTest::newRow("beyond what one byte holds")
        << latin << QStringLiteral("caf\u0115") << qsizetype(0) << qsizetype(-1) << qsizetype(-1);
    QTest::newRow("utf-16") << QByteArray("\xD0\xBA\xD0\xBD\xD0\xB8 \xD0\xBA\xD0\xBD")
                            << QStringLiteral("\u043A\u043D") << qsizetype(1) << qsizetype(4)
                            << qsizetype(0);
    QTest::newRow("utf-16, one character just after the place")
        << QByteArray("\xD0\xBA\xD0\xBD\xD0\xB8 \xD0\xBA\xD0\xBD") << QStringLiteral("\u0438")
        << qsizetype(1) << qsizetype(2) << qsizetype(-1);
}

// A book held one byte a character is searched without being made UTF-16; it must find what
// the UTF-16 text has, forwards from a place and backwards from one.
void BookReadingTest::searchingTheTextFindsWhatTheWholeFileTextHas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, searched);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, first);
    QFETCH(qsizetype, last);
    QTemporaryDir folder;
    const QString path = writeBook(folder, bytes);
    const QString whole = book::readBook(path, {}, 4).text->toString();
    QCOMPARE(whole.indexOf(searched, from), first);
    QCOMPARE(whole.lastIndexOf(searched, from), last);
    // Held whole, and held in part, searched a unit's window at a time.
    for (const qint64 held : { book::LoadedText::defaultHeldBytes, qint64(1) }) {
        const book::BookText read = book::readBook(path, {}, 4);
        read.text->holdAtMost(held);
        QCOMPARE(read.text->indexOf(searched, from), first);
        QCOMPARE(read.text->lastIndexOf(searched, from), last);
    }
}

// However far a reader goes in a book held in part, and whatever is searched for in it, the
// text holds not much more than it may.
void BookReadingTest::aBookHeldInPartHoldsLittleMoreThanItMay_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("one byte a character") << QByteArray("a line of the caf\xC3\xA9\r\n");
    QTest::newRow("held as utf-16")
        << QByteArray("\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0 \xD0\xBA\xD0\xBD\n");
}

void BookReadingTest::aBookHeldInPartHoldsLittleMoreThanItMay()
{
    QFETCH(QByteArray, line);
    QTemporaryDir folder;
    const QByteArray bytes = line.repeated(10000);
    const QString whole = book::decodeBook(bytes);
    // Stretches of several pages, so that their pages are given back indeed.
    constexpr qsizetype pieceSize = 1 << 14;
    constexpr qint64 limit = 1 << 15;
    constexpr qint64 mostHeld = limit + 3 * pieceSize;
    QVERIFY(whole.size() > mostHeld);
    const book::BookText read = book::readBook(writeBook(folder, bytes), {}, pieceSize);
    read.text->holdAtMost(limit);
    QVERIFY(!read.text->isHeldWhole());
    QCOMPARE(read.text->toString(), whole);
    QVERIFY(read.text->heldBytes() <= mostHeld);
    QCOMPARE(read.text->indexOf(QStringLiteral("nowhere"), 0), qsizetype(-1));
    QCOMPARE(read.text->lastIndexOf(QStringLiteral("nowhere"), whole.size()), qsizetype(-1));
    QVERIFY(read.text->heldBytes() <= mostHeld);
    QVERIFY(!read.text->isComplete());
    // Everything given back is had again.
    QCOMPARE(read.text->toString(), whole);
}

void BookReadingTest::aBookThatChangesWhileItIsReadFails_data()
{
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("shrinks") << true;
    QTest::newRow("changes in place") << false;
}

void BookReadingTest::aBookThatChangesWhileItIsReadFails()
{
    QFETCH(bool, shrinks);
    QTemporaryDir folder;
    const QString path = writeBook(folder, QByteArray("a line of the book\n").repeated(100));
    QFile other(path);
    QVERIFY(other.open(QIODevice::ReadWrite));
    bool changed = false;
    const auto changeOnce = [&](qint64, qint64) {
        if (changed)
            return;
        changed = true;
        if (shrinks) {
            other.resize(100);
        } else {
            // Later, as the clock goes, so that the change is seen even by a coarse clock.
            QFileDevice::FileTime when = QFileDevice::FileModificationTime;
            other.seek(500);
            other.write("X");
            other.flush();
            other.setFileTime(QDateTime::currentDateTime().addSecs(5), when);
        }
    };
    QVERIFY_THROWS_EXCEPTION(book::FileError, book::readBook(path, changeOnce, 256));
}

void BookReadingTest::aBookThatChangesBeforeItIsDecodedFails_data()
{
    QTest::addColumn<QByteArray>("changed");
    const QByteArray book = QByteArray("a line of the book\n").repeated(100);
    QTest::newRow("shrunk") << book.left(1000);
    QTest::newRow("grown") << book + "more";
    QTest::newRow("same size, other text") << QByteArray(book).replace("line", "l\xC3\xA9n");
}

// The first screen is shown from the scan; a book that changes on disk before the rest is
// decoded must not show text that is no longer there, nor more than was counted: its stretches
// that cannot be decoded show "?", and the failure is told once.
void BookReadingTest::aBookThatChangesBeforeItIsDecodedFails()
{
    QFETCH(QByteArray, changed);
    QTemporaryDir folder;
    const QByteArray original = QByteArray("a line of the book\n").repeated(100);
    const QString path = writeBook(folder, original);
    const book::BookText read = book::readBook(path, {}, 256);
    QCOMPARE(read.text->mid(0, 10), QStringLiteral("a line of "));

    rewriteLater(path, changed);

    int failures = 0;
    read.text->setFailureHandler([&failures] { ++failures; });
    read.text->decodeInBackground();
    read.text->completeNow();
    QVERIFY(read.text->hasFailed());
    QCOMPARE(failures, 1);
    QCOMPARE(read.text->size(), original.size());
    QCOMPARE(read.text->mid(0, 10), QStringLiteral("a line of "));
    QCOMPARE(read.text->mid(original.size() - 5, 5), QStringLiteral("?????"));
}

void BookReadingTest::aBookHeldInPartThatChangesFails_data()
{
    aBookThatChangesBeforeItIsDecodedFails_data();
}

// A stretch given back and asked for again after its book changed cannot be had again: it
// shows "?", the failure is told once, and what is still held stays.
void BookReadingTest::aBookHeldInPartThatChangesFails()
{
    QFETCH(QByteArray, changed);
    QTemporaryDir folder;
    const QByteArray original = QByteArray("a line of the book\n").repeated(100);
    const QString path = writeBook(folder, original);
    const book::BookText read = book::readBook(path, {}, 256);
    read.text->holdAtMost(512);
    QCOMPARE(read.text->toString(), QString::fromLatin1(original));

    rewriteLater(path, changed);

    int failures = 0;
    read.text->setFailureHandler([&failures] { ++failures; });
    QCOMPARE(read.text->mid(0, 5), QStringLiteral("?????"));
    const QString after = read.text->toString();
    QCOMPARE(after.size(), original.size());
    QVERIFY(after.endsWith(QStringLiteral("a line of the book\n")));
    QVERIFY(read.text->hasFailed());
    QCOMPARE(failures, 1);
}

void BookReadingTest::aBookRewrittenInPlaceIsNeverReadAsAMix_data()
{
    QTest::addColumn<qint64>("held");
    QTest::newRow("held whole") << book::LoadedText::defaultHeldBytes;
    QTest::newRow("held in part") << qint64(512);
}

// Whoever writes a book over in place and puts its time back changes it as any other writer
// does: the whole text handed out afterwards is the old text whole, or its stretches that
// cannot be had show "?" and the failure is told, as when it is cut short; never the old top
// over new bytes below.
void BookReadingTest::aBookRewrittenInPlaceIsNeverReadAsAMix()
{
    QFETCH(qint64, held);
    QTemporaryDir folder;
    const QByteArray original = QByteArray("a line of the book\n").repeated(100);
    const QString path = writeBook(folder, original);
    const book::BookText read = book::readBook(path, {}, 256);
    read.text->holdAtMost(held);
    QCOMPARE(read.text->mid(0, 10), QStringLiteral("a line of "));
    const book::ReadOnlyFile opened(path);

    rewriteInPlace(path, QByteArray(original).replace("line", "LINE"));

    QVERIFY_THROWS_EXCEPTION(book::FileError, opened.checkUnchanged());
    const QString after = read.text->toString();
    QVERIFY(!after.contains(QStringLiteral("LINE")));
    QVERIFY(read.text->hasFailed());
    QVERIFY(after.startsWith(QStringLiteral("a line of ")));
    QVERIFY(after.endsWith(QStringLiteral("?????")));
}

void BookReadingTest::aMissingFileFails()
{
    QTemporaryDir folder;
    QVERIFY_THROWS_EXCEPTION(
        book::FileError, book::readBook(folder.filePath(QStringLiteral("none.txt"))));
}

QTEST_GUILESS_MAIN(BookReadingTest)
#include "bookreading_test.moc"
