// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/bookdecoding.h"
#include "book/bookfile.h"
#include "book/bookindexes.h"
#include "book/bookreading.h"
#include "book/encodings.h"
#include "book/fileerror.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray encoded(const QString& text, const char* set)
{
    return QStringEncoder(set).encode(text);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Reads the book as the program does, and waits for the index it may leave.
book::BookText readWith(const book::BookIndexes& indexes, const QString& path)
{
    book::BookText read = book::readBook(path, {}, 4096, &indexes);
    indexes.waitForSaving();
    return read;
}

QStringList indexFiles(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.index") }, QDir::Files);
}

// A book of a few hundred characters: ASCII, two-, three- and four-byte characters, every kind
// of line break and blank lines, so that small pieces end anywhere, beside a break or inside a
// character.
QString randomBook(QRandomGenerator& random)
{
    const QStringList pieces { QStringLiteral("a"), QStringLiteral("word "), QStringLiteral("é"),
        QStringLiteral("к"), QStringLiteral("天"), QStringLiteral("\U0001F600"),
        QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
        QStringLiteral("\n\n") };
    QString text;
    const int length = random.bounded(1, 400);
    for (int i = 0; i < length; ++i)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

} // namespace

// A large book read before, and unchanged since, opens from its index instead of a scan of its
// bytes; anything else about an index (another file, a damaged index, a book still being
// written) and the book is scanned as ever.
class BookIndexesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aBookReadAgainFromItsIndexIsTheSameBook_data();
    void aBookReadAgainFromItsIndexIsTheSameBook();
    void aTrueIndexPassesItsChecksOnRandomBooks();
    void aChangedBookIsScannedAgain();
    void anIndexIsOfTheEncodingItWasScannedIn();
    void aDamagedIndexIsIgnored_data();
    void aDamagedIndexIsIgnored();
    void aForgedIndexIsDroppedAndTheBookScanned_data();
    void aForgedIndexIsDroppedAndTheBookScanned();
    void aForgedIndexOfUtf16StartingMidUnitIsDropped();
    void anIndexCannotOpenABookTooLarge();
    void onlyLargeSettledBooksAreIndexed();
    void onlyTheNewestIndexesAreKept();
    void aLinkInPlaceOfAnIndexIsLeftAsItIs();

private:
    QTemporaryDir folder;
    QString indexFolder;
    QString bookPath;
};

void BookIndexesTest::init()
{
    QVERIFY(folder.isValid());
    indexFolder = folder.filePath(QStringLiteral("indexes"));
    QDir(indexFolder).removeRecursively();
    bookPath = folder.filePath(QStringLiteral("Book.txt"));
}

void BookIndexesTest::aBookReadAgainFromItsIndexIsTheSameBook_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("utf-8, every kind of break")
        << QByteArray("caf\xC3\xA9 \xD0\xBA\xD0\xBD \xF0\x9F\x98\x80\r\nplain\rwords\n")
               .repeated(900);
    QTest::newRow("utf-16") << QByteArray("\xFF\xFE"
                                          "a\0\r\0\n\0\xE9\0\n\0",
        12)
                                   .repeated(3000)
                                   .mid(0, 2 + 10 * 3000);
    QTest::newRow("windows-1252") << QByteArray("na\xEFve \x93quoted\x94\r\n").repeated(2000);
    QTest::newRow("windows-1251") << encoded(
        QStringLiteral("Мороз и солнце; день чудесный!\r\n"), "windows-1251")
                                         .repeated(900);
    QTest::newRow("gb18030, with characters of four bytes")
        << encoded(QStringLiteral("天下大事，分久必合 \u00A5\U0001F600\r\n合久必分。\n"), "GB18030")
               .repeated(900);
}

void BookIndexesTest::aBookReadAgainFromItsIndexIsTheSameBook()
{
    QFETCH(QByteArray, bytes);
    writeFile(bookPath, bytes);
    const book::BookIndexes indexes(indexFolder, 0, 0);
    const book::BookText scanned = readWith(indexes, bookPath);
    QCOMPARE(indexFiles(indexFolder).size(), 1);
    QVERIFY(indexes.load(bookPath, book::ReadOnlyFile(bookPath).stamp()).has_value());

    const book::BookText indexed = readWith(indexes, bookPath);
    QCOMPARE(indexed.paragraphStarts, scanned.paragraphStarts);
    QCOMPARE(indexed.text->size(), scanned.text->size());
    QCOMPARE(indexed.text->isOneBytePerCharacter(), scanned.text->isOneBytePerCharacter());
    QCOMPARE(indexed.text->toString(), book::decodeBook(bytes));
}

// Read from its own true index in stretches of a few bytes, a book keeps its index, and its text
// and paragraph starts are those of a plain decoding of the whole file: the checks each stretch
// meets as it is decoded never refuse an index that is right.
void BookIndexesTest::aTrueIndexPassesItsChecksOnRandomBooks()
{
    QRandomGenerator random(23);
    for (int round = 0; round < 300; ++round) {
        const QString written = randomBook(random);
        QByteArray bytes;
        switch (round % 3) {
        case 0:
            bytes = written.toUtf8();
            break;
        case 1:
            bytes = "\xFF\xFE" + encoded(written, "UTF-16LE");
            break;
        default:
            bytes = "\xFE\xFF" + encoded(written, "UTF-16BE");
            break;
        }
        writeFile(bookPath, bytes);
        QDir(indexFolder).removeRecursively();
        const book::BookIndexes indexes(indexFolder, 0, 0);
        const qsizetype pieceSize = random.bounded(3, 40);
        const book::BookText scanned = book::readBook(bookPath, {}, pieceSize, &indexes);
        indexes.waitForSaving();
        QVERIFY(indexes.load(bookPath, book::ReadOnlyFile(bookPath).stamp()).has_value());

        const book::BookText indexed = book::readBook(bookPath, {}, pieceSize, &indexes);
        QCOMPARE(indexed.text->toString(), book::decodeBook(bytes));
        QCOMPARE(indexed.paragraphStarts, scanned.paragraphStarts);
        QVERIFY2(indexes.load(bookPath, book::ReadOnlyFile(bookPath).stamp()).has_value(),
            qPrintable(QStringLiteral("round %1 dropped a true index").arg(round)));
    }
}

void BookIndexesTest::aChangedBookIsScannedAgain()
{
    const QByteArray before = QByteArray("one line\n").repeated(1000);
    writeFile(bookPath, before);
    const book::BookIndexes indexes(indexFolder, 0, 0);
    readWith(indexes, bookPath);

    // The same size, other breaks, a tick of the clock later: only the file's times tell the
    // difference.
    QTest::qWait(20);
    const QByteArray after = QByteArray("one\nline ").repeated(1000);
    writeFile(bookPath, after);
    QVERIFY(!indexes.load(bookPath, book::ReadOnlyFile(bookPath).stamp()).has_value());
    const book::BookText read = readWith(indexes, bookPath);
    QCOMPARE(read.text->toString(), QString::fromLatin1(after));
    QCOMPARE(qsizetype(read.paragraphStarts.size()), 1001);
}

// A book read in one encoding is scanned again when it is read in another: chosen by the
// reader, or found otherwise in its bytes than its index says.
void BookIndexesTest::anIndexIsOfTheEncodingItWasScannedIn()
{
    const QByteArray bytes = encoded(
        QStringLiteral("Мороз и солнце; день чудесный!\r\nЕщё ты дремлешь.\n"), "windows-1251")
                                 .repeated(300);
    writeFile(bookPath, bytes);
    const book::BookIndexes indexes(indexFolder, 0, 0);
    const auto readIn = [&](const QByteArray& chosen) {
        book::ReadOptions options;
        options.encoding = chosen;
        options.pieceSize = 4096;
        options.indexes = &indexes;
        const book::BookText read = book::readBook(bookPath, options);
        indexes.waitForSaving();
        return read.text->toString();
    };
    const auto indexed
        = [&] { return *indexes.load(bookPath, book::ReadOnlyFile(bookPath).stamp()); };
    const auto decoded = [&](const char* set) {
        QString text = QStringDecoder(set).decode(bytes);
        book::normaliseLineBreaks(text);
        return text;
    };

    QCOMPARE(readIn({}), decoded("windows-1251"));
    QCOMPARE(book::decoding::nameOf(indexed().encoding), QByteArray("windows-1251"));
    QCOMPARE(readIn("KOI8-R"), decoded("KOI8-R"));
    QCOMPARE(indexed().choice, QByteArray("KOI8-R"));
    QCOMPARE(readIn({}), decoded("windows-1251"));
    QVERIFY(indexed().choice.isEmpty());

    // An index that says the book's own bytes choose KOI8-R: a detector that once said so.
    book::BookIndex other = indexed();
    other.encoding = *book::decoding::encodingFor("KOI8-R");
    indexes.save(bookPath, book::ReadOnlyFile(bookPath).stamp(), other);
    QCOMPARE(book::decoding::nameOf(indexed().encoding), QByteArray("KOI8-R"));
    QCOMPARE(readIn({}), decoded("windows-1251"));
    QCOMPARE(book::decoding::nameOf(indexed().encoding), QByteArray("windows-1251"));
}

void BookIndexesTest::aDamagedIndexIsIgnored_data()
{
    QTest::addColumn<int>("cutTo"); // -1: one byte changed instead
    QTest::newRow("cut short") << 100;
    QTest::newRow("emptied") << 0;
    QTest::newRow("a byte changed") << -1;
}

void BookIndexesTest::aDamagedIndexIsIgnored()
{
    QFETCH(int, cutTo);
    const QByteArray bytes = QByteArray("a line of the book\r\n").repeated(500);
    writeFile(bookPath, bytes);
    const book::BookIndexes indexes(indexFolder, 0, 0);
    readWith(indexes, bookPath);
    const QString index = indexFolder + QLatin1Char('/') + indexFiles(indexFolder).value(0);
    QFile file(index);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray stored = file.readAll();
    if (cutTo >= 0) {
        stored.truncate(cutTo);
    } else {
        stored[stored.size() - 20] = char(stored[stored.size() - 20] ^ 0x10);
    }
    file.resize(0);
    file.seek(0);
    file.write(stored);
    file.close();

    QVERIFY(!indexes.load(bookPath, book::ReadOnlyFile(bookPath).stamp()).has_value());
    const book::BookText read = readWith(indexes, bookPath);
    QCOMPARE(read.text->toString(), book::decodeBook(bytes));
    QCOMPARE(qsizetype(read.paragraphStarts.size()), 501);
}

enum class Forgery {
    HugeUnits,
    MoreUnitsThanBytes,
    StartsPastTheText,
    AnotherBooks,
    StartsShifted,
    OneByteThoughNot,
    NoSurrogatesThoughSome
};
Q_DECLARE_METATYPE(Forgery)

void BookIndexesTest::aForgedIndexIsDroppedAndTheBookScanned_data()
{
    QTest::addColumn<Forgery>("forgery");
    QTest::newRow("2^40 units") << Forgery::HugeUnits;
    QTest::newRow("more units than bytes") << Forgery::MoreUnitsThanBytes;
    QTest::newRow("paragraphs past the text") << Forgery::StartsPastTheText;
    QTest::newRow("another book's, of the same size") << Forgery::AnotherBooks;
    QTest::newRow("every paragraph a unit early") << Forgery::StartsShifted;
    QTest::newRow("one byte a character, though not") << Forgery::OneByteThoughNot;
    QTest::newRow("no surrogates, though some") << Forgery::NoSurrogatesThoughSome;
}

// An index written under the book's name and time with a checksum of its own, but not of this
// book: what cannot be this book's is dropped at once, what shows itself wrong only when the
// text is decoded is dropped then, and shows nothing that the book does not say meanwhile;
// either way the book is then scanned, to its own text.
void BookIndexesTest::aForgedIndexIsDroppedAndTheBookScanned()
{
    QFETCH(Forgery, forgery);
    // Characters beyond one byte in every line, one beyond U+FFFF in the last.
    const QByteArray end("the end \xF0\x9D\x94\x9F\r\n");
    const QByteArray bytes = QByteArray("a line of the b\xC5\x8D\xC5\x8Dk\r\n").repeated(499) + end;
    const QByteArray other
        = QByteArray("a line\nof the b\xC5\x8D\xC5\x8Dk\r\n").repeated(499) + end;
    const QString own = book::decodeBook(bytes);
    const QString otherPath = folder.filePath(QStringLiteral("Other.txt"));
    writeFile(bookPath, bytes);
    writeFile(otherPath, other);
    const book::BookIndexes indexes(indexFolder, 0, 0);
    const book::BookText scanned = readWith(indexes, bookPath);
    readWith(indexes, otherPath);
    const book::FileStamp stamp = book::ReadOnlyFile(bookPath).stamp();
    book::BookIndex forged = *indexes.load(bookPath, stamp);
    QVERIFY(forged.stretches.size() > 1);
    if (forgery == Forgery::HugeUnits)
        forged.units = qsizetype(1) << 40;
    if (forgery == Forgery::MoreUnitsThanBytes)
        forged.units = bytes.size() + 1;
    if (forgery == Forgery::StartsPastTheText)
        forged.paragraphStarts.back() = qint32(forged.units + 5);
    if (forgery == Forgery::AnotherBooks)
        forged = *indexes.load(otherPath, book::ReadOnlyFile(otherPath).stamp());
    if (forgery == Forgery::StartsShifted) {
        for (size_t p = 1; p < forged.paragraphStarts.size(); ++p)
            --forged.paragraphStarts[p];
    }
    if (forgery == Forgery::OneByteThoughNot)
        forged.oneByte = true;
    if (forgery == Forgery::NoSurrogatesThoughSome)
        forged.surrogates = false;
    indexes.save(bookPath, stamp, forged);

    const bool takenAtFirst = forgery != Forgery::HugeUnits
        && forgery != Forgery::MoreUnitsThanBytes && forgery != Forgery::StartsPastTheText;
    QCOMPARE(indexes.load(bookPath, stamp).has_value(), takenAtFirst);
    const book::BookText first = readWith(indexes, bookPath);
    const QString shown = first.text->toString();
    QCOMPARE(shown.size(), own.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] != own[i] && shown[i] != QLatin1Char(' '))
            QFAIL(qPrintable(QStringLiteral("unit %1 shown as U+%2")
                                 .arg(i)
                                 .arg(shown[i].unicode(), 4, 16, QLatin1Char('0'))));
    }
    QCOMPARE(shown != own, takenAtFirst);
    QCOMPARE(first.text->hasFailed(), takenAtFirst);
    QCOMPARE(first.text->indexFailed(), takenAtFirst);
    // Dropped as the text proved it wrong, or replaced by the scan's.
    const std::optional<book::BookIndex> left = indexes.load(bookPath, stamp);
    QCOMPARE(left.has_value(), !takenAtFirst);
    QVERIFY(!left || left->paragraphStarts == scanned.paragraphStarts);
    const book::BookText again = readWith(indexes, bookPath);
    QCOMPARE(again.text->toString(), own);
    QVERIFY(again.paragraphStarts == scanned.paragraphStarts);
    QVERIFY(!again.text->hasFailed());

    // Asked to, a reading scans the book even while the forged index is there, and the scan's
    // index takes its place.
    indexes.save(bookPath, stamp, forged);
    book::ReadOptions options;
    options.indexes = &indexes;
    options.rescan = true;
    const book::BookText rescanned = book::readBook(bookPath, options);
    indexes.waitForSaving();
    QCOMPARE(rescanned.text->toString(), own);
    QVERIFY(rescanned.paragraphStarts == scanned.paragraphStarts);
    QVERIFY(indexes.load(bookPath, stamp)->paragraphStarts == scanned.paragraphStarts);
}

// A stretch of UTF-16 a byte off would read as other characters altogether, with no line break
// in them to tell.
void BookIndexesTest::aForgedIndexOfUtf16StartingMidUnitIsDropped()
{
    writeFile(bookPath,
        encoded(QStringLiteral("\uFEFFa line of the book\r\n").repeated(500), "UTF-16LE"));
    const book::BookIndexes indexes(indexFolder, 0, 0);
    readWith(indexes, bookPath);
    const book::FileStamp stamp = book::ReadOnlyFile(bookPath).stamp();
    book::BookIndex forged = *indexes.load(bookPath, stamp);
    QVERIFY(forged.stretches.size() > 1);
    ++forged.stretches[0].byteEnd;
    ++forged.stretches[1].byteStart;
    indexes.save(bookPath, stamp, forged);
    QVERIFY(!indexes.load(bookPath, stamp).has_value());
}

// The longest book that can be read is as long from an index as from a scan.
void BookIndexesTest::anIndexCannotOpenABookTooLarge()
{
    QFile file(bookPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const qint64 size = qint64(1) << 31;
    QVERIFY(file.resize(size)); // takes no room: the file system leaves it a hole
    file.close();
    const book::BookIndexes indexes(indexFolder, 0, 0);
    const book::FileStamp stamp = book::ReadOnlyFile(bookPath).stamp();
    book::BookIndex forged;
    forged.units = 100;
    forged.stretches.push_back({ 0, size, 0, false, 0 });
    forged.paragraphStarts = { 0 };
    indexes.save(bookPath, stamp, forged);
    QVERIFY_THROWS_EXCEPTION(book::BookTooLarge, readWith(indexes, bookPath));
}

void BookIndexesTest::onlyLargeSettledBooksAreIndexed()
{
    writeFile(bookPath, QByteArray("short\n").repeated(100));
    const book::BookIndexes forLarger(indexFolder, 601, 0);
    readWith(forLarger, bookPath);
    QVERIFY(indexFiles(indexFolder).isEmpty());
    // Written a moment ago: it may still be being written, within the same tick of the clock.
    const book::BookIndexes forSettled(indexFolder, 0, 60000);
    readWith(forSettled, bookPath);
    QVERIFY(indexFiles(indexFolder).isEmpty());
    const book::BookIndexes forThisOne(indexFolder, 600, 0);
    readWith(forThisOne, bookPath);
    QCOMPARE(indexFiles(indexFolder).size(), 1);
}

void BookIndexesTest::onlyTheNewestIndexesAreKept()
{
    const book::BookIndexes indexes(indexFolder, 0, 0, 2);
    QStringList books;
    for (int b = 0; b < 4; ++b) {
        books << folder.filePath(QStringLiteral("Book%1.txt").arg(b));
        writeFile(books.last(), QByteArray("words\n").repeated(50 + b));
        readWith(indexes, books.last());
        QTest::qWait(20); // files' times a tick apart
    }
    QCOMPARE(indexFiles(indexFolder).size(), 2);
    for (int b = 0; b < 4; ++b) {
        const bool kept = indexes.load(books[b], book::ReadOnlyFile(books[b]).stamp()).has_value();
        QCOMPARE(kept, b >= 2);
    }
}

void BookIndexesTest::aLinkInPlaceOfAnIndexIsLeftAsItIs()
{
    writeFile(bookPath, QByteArray("a line of the book\n").repeated(100));
    const book::BookIndexes indexes(indexFolder, 0, 0);
    readWith(indexes, bookPath);
    const QString index = indexFolder + QLatin1Char('/') + indexFiles(indexFolder).value(0);
    QVERIFY(QFile::remove(index));
    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    writeFile(notes, "the reader's own notes\n");
    QVERIFY(QFile::link(notes, index));

    readWith(indexes, bookPath);
    QCOMPARE(QFileInfo(index).symLinkTarget(), notes);
    QFile file(notes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the reader's own notes\n"));
}

QTEST_GUILESS_MAIN(BookIndexesTest)
#include "bookindexes_test.moc"
