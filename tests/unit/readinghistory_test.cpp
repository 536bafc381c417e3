// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/readinghistory.h"

#include <QTest>

using settings::ReadingHistory;
using settings::ReadingPlace;

class ReadingHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void keepsAPlaceForEveryBookThroughItsFile();
    void aBookRememberedAgainIsNewestAndMovesOn();
    void keepsTheNewestThousandBooks();
    void damagedBytesGiveWhatCanBeRead_data();
    void damagedBytesGiveWhatCanBeRead();
};

void ReadingHistoryTest::keepsAPlaceForEveryBookThroughItsFile()
{
    ReadingHistory history;
    const QString greek = QStringLiteral("/home/ρεader/Βίβλοι/Ἰωάννης\n.txt");
    history.remember(QStringLiteral("/books/Genesis.txt"), { 1200, 5 });
    history.remember(greek, { 7, 0 });
    const ReadingHistory read = ReadingHistory::fromBytes(history.toBytes());
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.placeIn(QStringLiteral("/books/Genesis.txt")), ReadingPlace({ 1200, 5 }));
    QCOMPARE(read.placeIn(greek), ReadingPlace({ 7, 0 }));
    QVERIFY(!read.placeIn(QStringLiteral("/books/Exodus.txt")));
}

void ReadingHistoryTest::aBookRememberedAgainIsNewestAndMovesOn()
{
    ReadingHistory history;
    history.remember(QStringLiteral("/a.txt"), { 10, 0 });
    history.remember(QStringLiteral("/b.txt"), { 20, 0 });
    history.remember(QStringLiteral("/a.txt"), { 30, 2 });
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.placeIn(QStringLiteral("/a.txt")), ReadingPlace({ 30, 2 }));
    QVERIFY(history.toBytes().indexOf("/a.txt") < history.toBytes().indexOf("/b.txt"));
}

void ReadingHistoryTest::keepsTheNewestThousandBooks()
{
    ReadingHistory history;
    for (int i = 0; i < 1005; ++i)
        history.remember(QStringLiteral("/book %1.txt").arg(i), { i, 0 });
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
    QTest::newRow("not JSON") << QByteArray("\x00\xFF garbage", 10) << 0;
    QTest::newRow("cut short") << QByteArray(R"([{"book": "/a.txt", "start": 3, "len)") << 0;
    QTest::newRow("an object") << QByteArray(R"({"book": "/a.txt"})") << 0;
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

QTEST_GUILESS_MAIN(ReadingHistoryTest)
#include "readinghistory_test.moc"
