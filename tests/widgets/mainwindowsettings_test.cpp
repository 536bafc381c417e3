#include "app/unit1.h"
#include "platform/beep.h"
#include "platform/memo.h"
#include "settingsfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace settingstest;

// The window's own handlers: restore at the first activation only, save on close, and the
// failure convention around both.
class TForm1SettingsTest : public QObject {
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
    std::unique_ptr<TForm1> window;
};

void TForm1SettingsTest::initTestCase()
{
    QVERIFY(books.isValid());
    const QString book = books.filePath(QStringLiteral("Book.txt"));
    writeBook(book, "Chapter 1\r\nIn the \xF0\x9F\x93\x96 beginning\nwas the word.");
    settingsBytes = books.path().toUtf8() + "\r\n" + book.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n11\r\n9\r\n";
}

void TForm1SettingsTest::init()
{
    CurrentFolder.clear();
    CurrentFile.clear();
    window = std::make_unique<TForm1>();
    Form1 = window.get();
}

void TForm1SettingsTest::cleanup()
{
    Form1 = nullptr;
    window.reset();
    QFile::remove(settingsPath());
    QDir(settingsPath()).removeRecursively();
}

void TForm1SettingsTest::showAndActivate()
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TForm1SettingsTest::restoresAtTheFirstActivationOnly()
{
    writeSettings(settingsBytes);
    showAndActivate();
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Book.txt"));
    QCOMPARE(CurrentFolder, books.path());
    QCOMPARE(window->Memo->fontSize(), 14);
    QCOMPARE(measure(*window), QRect(200, 120, 500, 400));
    QCOMPARE(window->Memo->textCursor().selectedText(), QStringLiteral("In the \U0001F4D6"));

    // Another window takes the focus and gives it back: nothing is restored again.
    CurrentFile = QStringLiteral("/elsewhere/Other.txt");
    window->Memo->replaceText(QStringLiteral("other"));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(CurrentFile, QStringLiteral("/elsewhere/Other.txt"));
    QCOMPARE(window->Memo->text(), QStringLiteral("other"));
}

void TForm1SettingsTest::aFirstRunNeitherBeepsNorChangesTheCaption()
{
    const int beeps = platform::beepCount();
    showAndActivate();
    QCOMPARE(platform::beepCount(), beeps);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QCOMPARE(measure(*window), QRect(500, 150, 774, 527));
}

void TForm1SettingsTest::aFailedRestoreBeepsOnceAndKeepsTheCaption()
{
    writeSettings(QByteArray(settingsBytes).replace("\r\n11\r\n", "\r\neleven\r\n"));
    const int beeps = platform::beepCount();
    showAndActivate();
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QVERIFY(window->Memo->text().startsWith(QStringLiteral("Chapter 1\n")));

    // The failed restore does not keep the close from saving.
    QVERIFY(window->close());
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(
        readSettings(), QByteArray(settingsBytes).replace("\r\n11\r\n9\r\n", "\r\n0\r\n0\r\n"));
}

void TForm1SettingsTest::closingWritesBackWhatWasRestored()
{
    writeSettings(settingsBytes);
    showAndActivate();
    const int beeps = platform::beepCount();
    QVERIFY(window->close());
    QCOMPARE(platform::beepCount(), beeps);
    QCOMPARE(readSettings(), settingsBytes);
}

void TForm1SettingsTest::aFailedSaveBeepsAndTheWindowStillCloses()
{
    showAndActivate();
    QVERIFY(QDir().mkpath(settingsPath()));
    const int beeps = platform::beepCount();
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QCOMPARE(platform::beepCount(), beeps + 1);
}

QTEST_MAIN(TForm1SettingsTest)
#include "mainwindowsettings_test.moc"
