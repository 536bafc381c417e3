// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "settings/settingslocation.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A close on a full disk. CTest runs this program only through confined.sh full-disk: its own
// folder read-only, so that the settings file goes to the configuration folder, and that folder
// a tiny file system of its own (TOMELARK_FULL_DISK), which this test fills up before the close.
class FullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aSaveOnAFullDiskBeepsAndKeepsTheOldFile();

private:
    QTemporaryDir books;
    QTemporaryDir data;
};

void FullDiskTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TOMELARK_FULL_DISK"))
        QSKIP("runs only in a confined full disk (confined.sh full-disk)");
    QVERIFY(books.isValid() && data.isValid());
    // The configuration folder must be the one the run was given, so no test mode here; the
    // reading history goes to a scratch folder instead of the user's own.
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QCoreApplication::setApplicationName(QStringLiteral("Tomelark"));
    QVERIFY2(settings::settingsFilePath().startsWith(qEnvironmentVariable("TOMELARK_FULL_DISK")),
        qPrintable(settings::settingsFilePath()));
}

void FullDiskTest::aSaveOnAFullDiskBeepsAndKeepsTheOldFile()
{
    const QString book = books.filePath(QStringLiteral("Book.txt"));
    writeFile(book, "Chapter 1\r\nIn the beginning\r\nwas the word.");
    const QByteArray old = books.path().toUtf8() + "\r\n" + book.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n11\r\n9\r\n";
    const QString path = settings::settingsFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, old);

    // Fills the file system to its last byte: a page at a time, then a byte at a time.
    QFile filler(qEnvironmentVariable("TOMELARK_FULL_DISK") + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) { }
    while (filler.write("x", 1) == 1) { }
    QFile probe(QFileInfo(path).path() + QStringLiteral("/probe"));
    QVERIFY(probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(probe.write("x", 1), -1);
    probe.remove();

    MainWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    waitUntilRead(window);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tomelark : Book.txt"));
    // The saved file would differ from the old one: the font size is new.
    bookViewOf(window).setFontSize(20);
    QSignalSpy failures(&window, &MainWindow::fileWorkFailed);

    QVERIFY(window.close());
    QCOMPARE(failures.count(), 1);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
}

QTEST_MAIN(FullDiskTest)
#include "fulldisk_test.moc"
