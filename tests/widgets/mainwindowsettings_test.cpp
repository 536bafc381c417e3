// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/historyfile.h"
#include "settings/preferences.h"
#include "settings/storedpositions.h"
#include "settingsfixture.h"
#include "textcursor.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace settingstest;

namespace {
// Drives a real main window through start-up and closing with prepared settings files, then checks
// the caption, the view, the list and the bytes written back. init() makes a window that is not
// yet shown, so a test must put its settings file in place before showAndActivate(), which brings
// on the restore and waits for the reading to end. Failures are counted through the fileWorkFailed
// signal: a spy made before showAndActivate() also sees the restore, one made after it sees just
// the close. cleanup() deletes the files through which one test could affect the next. readFile()
// gives empty bytes when a file cannot be opened.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

// The window's own handlers: restore at the first activation only, save on close, and the
// failure convention around both.
class MainWindowSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void restoresAtTheFirstActivationOnly();
    void aFirstRunNeitherBeepsNorChangesTheCaption();
    void aFailedRestoreBeepsOnceAndKeepsTheCaption();
    void closingWritesBackWhatWasRestored();
    void aFailedSaveBeepsAndTheWindowStillCloses();
    void aLinkedSettingsFileIsNeitherWrittenThroughNorReplaced();
    void anEmptyBookLineRestoresSilently_data();
    void anEmptyBookLineRestoresSilently();
    void aMissingBookKeepsItsPlaceInTheFile_data();
    void aMissingBookKeepsItsPlaceInTheFile();
    void aRestoreStoppedBeforeTheBookKeepsItsPlace_data();
    void aRestoreStoppedBeforeTheBookKeepsItsPlace();
    void aFirstLineBeyondTheStartReadStopsTheRestore();
    void theListHoldsTheRestoredFolderSorted();
    void aFolderThatIsGoneListsNothingSilently();
    void aWindowClosedMaximizedComesBackMaximized();

private:
    void showAndActivate();

    QTemporaryDir books;
    // A complete, valid settings file for Book.txt. Tests damage a copy of it, or compare it with
    // what the close wrote, so it must stay as initTestCase() built it.
    QByteArray settingsBytes;
    std::unique_ptr<MainWindow> window;
};

void MainWindowSettingsTest::initTestCase()
{
    // Opening another book writes the reading history: into Qt's test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(books.isValid());
    const QString book = books.filePath(QStringLiteral("Book.txt"));
    // The first line ends in CR LF, the second in LF alone, and the four escaped bytes are one
    // character outside the Basic Multilingual Plane. The stored selection thus has to cope with
    // both line ends and surrogate pairs.
    writeFile(book, "Chapter 1\r\nIn the \xF0\x9F\x93\x96 beginning\nwas the word.");
    // Nine lines, each ended by CR LF: folder, book, font size, top, left, height, width,
    // selection start, selection length. The numbers 120, 200, 400, 500 therefore come back as
    // QRect(200, 120, 500, 400), because QRect takes left, top, width, height.
    settingsBytes = books.path().toUtf8() + "\r\n" + book.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n11\r\n9\r\n";
}

void MainWindowSettingsTest::init() { window = std::make_unique<MainWindow>(); }

void MainWindowSettingsTest::cleanup()
{
    // The window goes first, so that it is no longer there to use the files once they are deleted.
    window.reset();
    QFile::remove(settingsPath());
    // One test puts a folder where the settings file belongs. QFile::remove() does not delete
    // folders, so this second call does; when the path is already free it has nothing to do.
    QDir(settingsPath()).removeRecursively();
    QFile::remove(settings::historyFilePath());
    QFile::remove(settings::preferencesFilePath());
}

void MainWindowSettingsTest::showAndActivate()
{
    window->show();
    window->activateWindow();
    // The restore hangs on activation, not on showing, so being visible is not enough. The reading
    // may still be going on once the window is active, hence the second wait.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
}

void MainWindowSettingsTest::restoresAtTheFirstActivationOnly()
{
    writeSettings(settingsBytes);
    showAndActivate();
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Book.txt"));
    QCOMPARE(openBookOf(*window).state().folder, books.path());
    QCOMPARE(bookViewOf(*window).fontSize(), 14);
    QCOMPARE(measure(*window), QRect(200, 120, 500, 400));
    // The stored start of 11 counts the line end after "Chapter 1" as two characters, 9 + 2, while
    // the view's text holds it as one, so the selection begins at 10 there. The length of 9 is
    // seven for "In the " and two UTF-16 units for the last character.
    QCOMPARE(textCursor(bookViewOf(*window)).selectedText(), QStringLiteral("In the \U0001F4D6"));

    // Another window takes the focus and gives it back: nothing is restored again.
    const QString otherBook = books.filePath(QStringLiteral("Other.txt"));
    writeFile(otherBook, "other");
    // A different book has to be open before the focus moves: a second restore would bring
    // Book.txt back and show up in the comparisons below.
    window->openBook(otherBook);
    waitUntilRead(*window);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    waitUntilRead(other);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
    QCOMPARE(openBookOf(*window).state().book, otherBook);
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("other"));
}

void MainWindowSettingsTest::aFirstRunNeitherBeepsNorChangesTheCaption()
{
    // No settings file exists here. Its absence counts as a first run, not as a failure, and the
    // window takes its default frame.
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    QCOMPARE(failures.count(), 0);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QCOMPARE(measure(*window), QRect(500, 150, 774, 527));
}

void MainWindowSettingsTest::aFailedRestoreBeepsOnceAndKeepsTheCaption()
{
    writeSettings(QByteArray(settingsBytes).replace("\r\n11\r\n", "\r\neleven\r\n"));
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    QCOMPARE(failures.count(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QVERIFY(bookViewOf(*window).text().startsWith(QStringLiteral("Chapter 1\n")));

    // The failed restore does not keep the close from saving.
    QVERIFY(window->close());
    QCOMPARE(failures.count(), 1);
    // The book is on show, so the close saves the place the view really has, 0 and 0, instead of
    // the 11 and 9 of the old file. Compare aMissingBookKeepsItsPlaceInTheFile(), where no book is
    // shown and the old place survives.
    QCOMPARE(
        readSettings(), QByteArray(settingsBytes).replace("\r\n11\r\n9\r\n", "\r\n0\r\n0\r\n"));
}

void MainWindowSettingsTest::closingWritesBackWhatWasRestored()
{
    writeSettings(settingsBytes);
    showAndActivate();
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    QVERIFY(window->close());
    QCOMPARE(failures.count(), 0);
    // Byte for byte, so a change in line ends, field order or the way positions are counted fails
    // here even if the next start could still read the file.
    QCOMPARE(readSettings(), settingsBytes);
}

void MainWindowSettingsTest::aFailedSaveBeepsAndTheWindowStillCloses()
{
    showAndActivate();
    // A folder at the settings path makes the save fail, as a file cannot be written over it. It
    // is made after the activation so that the restore still finds nothing there.
    QVERIFY(QDir().mkpath(settingsPath()));
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QCOMPARE(failures.count(), 1);
}

void MainWindowSettingsTest::aLinkedSettingsFileIsNeitherWrittenThroughNorReplaced()
{
    const QString notes = books.filePath(QStringLiteral("notes.txt"));
    writeFile(notes, "the reader's own notes\n");
    // QFile::link() fails if the name is taken, so this relies on cleanup() having cleared the
    // settings path after the previous test.
    QVERIFY(QFile::link(notes, settingsPath()));
    showAndActivate();
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    QVERIFY(window->close());
    QCOMPARE(failures.count(), 1);
    // Two ways of saving are ruled out: replacing the link with a new file, which would lose the
    // target, and writing through it, which would destroy the notes read below.
    QCOMPARE(QFileInfo(settingsPath()).symLinkTarget(), notes);
    QFile file(notes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the reader's own notes\n"));
}

void MainWindowSettingsTest::anEmptyBookLineRestoresSilently_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRect>("frame");
    // The file a first run writes.
    QTest::newRow("no folder, no book")
        << QByteArray("\r\n\r\n18\r\n150\r\n500\r\n527\r\n774\r\n0\r\n0\r\n")
        << QRect(500, 150, 774, 527);
    QTest::newRow("a folder, no book")
        << books.path().toUtf8() + "\r\n\r\n14\r\n120\r\n200\r\n400\r\n500\r\n0\r\n0\r\n"
        << QRect(200, 120, 500, 400);
}

void MainWindowSettingsTest::anEmptyBookLineRestoresSilently()
{
    QFETCH(QByteArray, file);
    writeSettings(file);
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    QCOMPARE(failures.count(), 0);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QCOMPARE(bookViewOf(*window).text(), QString());
    // QTEST compares with the "frame" column of the current row, so the value needs no QFETCH.
    QTEST(measure(*window), "frame");

    QVERIFY(window->close());
    QCOMPARE(failures.count(), 0);
    // The round trip must leave the empty lines in place: dropping one would shift every number
    // after it to another meaning.
    QCOMPARE(readSettings(), file);
}

void MainWindowSettingsTest::aMissingBookKeepsItsPlaceInTheFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("book");
    QTest::newRow("the book is gone") << books.path() << books.filePath(QStringLiteral("Gone.txt"));
    QTest::newRow("its folder is gone") << books.filePath(QStringLiteral("Gone"))
                                        << books.filePath(QStringLiteral("Gone/Book.txt"));
}

void MainWindowSettingsTest::aMissingBookKeepsItsPlaceInTheFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, book);
    writeSettings(folder.toUtf8() + "\r\n" + book.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n11\r\n9\r\n");
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    QCOMPARE(failures.count(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    // The message names the file without its folder, so the second row expects "Book.txt" even
    // though it is the folder that is gone.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("StatusLine"))->text(),
        QStringLiteral("Cannot open %1: no such file").arg(QFileInfo(book).fileName()));

    QVERIFY(window->close());
    QCOMPARE(failures.count(), 1);
    const QList<QByteArray> lines = readSettings().split('\n');
    QCOMPARE(lines.value(1), book.toUtf8() + '\r');
    QCOMPARE(lines.value(7), QByteArray("11\r"));
    QCOMPARE(lines.value(8), QByteArray("9\r"));
}

void MainWindowSettingsTest::aRestoreStoppedBeforeTheBookKeepsItsPlace_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("invalid");
    for (int line = 3; line <= 7; ++line) {
        QTest::addRow("abc in line %d", line) << line << QByteArray("abc");
        // Twenty nines are about 1.0e20, more than the 1.8e19 an unsigned 64-bit number can hold:
        // all digits, yet no valid number.
        QTest::addRow("beyond 64 bits in line %d", line)
            << line << QByteArray("99999999999999999999");
    }
}

// The place the book had, in the settings file and in the places of every book, is all there is
// of it while it is not shown: nothing may overwrite it with the empty view's.
void MainWindowSettingsTest::aRestoreStoppedBeforeTheBookKeepsItsPlace()
{
    QFETCH(int, line);
    QFETCH(QByteArray, invalid);
    const QString book = books.filePath(QStringLiteral("Book.txt"));
    settingsfile::ReadingHistory history;
    history.remember(book, { 11, 9 }, 1);
    settings::saveHistory(history);
    // Taken before the window is activated, so the comparison at the end shows that neither the
    // restore nor the close touched the history.
    const QByteArray places = readFile(settings::historyFilePath());
    QList<QByteArray> lines = settingsBytes.split('\n');
    // Line numbers count from 1 and the list from 0. The CR has to be put back because the split
    // left it on the text being replaced.
    lines[line - 1] = invalid + '\r';
    writeSettings(lines.join('\n'));
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    QCOMPARE(failures.count(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));

    QVERIFY(window->close());
    const QList<QByteArray> written = readSettings().split('\n');
    QCOMPARE(written.value(1), book.toUtf8() + '\r');
    QCOMPARE(written.value(7), QByteArray("11\r"));
    QCOMPARE(written.value(8), QByteArray("9\r"));
    QCOMPARE(readFile(settings::historyFilePath()), places);
}

// Only the start of the file is read: a first line that does not end there is not taken, nor
// written back.
void MainWindowSettingsTest::aFirstLineBeyondTheStartReadStopsTheRestore()
{
    const QByteArray longLine(100000, 'f');
    writeSettings(longLine + settingsBytes.mid(settingsBytes.indexOf("\r\n")));
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    QCOMPARE(failures.count(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QVERIFY(openBookOf(*window).state().folder.isEmpty());

    QVERIFY(window->close());
    QVERIFY(!readSettings().contains(longLine));
}

void MainWindowSettingsTest::theListHoldsTheRestoredFolderSorted()
{
    QTemporaryDir shelf;
    for (const char* name : { "Book 10.txt", "book 2.txt", "Apple.txt", "notes.md" })
        writeFile(shelf.filePath(QLatin1String(name)), "A few words");
    writeSettings(shelf.path().toUtf8() + "\r\n" + shelf.filePath("book 2.txt").toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n0\r\n0\r\n");
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    QCOMPARE(failures.count(), 0);

    QListWidget& list = bookListOf(*window);
    QStringList listed;
    for (int row = 0; row < list.count(); ++row)
        listed << list.item(row)->text();
    // The order ignores case and compares numbers by value: "book 2" comes before "Book 10", where
    // plain character order would put "Book 10" first. notes.md is left out as it is not a .txt
    // file.
    QCOMPARE(listed, QStringList({ "Apple.txt", "book 2.txt", "Book 10.txt" }));
    QCOMPARE(list.currentItem()->text(), QStringLiteral("book 2.txt"));
    QVERIFY(!list.isVisible());
    actionOf(*window, "booksAction").trigger();
    QVERIFY(list.isVisible());
}

void MainWindowSettingsTest::aFolderThatIsGoneListsNothingSilently()
{
    writeSettings(books.filePath(QStringLiteral("Gone")).toUtf8() + "\r\n"
        + books.filePath(QStringLiteral("Book.txt")).toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n11\r\n9\r\n");
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    // The book opens by its own path, so a missing folder costs just the list and is not reported
    // as a failure.
    QCOMPARE(failures.count(), 0);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Book.txt"));
    QCOMPARE(bookListOf(*window).count(), 0);
    actionOf(*window, "booksAction").trigger();
    // The action that shows a filled list in theListHoldsTheRestoredFolderSorted() leaves an empty
    // one hidden.
    QVERIFY(!bookListOf(*window).isVisible());
}

// Closed maximized, the window keeps its normal frame in the settings file's nine lines, and
// comes back maximized over that frame, to which it is restored.
void MainWindowSettingsTest::aWindowClosedMaximizedComesBackMaximized()
{
    writeSettings(settingsBytes);
    showAndActivate();
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    // The maximized state can be reported before the new size has arrived, so the frame is awaited
    // as well. Closing earlier could pass without the window ever having had a different frame.
    QTRY_VERIFY(measure(*window) != QRect(200, 120, 500, 400));
    QVERIFY(window->close());
    // These bytes are the same as for a normal close, so the maximized state has to be kept
    // outside the nine lines.
    QCOMPARE(readSettings(), settingsBytes);

    // A second window within one test stands for the next start of the program. cleanup() has not
    // run in between, so it finds what the first one saved.
    window = std::make_unique<MainWindow>();
    showAndActivate();
    QVERIFY(window->isMaximized());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Book.txt"));
    window->showNormal();
    QTRY_COMPARE(measure(*window), QRect(200, 120, 500, 400));

    // Closed in its normal state, it comes back so.
    QVERIFY(window->close());
    QCOMPARE(readSettings(), settingsBytes);
    window = std::make_unique<MainWindow>();
    showAndActivate();
    QVERIFY(!window->isMaximized());
    QCOMPARE(measure(*window), QRect(200, 120, 500, 400));
}

QTEST_MAIN(MainWindowSettingsTest)
#include "mainwindowsettings_test.moc"
