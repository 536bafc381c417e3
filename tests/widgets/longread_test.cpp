// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "platform/beep.h"
#include "settingsfixture.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <limits>

using namespace settingstest;

// A large book takes a while to read: the window keeps painting and says how far it is, and a
// close meanwhile waits for the book, then saves it as the book being read.
class LongReadTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void theWindowSaysHowFarItIsAndACloseWaitsForTheBook();
    void aBookTooLargeSaysSoAndChangesNothing();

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

void LongReadTest::theWindowSaysHowFarItIsAndACloseWaitsForTheBook()
{
    QFile::remove(settingsPath());
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* status = window.findChild<QLabel*>(QStringLiteral("StatusLine"));
    QVERIFY(status);

    // Timers run only while the window keeps painting in the middle of the read.
    QString shownWhileReading;
    bool closedWhileReading = false;
    QTimer::singleShot(0, &window, [&] {
        shownWhileReading = status->text();
        closedWhileReading = !window.close();
    });
    window.openBook(bookPath);

    QVERIFY2(shownWhileReading.startsWith(QStringLiteral("Reading the book")),
        qPrintable(shownWhileReading));
    QVERIFY(closedWhileReading);
    QVERIFY(!window.isVisible());
    const QList<QByteArray> lines = readSettings().split('\n');
    QCOMPARE(lines.value(1), bookPath.toUtf8() + '\r');
    QCOMPARE(bookViewOf(window).textBuffer().size(), bookSize);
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
    const int beeps = platform::beepCount();
    window.openBook(huge);
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tomelark"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StatusLine"))->text(),
        QStringLiteral("Cannot open Huge.txt: too large, Tomelark reads books of up to 2 GB"));
    QFile::remove(huge);
}

QTEST_MAIN(LongReadTest)
#include "longread_test.moc"
