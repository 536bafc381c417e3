// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/anchor.h"
#include "settingsfile/bookmarks.h"

#include <QTest>

using settingsfile::Bookmark;
using settingsfile::Bookmarks;

namespace {
// Checks that bookmarks survive being written to bytes and read back, that two sets merge book by
// book, that damaged bytes yield no bookmarks, and that a bookmark's words lead back to its place
// in an edited text. The first three work on Bookmarks in memory, with no file on disk; the last
// calls book::findAnchor alone. The _data slots supply the rows that their namesakes fetch by
// column name.
const QString genesis = QStringLiteral("/books/Genesis.txt");
const QString exodus = QStringLiteral("/books/Exodus.txt");
// The mark at 120 stands before the one at 58, and the tests compare whole vectors, so this order
// must survive too.
const std::vector<Bookmark> twoMarks { { { 120, 5 }, QStringLiteral("light and darkness"), 2000 },
    { { 58, 0 }, QStringLiteral("the earth \u00E9"), 1000 } };
} // namespace

class BookmarksTest : public QObject {
    Q_OBJECT
private slots:
    void keepsEveryBookmarkThroughItsFile();
    void mergesBookByBookTheNewerWinning();
    void aDamagedFileHoldsNone_data();
    void aDamagedFileHoldsNone();
    void findsItsPlaceAgainByItsWords_data();
    void findsItsPlaceAgainByItsWords();
};

void BookmarksTest::keepsEveryBookmarkThroughItsFile()
{
    Bookmarks marks;
    marks.set(genesis, twoMarks, 5000);
    marks.set(exodus, {}, 6000);
    // Starts as the opposite of what is expected, so the check fails if fromBytes leaves it
    // untouched.
    bool whole = false;
    const Bookmarks read = Bookmarks::fromBytes(marks.toBytes(), &whole);
    QVERIFY(whole);
    QVERIFY(read.of(genesis) == twoMarks);
    QVERIFY(read.of(exodus).empty());
    // An empty answer from of() can't tell a book set to no marks from one not held; comparing the
    // bytes can.
    QCOMPARE(read.toBytes(), marks.toBytes());
}

// Another window removed Genesis's bookmarks later than this one added to them: the removal
// stands; this window's newer Exodus stands beside it.
void BookmarksTest::mergesBookByBookTheNewerWinning()
{
    Bookmarks here;
    here.set(genesis, twoMarks, 1000);
    here.set(exodus, { twoMarks[0] }, 3000);
    Bookmarks there;
    there.set(exodus, {}, 1500);
    there.set(genesis, {}, 2000);
    // Genesis: 2000 beats 1000, so the empty list wins. Exodus: 3000 beats 1500, so its mark
    // stays.
    here.mergeWith(there);
    QVERIFY(here.of(genesis).empty());
    QVERIFY(here.of(exodus) == std::vector<Bookmark> { twoMarks[0] });
}

void BookmarksTest::aDamagedFileHoldsNone_data()
{
    Bookmarks marks;
    marks.set(genesis, twoMarks, 5000);
    const QByteArray bytes = marks.toBytes();
    QTest::addColumn<QByteArray>("damaged");
    QTest::newRow("cut short") << bytes.first(bytes.size() - 20);
    // The length is given because the first byte is a null, which would otherwise end the string
    // at once.
    QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9);
    // One bad mark costs the book its good one at 58 as well. The replacement needs this exact
    // spelling, without a space after the colon.
    QTest::newRow("a start that is no number")
        << QByteArray(bytes).replace("\"start\":120", "\"start\":\"x\"");
}

void BookmarksTest::aDamagedFileHoldsNone()
{
    QFETCH(QByteArray, damaged);
    bool whole = true;
    const Bookmarks read = Bookmarks::fromBytes(damaged, &whole);
    QVERIFY(!whole);
    QVERIFY(read.of(genesis).empty());
}

void BookmarksTest::findsItsPlaceAgainByItsWords_data()
{
    const QString text = QStringLiteral("In the beginning God created the heaven and the earth.");
    // Twice the nearby distance, so that position 33 falls among the filler, well away from the
    // words.
    const QString far = QString(book::anchorNearby * 2, u'x');
    QTest::addColumn<QString>("edited");
    QTest::addColumn<int>("oldPosition");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("found");
    QTest::newRow("unedited") << text << 33 << "heaven and" << 33;
    QTest::newRow("text inserted before") << "Preface.\n" + text << 33 << "heaven and" << 42;
    QTest::newRow("text removed before") << text.mid(3) << 33 << "heaven and" << 30;
    QTest::newRow("far beyond the nearby text")
        << far + text << 33 << "heaven and" << int(far.size()) + 33;
    // From 12, the match at 14 is 2 away and the one at 0 is 12 away.
    QTest::newRow("the nearer of two") << "the earth ... the earth" << 12 << "the earth" << 14;
    QTest::newRow("gone") << text << 33 << "firmament" << -1;
}

void BookmarksTest::findsItsPlaceAgainByItsWords()
{
    QFETCH(QString, edited);
    QFETCH(int, oldPosition);
    QFETCH(QString, words);
    QFETCH(int, found);
    QCOMPARE(book::findAnchor(edited, oldPosition, words), qsizetype(found));
}

QTEST_GUILESS_MAIN(BookmarksTest)
#include "bookmarks_test.moc"
