// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/bookloader.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Books are read on threads of the pool: only the book asked for last is reported, a reading
// that fails says why, and nothing outlives the loader.
class BookLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aBookReadIsReportedWithItsTextThenWhole();
    void aBookThatCannotBeReadSaysWhy_data();
    void aBookThatCannotBeReadSaysWhy();
    void onlyTheBookAskedForLastIsReported();
    void aCancelledReadingReportsNothing();
    void theBookReadAheadIsTakenOnlyForItsOwnPath();
    void aLoaderGoneWhileReadingLeavesNothingBehind();

private:
    QTemporaryDir books;
    // 400000 lines of 41 bytes, about 16.4 million in all: big enough that a reading is likely
    // still going on when the test's next statement runs.
    QString longBook;
    // The quick counterpart, used where a small book must win over the long one or differ from it
    // in path.
    QString shortBook;
};

void BookLoaderTest::initTestCase()
{
    // Without a usable folder the later tests would fail for reasons that have nothing to do with
    // the loader.
    QVERIFY(books.isValid());
    longBook = books.filePath(QStringLiteral("Long.txt"));
    writeFile(longBook, QByteArray("In the beginning God created the heaven.\n").repeated(400000));
    shortBook = books.filePath(QStringLiteral("Short.txt"));
    writeFile(shortBook, "A short book.\n");
}

void BookLoaderTest::aBookReadIsReportedWithItsTextThenWhole()
{
    commands::BookLoader loader;
    // Spies are connected before load(), so no report can slip past them.
    QSignalSpy loaded(&loader, &commands::BookLoader::loaded);
    QSignalSpy whole(&loader, &commands::BookLoader::wholeTextReady);
    loader.load(longBook);
    // The loader counts as loading as soon as load() returns, before the event loop has run.
    QVERIFY(loader.isLoading());
    // Runs the event loop while waiting, which a result coming from another thread needs in order
    // to be delivered.
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(!loader.isLoading());
    QCOMPARE(loaded.first().at(0).toString(), longBook);
    const auto text = loaded.first().at(1).value<book::BookText>();
    QCOMPARE(text.text->size(), 400000 * 41);
    // One more than the number of lines: the last newline starts a final, empty paragraph.
    QCOMPARE(text.paragraphStarts.size(), size_t(400001));
    QCOMPARE(whole.size(), 0); // nothing is decoded aside until asked

    loader.decodeRestAside();
    QTRY_COMPARE(whole.size(), 1);
    QVERIFY(text.text->isComplete());
    // The last line starts at 41 * 399999 = 16399959, so this reads text from the far end, decoded
    // well after the beginning.
    QCOMPARE(text.text->mid(41 * 399999, 16), QStringLiteral("In the beginning"));
}

void BookLoaderTest::aBookThatCannotBeReadSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<book::FileError::Reason>("reason");
    QTest::newRow("missing") << QStringLiteral("Missing.txt")
                             << book::FileError::Reason::NoSuchFile;
    // The empty name stands for the books folder itself, which exists but is not a file; the test
    // turns it into a path.
    QTest::newRow("a folder") << QString() << book::FileError::Reason::NotRegularFile;
}

void BookLoaderTest::aBookThatCannotBeReadSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(book::FileError::Reason, reason);
    commands::BookLoader loader;
    QSignalSpy loaded(&loader, &commands::BookLoader::loaded);
    QSignalSpy failed(&loader, &commands::BookLoader::failed);
    const QString path = name.isEmpty() ? books.path() : books.filePath(name);
    loader.load(path);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(0).toString(), path);
    QCOMPARE(failed.first().at(1).value<book::FileError::Reason>(), reason);
    // A reading ends in one report or the other, never both, and loading is over after a failure
    // too.
    QCOMPARE(loaded.size(), 0);
    QVERIFY(!loader.isLoading());
}

void BookLoaderTest::onlyTheBookAskedForLastIsReported()
{
    commands::BookLoader loader;
    QSignalSpy loaded(&loader, &commands::BookLoader::loaded);
    loader.load(longBook);
    // Asked for while the long book is probably still being read; the second request replaces the
    // first and does not queue behind it.
    loader.load(shortBook);
    QTRY_COMPARE(loaded.size(), 1);
    QTest::qWait(300); // time enough for the long book, were it still reported
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().at(0).toString(), shortBook);
}

void BookLoaderTest::aCancelledReadingReportsNothing()
{
    commands::BookLoader loader;
    QSignalSpy loaded(&loader, &commands::BookLoader::loaded);
    QSignalSpy failed(&loader, &commands::BookLoader::failed);
    loader.load(longBook);
    loader.cancel();
    // Cancelling takes effect at once for the caller, whatever the pool thread is still doing.
    QVERIFY(!loader.isLoading());
    // Leaves time for a late report to arrive, since an immediate check would pass even if one
    // were on its way.
    QTest::qWait(300);
    QCOMPARE(loaded.size() + failed.size(), 0);
}

void BookLoaderTest::theBookReadAheadIsTakenOnlyForItsOwnPath()
{
    commands::BookLoader loader;
    QSignalSpy loaded(&loader, &commands::BookLoader::loaded);
    // startReading() is called without a loader object, so a book can be read before there is a
    // loader to take it.
    QFuture<commands::ReadResult> ahead = commands::BookLoader::startReading(shortBook);
    loader.takeReadAhead(ahead, shortBook);
    loader.load(longBook);
    // Copies of a QFuture share one state, so the test's own handle shows that asking for a
    // different path cancelled the reading ahead.
    QVERIFY(ahead.isCanceled());
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().at(0).toString(), longBook);

    // Read ahead, the book is known: gone from its folder since, it still opens, where a book read
    // now could not.
    const QString gone = books.filePath(QStringLiteral("Gone.txt"));
    writeFile(gone, "A book read ahead.\n");
    ahead = commands::BookLoader::startReading(gone);
    // The reading must be finished before the file is removed, or it could fail for want of the
    // file.
    ahead.waitForFinished();
    QVERIFY(QFile::remove(gone));
    loader.takeReadAhead(ahead, gone);
    // The path matches the book read ahead, so its result is used and the disk is not read again.
    loader.load(gone);
    QTRY_COMPARE(loaded.size(), 2);
    QCOMPARE(loaded.last().at(0).toString(), gone);
    // "A book read ahead." and its newline make 19 characters, so the text is the one read before
    // the file went.
    QCOMPARE(loaded.last().at(1).value<book::BookText>().text->size(), 19);
}

void BookLoaderTest::aLoaderGoneWhileReadingLeavesNothingBehind()
{
    // Destroys a loader straight after it starts, five times over, as a single round might miss a
    // bad moment in the timing.
    for (int i = 0; i < 5; ++i) {
        auto loader = std::make_unique<commands::BookLoader>();
        loader->load(longBook);
        loader.reset();
    }
    auto loader = std::make_unique<commands::BookLoader>();
    QSignalSpy loaded(loader.get(), &commands::BookLoader::loaded);
    loader->load(longBook);
    // This loader is allowed to deliver its text first, so that its end can be tested during
    // decoding and not only during reading.
    QTRY_COMPARE(loaded.size(), 1);
    // Its text is decoding aside when the loader goes: the text's threads report to nobody.
    const auto text = loaded.first().at(1).value<book::BookText>();
    loader->decodeRestAside();
    // Destroyed with decoding possibly still running; the wait that follows gives any stray report
    // time to do harm.
    loader.reset();
    QTest::qWait(100);
    // The text does not depend on the loader: the copy held here still yields all 16400000
    // characters.
    QCOMPARE(text.text->toString().size(), 400000 * 41);
}

QTEST_MAIN(BookLoaderTest)
#include "bookloader_test.moc"
