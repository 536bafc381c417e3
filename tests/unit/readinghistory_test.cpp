// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/jsonentries.h"
#include "settingsfile/readinghistory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using settingsfile::PlaceOnPage;
using settingsfile::ReadingHistory;
using settingsfile::ReadingPlace;

namespace {

// A history from a short account of it, newest first: "a 1 @5, b 2" is book /a at 1 left at 5,
// book /b at 2 from a file without times.
ReadingHistory historyOf(const QString& account)
{
    // The history is built from file bytes rather than by calls to remember, so that an entry can
    // lack a time, as in a file written without them.
    QList<QJsonObject> books;
    // Skipping empty parts makes an empty account a history without books; otherwise the one empty
    // entry would split into a single word and words[1] would lie past its end.
    for (const QString& entry : account.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QStringList words = entry.split(QLatin1Char(' '));
        QJsonObject book { { "book", QLatin1Char('/') + words[0] }, { "start", words[1].toInt() },
            { "length", 0 } };
        // The first character of the third word is the @, so "@50" gives 50. With two words no
        // time is inserted at all, which accountOf later shows as @0.
        if (words.size() > 2)
            book.insert("time", words[2].mid(1).toLongLong());
        books.append(book);
    }
    bool whole = false;
    const ReadingHistory history
        = ReadingHistory::fromBytes(settingsfile::writeJsonEntries(books), &whole);
    // QVERIFY cannot be used here, since it returns without a value from a function that must
    // return a history. An account that does not read back whole ends the run instead of giving a
    // misleading comparison later.
    if (!whole)
        qFatal("not a history: %s", qPrintable(account));
    return history;
}

// The account of a history as its file holds it.
QString accountOf(const ReadingHistory& history)
{
    QStringList entries;
    // Going through the written bytes keeps the file's order, so comparing two accounts compares
    // order and times as well as places.
    for (const QJsonObject& book : settingsfile::readJsonEntries(history.toBytes()).objects) {
        entries.append(book.value("book").toString().mid(1) + QLatin1Char(' ')
            + QString::number(book.value("start").toInt()) + QStringLiteral(" @")
            + QString::number(book.value("time").toInteger()));
    }
    return entries.join(QStringLiteral(", "));
}

// Five books as the program writes them now, and as it wrote them before places had times.
QByteArray historyWrittenNow()
{
    ReadingHistory history;
    // The loop counts down so that Book 0 is remembered last and at the latest time, 1000, while
    // Book 4 has 996. The file then lists Book 0 to Book 4, the same order as in
    // historyWrittenBefore, and the cut test relies on that.
    for (int i = 4; i >= 0; --i)
        history.remember(QStringLiteral("/books/Book %1.txt").arg(i), { i * 100, i }, 1000 - i);
    return history.toBytes();
}

// The JSON is put together by hand, since toBytes would give each book a time. The names and
// places match those of historyWrittenNow, so that one test can check both.
QByteArray historyWrittenBefore()
{
    QJsonArray books;
    for (int i = 0; i < 5; ++i) {
        books.append(QJsonObject { { "book", QStringLiteral("/books/Book %1.txt").arg(i) },
            { "start", i * 100 }, { "length", i } });
    }
    return QJsonDocument(books).toJson(QJsonDocument::Indented);
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data fills the table for the slot
// it is named after, which then runs once for each row. The class has no fields: the tests build
// their own histories and do not depend on one another.
class ReadingHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void keepsAPlaceForEveryBookThroughItsFile();
    void keepsThePageAPlaceWasReadOn();
    void aBookRememberedAgainIsNewestAndMovesOn();
    void keepsTheNewestThousandBooks();
    void damagedBytesGiveWhatCanBeRead_data();
    void damagedBytesGiveWhatCanBeRead();
    void mergesBookByBookTheNewerPlaceWinning_data();
    void mergesBookByBookTheNewerPlaceWinning();
    void aMergeKeepsTheNewestThousandBooks();
    void aFileCutAnywhereKeepsEveryWholeBookBeforeTheCut_data();
    void aFileCutAnywhereKeepsEveryWholeBookBeforeTheCut();
    void recentBooksAreTheNewestWanted();
};

void ReadingHistoryTest::keepsAPlaceForEveryBookThroughItsFile()
{
    ReadingHistory history;
    // The name holds letters beyond ASCII and a line break, which must be escaped inside a JSON
    // string; a name changed on its way through the file would not be found again.
    const QString greek = QStringLiteral("/home/ρεader/Βίβλοι/Ἰωάννης\n.txt");
    history.remember(QStringLiteral("/books/Genesis.txt"), { 1200, 5 }, 1);
    history.remember(greek, { 7, 0 }, 2);
    const ReadingHistory read = ReadingHistory::fromBytes(history.toBytes());
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.placeIn(QStringLiteral("/books/Genesis.txt")), ReadingPlace({ 1200, 5 }));
    QCOMPARE(read.placeIn(greek), ReadingPlace({ 7, 0 }));
    // A book that was not remembered gives no place, which is different from a place at 0.
    QVERIFY(!read.placeIn(QStringLiteral("/books/Exodus.txt")));
}

// The page a place was read on is kept with it; a file kept before pages were, or one whose page
// cannot be read, still gives the place.
void ReadingHistoryTest::keepsThePageAPlaceWasReadOn()
{
    ReadingHistory history;
    history.remember(QStringLiteral("/a.txt"), { 1200, 5 }, 1, 1100);
    // No page is given for this book, and pageIn must report that as -1, also after a trip through
    // the file.
    history.remember(QStringLiteral("/b.txt"), { 30, 0 }, 2);
    const ReadingHistory read = ReadingHistory::fromBytes(history.toBytes());
    QCOMPARE(read.pageIn(QStringLiteral("/a.txt")), PlaceOnPage({ { 1200, 5 }, 1100 }));
    QCOMPARE(read.pageIn(QStringLiteral("/b.txt")), PlaceOnPage({ { 30, 0 }, -1 }));

    bool whole = false;
    const ReadingHistory older
        = ReadingHistory::fromBytes(R"([{"book":"/c.txt","start":7,"length":0,"time":1},)"
                                    R"({"book":"/d.txt","start":9,"length":0,"top":-4,"time":2}])",
            &whole);
    // Neither the absent "top" of /c.txt nor the -4 of /d.txt counts as damage: the history is
    // still whole, and both pages read as -1.
    QVERIFY(whole);
    QCOMPARE(older.pageIn(QStringLiteral("/c.txt")), PlaceOnPage({ { 7, 0 }, -1 }));
    QCOMPARE(older.pageIn(QStringLiteral("/d.txt")), PlaceOnPage({ { 9, 0 }, -1 }));
}

void ReadingHistoryTest::aBookRememberedAgainIsNewestAndMovesOn()
{
    ReadingHistory history;
    history.remember(QStringLiteral("/a.txt"), { 10, 0 }, 1);
    history.remember(QStringLiteral("/b.txt"), { 20, 0 }, 2);
    // The second call for /a.txt replaces its entry instead of adding one, so the size stays 2 and
    // the place moves from 10 to 30.
    history.remember(QStringLiteral("/a.txt"), { 30, 2 }, 3);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.placeIn(QStringLiteral("/a.txt")), ReadingPlace({ 30, 2 }));
    // The file holds the newest book first, so the position of the names in the bytes shows the
    // order, which placeIn cannot show.
    QVERIFY(history.toBytes().indexOf("/a.txt") < history.toBytes().indexOf("/b.txt"));
}

void ReadingHistoryTest::keepsTheNewestThousandBooks()
{
    ReadingHistory history;
    // The times run from 0 to 1004, five books more than are kept. Books 0 to 4 are the oldest and
    // drop out, which makes 4 the last one lost and 5 the first one kept.
    for (int i = 0; i < 1005; ++i)
        history.remember(QStringLiteral("/book %1.txt").arg(i), { i, 0 }, i);
    const ReadingHistory read = ReadingHistory::fromBytes(history.toBytes());
    QCOMPARE(read.size(), 1000);
    QVERIFY(!read.placeIn(QStringLiteral("/book 4.txt")));
    QCOMPARE(read.placeIn(QStringLiteral("/book 5.txt")), ReadingPlace({ 5, 0 }));
    QCOMPARE(read.placeIn(QStringLiteral("/book 1004.txt")), ReadingPlace({ 1004, 0 }));
}

void ReadingHistoryTest::damagedBytesGiveWhatCanBeRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("books");
    QTest::newRow("empty") << QByteArray() << 0;
    // The length is passed because the bytes begin with a zero byte, where a C string would end.
    QTest::newRow("not JSON") << QByteArray("\x00\xFF garbage", 10) << 0;
    QTest::newRow("cut short") << QByteArray(R"([{"book": "/a.txt", "start": 3, "len)") << 0;
    QTest::newRow("an object") << QByteArray(R"({"book": "/a.txt"})") << 0;
    // Each entry after the first fails in a way of its own: a negative start, a fraction, a number
    // too large for an int, an empty name, a name that is no string, no name, and two values that
    // are no objects. They are passed over without costing the good one.
    QTest::newRow("one good, others not") << QByteArray(
        R"([{"book": "/a.txt", "start": 3, "length": 0},
                          {"book": "/b.txt", "start": -1, "length": 0},
                          {"book": "/c.txt", "start": 1.5, "length": 0},
                          {"book": "/d.txt", "start": 9e12, "length": 0},
                          {"book": "", "start": 1, "length": 0},
                          {"book": 7, "start": 1, "length": 0},
                          {"start": 1, "length": 0},
                          "text", 12])") << 1;
}

void ReadingHistoryTest::damagedBytesGiveWhatCanBeRead()
{
    QFETCH(QByteArray, bytes);
    const ReadingHistory read = ReadingHistory::fromBytes(bytes);
    QTEST(int(read.size()), "books");
    if (read.size() == 1)
        QCOMPARE(read.placeIn(QStringLiteral("/a.txt")), ReadingPlace({ 3, 0 }));
}

void ReadingHistoryTest::mergesBookByBookTheNewerPlaceWinning_data()
{
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    QTest::newRow("only on disk") << ""
                                  << "b 2 @5"
                                  << "b 2 @5";
    QTest::newRow("only in memory") << "a 1 @5"
                                    << ""
                                    << "a 1 @5";
    QTest::newRow("ours newer") << "a 1 @9"
                                << "a 2 @5"
                                << "a 1 @9";
    QTest::newRow("theirs newer") << "a 1 @5"
                                  << "a 2 @9"
                                  << "a 2 @9";
    // At equal times the place already in the history that mergeWith is called on stays.
    QTest::newRow("as new: ours") << "a 1 @5"
                                  << "a 2 @5"
                                  << "a 1 @5";
    // Book b is in both, at 6 and at 8, so theirs wins; the result is then ordered by time across
    // both sides: 9, 8, 7, 3, 1.
    QTest::newRow("interleaved") << "a 1 @9, b 2 @6, c 3 @3"
                                 << "d 4 @7, b 5 @8, e 6 @1"
                                 << "a 1 @9, b 5 @8, d 4 @7, c 3 @3, e 6 @1";
    // Books without a time count as 0. Ours at 1 therefore beats their c, and a and b, equal at 0,
    // follow in the order of their file.
    QTest::newRow("a file without times is oldest, in its order") << "c 3 @1"
                                                                  << "a 1, b 2, c 9"
                                                                  << "c 3 @1, a 1 @0, b 2 @0";
}

void ReadingHistoryTest::mergesBookByBookTheNewerPlaceWinning()
{
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    ReadingHistory history = historyOf(ours);
    history.mergeWith(historyOf(theirs));
    QTEST(accountOf(history), "merged");
}

void ReadingHistoryTest::aMergeKeepsTheNewestThousandBooks()
{
    ReadingHistory ours;
    ReadingHistory theirs;
    // Ours get the even times and theirs the odd ones, so the 1200 times from 0 to 1199 are all
    // different. Keeping 1000 drops the times 0 to 199, which are books 0 to 99 of each side: ours
    // 99 has 198 and theirs 99 has 199, while ours 100 has 200 and stays.
    for (int i = 0; i < 600; ++i) {
        ours.remember(QStringLiteral("/ours %1.txt").arg(i), { i, 0 }, 2 * i);
        theirs.remember(QStringLiteral("/theirs %1.txt").arg(i), { i, 0 }, 2 * i + 1);
    }
    ours.mergeWith(theirs);
    QCOMPARE(ours.size(), 1000);
    QVERIFY(!ours.placeIn(QStringLiteral("/ours 99.txt")));
    QVERIFY(!ours.placeIn(QStringLiteral("/theirs 99.txt")));
    QVERIFY(ours.placeIn(QStringLiteral("/ours 100.txt")));
    QVERIFY(ours.placeIn(QStringLiteral("/theirs 100.txt")));
    QVERIFY(accountOf(ours).startsWith(QStringLiteral("theirs 599.txt 599 @1199, ours 599.txt")));
}

void ReadingHistoryTest::aFileCutAnywhereKeepsEveryWholeBookBeforeTheCut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("written now") << historyWrittenNow();
    QTest::newRow("written before places had times") << historyWrittenBefore();
}

// No book name holds a brace: every closing brace before the cut ends a whole book.
void ReadingHistoryTest::aFileCutAnywhereKeepsEveryWholeBookBeforeTheCut()
{
    QFETCH(QByteArray, bytes);
    // The indented form ends with a line break after the bracket, so the list can be complete
    // before the last byte.
    const qsizetype end = bytes.lastIndexOf(']') + 1;
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        bool whole = false;
        const ReadingHistory read = ReadingHistory::fromBytes(bytes.left(cut), &whole);
        const int books = int(bytes.left(cut).count('}'));
        QVERIFY2(read.size() == books, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        // The books stand in the file from 0 upwards, so when n of them are whole they must be
        // Book 0 to Book n - 1.
        for (int i = 0; i < books; ++i)
            QCOMPARE(read.placeIn(QStringLiteral("/books/Book %1.txt").arg(i)),
                ReadingPlace({ i * 100, i }));
        // No bytes at all count as a whole, empty history. Any other cut before the closing
        // bracket does not, even when all five books could be read.
        QCOMPARE(whole, cut == 0 || cut >= end);
    }
}

void ReadingHistoryTest::recentBooksAreTheNewestWanted()
{
    // Book c starts as the oldest, at 20; remembering it at 60 must bring it to the front of the
    // list.
    ReadingHistory history = historyOf(QStringLiteral("a 1 @50, gone 2 @40, b 3 @30, c 4 @20"));
    history.remember(QStringLiteral("/c"), { 9, 0 }, 60);
    const auto existing = [](const QString& book) { return book != QLatin1String("/gone"); };
    // Ten are wanted but three are given: the book that the function refuses is left out, and the
    // others keep their order from newest to oldest.
    QCOMPARE(history.recentBooks(10, existing), QStringList({ "/c", "/a", "/b" }));
    QCOMPARE(history.recentBooks(2, existing), QStringList({ "/c", "/a" }));
}

QTEST_GUILESS_MAIN(ReadingHistoryTest)
#include "readinghistory_test.moc"
