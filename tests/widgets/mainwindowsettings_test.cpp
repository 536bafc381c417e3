#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "platform/beep.h"
#include "settings/storedpositions.h"
#include "settingsfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace settingstest;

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

private:
    void showAndActivate();

    QTemporaryDir books;
    QByteArray settingsBytes;
    std::unique_ptr<MainWindow> window;
};

void MainWindowSettingsTest::initTestCase()
{
    QVERIFY(books.isValid());
    const QString book = books.filePath(QStringLiteral("Book.txt"));
    writeFile(book, "Chapter 1\r\nIn the \xF0\x9F\x93\x96 beginning\nwas the word.");
    settingsBytes = books.path().toUtf8() + "\r\n" + book.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n11\r\n9\r\n";
}

void MainWindowSettingsTest::init() { window = std::make_unique<MainWindow>(); }

void MainWindowSettingsTest::cleanup()
{
    window.reset();
    QFile::remove(settingsPath());
    QDir(settingsPath()).removeRecursively();
}

void MainWindowSettingsTest::showAndActivate()
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void MainWindowSettingsTest::restoresAtTheFirstActivationOnly()
{
    writeSettings(settingsBytes);
    showAndActivate();
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Book.txt"));
    QCOMPARE(window->readingState().folder, books.path());
    QCOMPARE(bookViewOf(*window).fontSize(), 14);
    QCOMPARE(measure(*window), QRect(200, 120, 500, 400));
    QCOMPARE(bookViewOf(*window).textCursor().selectedText(), QStringLiteral("In the \U0001F4D6"));

    // Another window takes the focus and gives it back: nothing is restored again.
    const QString otherBook = books.filePath(QStringLiteral("Other.txt"));
    writeFile(otherBook, "other");
    window->openBook(otherBook);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(window->readingState().book, otherBook);
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("other"));
}

void MainWindowSettingsTest::aFirstRunNeitherBeepsNorChangesTheCaption()
{
    const int beeps = platform::beepCount();
    showAndActivate();
    QCOMPARE(platform::beepCount(), beeps);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QCOMPARE(measure(*window), QRect(500, 150, 774, 527));
}

void MainWindowSettingsTest::aFailedRestoreBeepsOnceAndKeepsTheCaption()
{
    writeSettings(QByteArray(settingsBytes).replace("\r\n11\r\n", "\r\neleven\r\n"));
    const int beeps = platform::beepCount();
    showAndActivate();
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QVERIFY(bookViewOf(*window).text().startsWith(QStringLiteral("Chapter 1\n")));

    // The failed restore does not keep the close from saving.
    QVERIFY(window->close());
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(
        readSettings(), QByteArray(settingsBytes).replace("\r\n11\r\n9\r\n", "\r\n0\r\n0\r\n"));
}

void MainWindowSettingsTest::closingWritesBackWhatWasRestored()
{
    writeSettings(settingsBytes);
    showAndActivate();
    const int beeps = platform::beepCount();
    QVERIFY(window->close());
    QCOMPARE(platform::beepCount(), beeps);
    QCOMPARE(readSettings(), settingsBytes);
}

void MainWindowSettingsTest::aFailedSaveBeepsAndTheWindowStillCloses()
{
    showAndActivate();
    QVERIFY(QDir().mkpath(settingsPath()));
    const int beeps = platform::beepCount();
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QCOMPARE(platform::beepCount(), beeps + 1);
}

QTEST_MAIN(MainWindowSettingsTest)
#include "mainwindowsettings_test.moc"
