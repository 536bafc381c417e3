// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settingsfixture.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace settingstest;

// A large book takes a while to read: the window keeps painting and says how far it is, and a
// close meanwhile waits for the book, then saves it as the book being read.
class LongReadTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void theWindowSaysHowFarItIsAndACloseWaitsForTheBook();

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

QTEST_MAIN(LongReadTest)
#include "longread_test.moc"
