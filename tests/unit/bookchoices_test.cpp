// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/bookchoices.h"

#include <QTest>

using settingsfile::BookChoice;
using settingsfile::BookChoices;

// The choices made for each book: kept through their file, merged with another window's by the
// newer of each book, a choice taken back included, and read from a damaged file as far as it
// can be.
class BookChoicesTest : public QObject {
    Q_OBJECT
private slots:
    void choicesComeBackFromTheirFile();
    void theNewerChoiceOfABookWinsAMerge();
    // Qt Test calls this first, then runs the test of the same name once for each row.
    void aDamagedFileGivesWhatCanBeRead_data();
    void aDamagedFileGivesWhatCanBeRead();
};

void BookChoicesTest::choicesComeBackFromTheirFile()
{
    BookChoices choices;
    choices.choose(QStringLiteral("/books/Война.txt"), { "windows-1251", std::nullopt, {} }, 10);
    // A stored false must come back as false and not as the unset value of the first book, so the
    // two have to stay distinct in the file.
    choices.choose(QStringLiteral("/books/GPL.txt"), { QByteArray(), false, {} }, 20);
    choices.choose(QStringLiteral("/books/Poems.txt"), { "GB18030", true, {} }, 30);
    // The backslash in the pattern has to survive the escaping of the file's JSON strings.
    choices.choose(
        QStringLiteral("/books/Serial.txt"), { QByteArray(), std::nullopt, "^Episode \\d+$" }, 40);
    // Starts as false, so the check below passes only if fromBytes sets it.
    bool whole = false;
    const BookChoices read = BookChoices::fromBytes(choices.toBytes(), &whole);
    QVERIFY(whole);
    QCOMPARE(read.choiceFor(QStringLiteral("/books/Война.txt")),
        (BookChoice { "windows-1251", std::nullopt, {} }));
    QCOMPARE(
        read.choiceFor(QStringLiteral("/books/GPL.txt")), (BookChoice { QByteArray(), false, {} }));
    QCOMPARE(
        read.choiceFor(QStringLiteral("/books/Poems.txt")), (BookChoice { "GB18030", true, {} }));
    QCOMPARE(read.choiceFor(QStringLiteral("/books/Serial.txt")),
        (BookChoice { QByteArray(), std::nullopt, "^Episode \\d+$" }));
    // A book that was never chosen for gives the default choice, not an error.
    QCOMPARE(read.choiceFor(QStringLiteral("/books/Other.txt")), BookChoice());
}

void BookChoicesTest::theNewerChoiceOfABookWinsAMerge()
{
    const QString book = QStringLiteral("/books/Book.txt");
    BookChoices ours;
    ours.choose(book, { "KOI8-R", std::nullopt, {} }, 100);
    ours.choose(
        QStringLiteral("/books/Ours.txt"), { QByteArray(), std::nullopt, "^Part .+$" }, 300);
    BookChoices theirs;
    // Taking a choice back is itself a choice with a time. Were it dropped as empty, the merge
    // would see only KOI8-R from time 100 and bring it back.
    theirs.choose(book, BookChoice(), 200); // automatic again, later, in another window
    theirs.choose(QStringLiteral("/books/Theirs.txt"), { "Big5", std::nullopt, {} }, 150);

    // Merged in a copy, so that ours is still unmerged for the merge in the other direction below.
    BookChoices merged = ours;
    merged.mergeWith(theirs);
    QCOMPARE(merged.choiceFor(book), BookChoice());
    QCOMPARE(
        merged.choiceFor(QStringLiteral("/books/Theirs.txt")), (BookChoice { "Big5", {}, {} }));
    QCOMPARE(merged.choiceFor(QStringLiteral("/books/Ours.txt")).chapterLines,
        QStringLiteral("^Part .+$"));

    // The other way round, the older choice arrives second: 100 must not replace 200, so the
    // outcome doesn't depend on which side merges.
    theirs.mergeWith(ours);
    QCOMPARE(theirs.choiceFor(book), BookChoice());
}

void BookChoicesTest::aDamagedFileGivesWhatCanBeRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QByteArray>("encodingOfA");
    const QByteArray a = R"({"book": "/a", "encoding": "EUC-KR", "time": 5})";
    QTest::newRow("whole") << "[\n" + a + "\n]\n" << true << QByteArray("EUC-KR");
    // The bytes end inside a key of the second entry. The entry for /a before it is complete and
    // must still be read, while whole turns false to tell of the loss.
    QTest::newRow("cut short") << "[\n" + a + ",\n{\"book\": \"/b\", \"enc" << false
                               << QByteArray("EUC-KR");
    // This is well-formed JSON, but joinLines holds a string where a boolean belongs. One bad
    // value makes whole false without costing the neighbouring entry.
    QTest::newRow("a wrong value beside")
        << "[\n" + a + ",\n{\"book\": \"/b\", \"joinLines\": \"yes\", \"time\": 1}\n]\n"
        << false << QByteArray("EUC-KR");
    QTest::newRow("a pattern that is no string beside")
        << "[\n" + a + ",\n{\"book\": \"/b\", \"chapterLines\": 5, \"time\": 1}\n]\n"
        << false << QByteArray("EUC-KR");
    QTest::newRow("no array") << QByteArray("not a store") << false << QByteArray();
    // No bytes at all count as whole with no choices in them, unlike the row above, where bytes
    // are present but hold no array.
    QTest::newRow("empty") << QByteArray() << true << QByteArray();
}

void BookChoicesTest::aDamagedFileGivesWhatCanBeRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QFETCH(QByteArray, encodingOfA);
    // Starts as the opposite of the expected value, so a fromBytes that leaves the flag alone
    // fails in every row.
    bool readWhole = !whole;
    const BookChoices read = BookChoices::fromBytes(bytes, &readWhole);
    QCOMPARE(readWhole, whole);
    QCOMPARE(read.choiceFor(QStringLiteral("/a")).encoding, encodingOfA);
    QCOMPARE(read.choiceFor(QStringLiteral("/b")), BookChoice());
}

QTEST_GUILESS_MAIN(BookChoicesTest)
#include "bookchoices_test.moc"
