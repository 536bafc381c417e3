// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/bookloader.h"
#include "settings/storedpositions.h"
#include "settingsfixture.h"

#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace settingstest;

// A book named on the command line opens right after the restore of the start, as a
// double-click in the list would.
class OpenBookAfterRestoreTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once, then init() and cleanup() around each test function, so
    // each test gets a new window while the two books on disk are shared.
    void initTestCase();
    void init();
    void cleanup();
    void namedBookReplacesTheRestoredOne();
    void namedBookFollowsTheRestoreAsTheWindowIsShown();
    void unreadableBookLeavesTheRestoredOne();
    void theRememberedBookNamedAgainKeepsItsPlace();

private:
    void showAndActivate();

    QTemporaryDir books;
    QString remembered;
    QString named;
    std::unique_ptr<MainWindow> window;
};

void OpenBookAfterRestoreTest::initTestCase()
{
    // Leaving the restored book writes the reading history: into Qt's test folder, not the
    // user's.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(books.isValid());
    // The named book gets a folder of its own, so that opening it has to change the folder as well
    // as the book.
    QDir(books.path()).mkdir(QStringLiteral("New"));
    remembered = books.filePath(QStringLiteral("Remembered.txt"));
    named = books.filePath(QStringLiteral("New/Named.txt"));
    // The remembered selection is 11 and 9: "Chapter 1" is 9 characters and its CR LF 2 more, so
    // it starts at the second line and covers "In the be".
    writeFile(remembered, "Chapter 1\r\nIn the beginning\nwas the word.");
    writeFile(named, "Another book altogether");
}

void OpenBookAfterRestoreTest::init()
{
    // One value to a line: folder, book, font size, top, left, height, width, selection start,
    // selection length. It is written before the window is made, so that it is there whenever the
    // window reads it.
    writeSettings(books.path().toUtf8() + "\r\n" + remembered.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n11\r\n9\r\n");
    window = std::make_unique<MainWindow>();
}

void OpenBookAfterRestoreTest::cleanup()
{
    // The window goes first, so that settings it may write on its way out are removed too.
    window.reset();
    QFile::remove(settingsPath());
}

void OpenBookAfterRestoreTest::showAndActivate()
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
}

void OpenBookAfterRestoreTest::namedBookReplacesTheRestoredOne()
{
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    window->setBookToOpen(named);
    showAndActivate();

    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Named.txt"));
    QCOMPARE(openBookOf(*window).state().folder, books.filePath(QStringLiteral("New")));
    QCOMPARE(openBookOf(*window).state().book, named);
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("Another book altogether"));
    // The remembered selection, 11 and 9, must not be carried over into the book that replaces it.
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 0);
    QCOMPARE(settings::storedSelectionLength(bookViewOf(*window)), 0);
    QCOMPARE(bookListOf(*window).count(), 1);
    QVERIFY(!bookListOf(*window).isVisible());
    // What the restore brought back beside the book stays.
    QCOMPARE(bookViewOf(*window).fontSize(), 14);
    // The file has top before left and height before width, while QRect takes x, y, width, height;
    // hence 120, 200, 400, 500 comes back as 200, 120, 500, 400.
    QCOMPARE(measure(*window), QRect(200, 120, 500, 400));
    QCOMPARE(failures.count(), 0);
}

// At start-up, with the remembered book read ahead, the restore runs as the window is shown,
// and the named book follows it there, whenever the window is activated.
void OpenBookAfterRestoreTest::namedBookFollowsTheRestoreAsTheWindowIsShown()
{
    window->setReadAhead(commands::BookLoader::startReading(remembered), remembered);
    window->setBookToOpen(named);
    // Only shown, not activated by the test: the title has to change without the help of
    // showAndActivate().
    window->show();
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("Tomelark : Named.txt"));
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("Another book altogether"));
    // An activation that comes later must not bring the remembered book back over the named one.
    showAndActivate();
    QCOMPARE(openBookOf(*window).state().book, named);
}

void OpenBookAfterRestoreTest::unreadableBookLeavesTheRestoredOne()
{
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    // Nothing writes this file, so opening it fails once, and the restored book has to stay with
    // its folder, selection and list entry.
    window->setBookToOpen(books.filePath(QStringLiteral("Missing.txt")));
    showAndActivate();

    QCOMPARE(failures.count(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Remembered.txt"));
    QCOMPARE(openBookOf(*window).state().folder, books.path());
    QCOMPARE(openBookOf(*window).state().book, remembered);
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 11);
    QCOMPARE(settings::storedSelectionLength(bookViewOf(*window)), 9);
    QCOMPARE(bookListOf(*window).currentItem()->text(), QStringLiteral("Remembered.txt"));
}

void OpenBookAfterRestoreTest::theRememberedBookNamedAgainKeepsItsPlace()
{
    // Opening a book afresh would put the selection at 0; naming the remembered one must leave it
    // at 11 and 9.
    window->setBookToOpen(remembered);
    showAndActivate();

    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Remembered.txt"));
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 11);
    QCOMPARE(settings::storedSelectionLength(bookViewOf(*window)), 9);
    QCOMPARE(bookListOf(*window).count(), 1);
}

QTEST_MAIN(OpenBookAfterRestoreTest)
#include "openbookafterrestore_test.moc"
