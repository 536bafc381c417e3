// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "book/bookindexes.h"
#include "bookview/bookview.h"
#include "commands/bookloader.h"
#include "settingsfixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace settingstest;

// A large book takes a while to read: it is read aside, the window says how far it is, and
// whatever the reader does meanwhile wins over the book still being read: another book opened
// shows instead, and a close saves what was shown.
class LongReadTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void theWindowSaysHowFarItIs();
    void anotherBookOpenedWhileOneIsReadIsTheOneShown();
    void aCloseWhileABookIsReadSavesWhatWasShown();
    void aBookTooLargeSaysSoAndChangesNothing();
    void aBookWhoseIndexProvesWrongIsShownAsItIs();

private:
    QTemporaryDir books;
    QString bookPath;
    qsizetype bookSize = 0;
};

void LongReadTest::initTestCase()
{
    QVERIFY(books.isValid());
    bookPath = books.filePath(QStringLiteral("Long.txt"));
    QByteArray text;
    while (text.size() < (24 << 20))
        text += "And God said, Let there be light: and there was light.\n";
    writeFile(bookPath, text);
    bookSize = text.size();
}

void LongReadTest::cleanup() { QFile::remove(settingsPath()); }

void LongReadTest::theWindowSaysHowFarItIs()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* status = window.findChild<QLabel*>(QStringLiteral("StatusLine"));
    auto* loader = window.findChild<commands::BookLoader*>();
    QVERIFY(status && loader);
    QStringList shownWhileReading;
    connect(loader, &commands::BookLoader::progressed, this,
        [&] { shownWhileReading << status->text(); });

    window.openBook(bookPath);
    QVERIFY(window.isLoading());
    waitUntilRead(window);

    QVERIFY(!shownWhileReading.isEmpty());
    QVERIFY2(shownWhileReading.first().startsWith(QStringLiteral("Reading the book")),
        qPrintable(shownWhileReading.first()));
    QVERIFY(!status->text().startsWith(QStringLiteral("Reading the book")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tomelark : Long.txt"));
}

// The book asked for last is the one shown, whichever finishes reading first; the one left
// never shows, not even for a moment.
void LongReadTest::anotherBookOpenedWhileOneIsReadIsTheOneShown()
{
    const QString shortPath = books.filePath(QStringLiteral("Short.txt"));
    writeFile(shortPath, "A short book.\n");
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList captions;
    connect(&window, &QWidget::windowTitleChanged, this,
        [&](const QString& caption) { captions << caption; });

    window.openBook(bookPath);
    window.openBook(shortPath);
    waitUntilRead(window);
    QTest::qWait(200); // time enough for the long book's reading to end, were it still reported

    QCOMPARE(captions, QStringList { QStringLiteral("Tomelark : Short.txt") });
    QCOMPARE(bookViewOf(window).text(), QStringLiteral("A short book.\n"));
    QCOMPARE(openBookOf(window).state().book, shortPath);
}

// A close does not wait for the book: the one shown, at its place, is what the settings file
// keeps, and the window is gone at once.
void LongReadTest::aCloseWhileABookIsReadSavesWhatWasShown()
{
    const QString shortPath = books.filePath(QStringLiteral("Short.txt"));
    writeFile(shortPath, "A short book, with a place in it.\n");
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openBook(shortPath);
    waitUntilRead(window);
    bookViewOf(window).setSelection(8, 12);

    window.openBook(bookPath);
    QVERIFY(window.isLoading());
    QVERIFY(window.close());

    QVERIFY(!window.isVisible());
    const QList<QByteArray> lines = readSettings().split('\n');
    QCOMPARE(lines.value(1), shortPath.toUtf8() + '\r');
    QCOMPARE(lines.value(7), QByteArray("8\r"));
    QCOMPARE(lines.value(8), QByteArray("4\r"));
    QCOMPARE(bookViewOf(window).text(), QStringLiteral("A short book, with a place in it.\n"));
}

void LongReadTest::aBookTooLargeSaysSoAndChangesNothing()
{
    // Sparse: as long as a book past 2 GB, with no room taken on the disk.
    const QString huge = books.filePath(QStringLiteral("Huge.txt"));
    QFile file(huge);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qint64(std::numeric_limits<qint32>::max()) + 1));
    file.close();

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy failures(&window, &MainWindow::fileWorkFailed);
    window.openBook(huge);
    waitUntilRead(window);
    QCOMPARE(failures.count(), 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tomelark"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StatusLine"))->text(),
        QStringLiteral("Cannot open Huge.txt: too large, Tomelark reads books of up to 2 GB"));
    QFile::remove(huge);
}

// A large book's index in the cache, as a scan would leave it but for its paragraph starts, each
// a unit early, and with a checksum of its own: the window shows the book's own lines all the
// same, scanned again, without a word to the reader.
void LongReadTest::aBookWhoseIndexProvesWrongIsShownAsItIs()
{
    const QString path = books.filePath(QStringLiteral("Indexed.txt"));
    QByteArray text;
    for (int line = 0; text.size() < (9 << 20); ++line)
        text += "line " + QByteArray::number(line) + " of the book\n";
    writeFile(path, text);
    const book::BookIndexes forger(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
            + QStringLiteral("/book-indexes"),
        0, 0);
    const book::BookText scanned = book::readBook(path, {}, book::defaultPieceSize, &forger);
    forger.waitForSaving();
    const book::FileStamp stamp = book::ReadOnlyFile(path).stamp();
    book::BookIndex forged = *forger.load(path, stamp);
    for (size_t p = 1; p < forged.paragraphStarts.size(); ++p)
        --forged.paragraphStarts[p];
    forger.save(path, stamp, forged);
    QVERIFY(book::BookIndexes::ofThisUser().load(path, stamp).has_value());

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy failures(&window, &MainWindow::fileWorkFailed);
    window.openBook(path);
    QTRY_VERIFY_WITH_TIMEOUT(
        bookViewOf(window).textBuffer().paragraphStarts() == scanned.paragraphStarts, 20000);
    waitUntilRead(window);
    QCOMPARE(
        bookViewOf(window).textBuffer().mid(0, 1 << 16), QString::fromLatin1(text.left(1 << 16)));
    QCOMPARE(bookViewOf(window).text(), QString::fromLatin1(text));
    const std::optional<book::BookIndex> kept = book::BookIndexes::ofThisUser().load(path, stamp);
    QVERIFY(!kept || kept->paragraphStarts == scanned.paragraphStarts);
    QCOMPARE(failures.count(), 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tomelark : Indexed.txt"));
    QFile::remove(path);
}

QTEST_MAIN(LongReadTest)
#include "longread_test.moc"
