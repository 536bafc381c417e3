// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookfile.h"
#include "book/bookreading.h"
#include "book/fileerror.h"
#include "platform/folderlisting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <sys/stat.h>

// Files that are no books, or books no position can address: each must fail at once instead of
// blocking the reader or reading without end. A fault here shows as a test that hangs or runs
// out of memory.
class StrangeFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void onlyRegularFilesOpen_data();
    void onlyRegularFilesOpen();
    void aBookTooLongForPositionsIsRefusedBeforeItIsRead_data();
    void aBookTooLongForPositionsIsRefusedBeforeItIsRead();
    void theListHoldsOnlyBooksInTheOrderOfAFileManager();

private:
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    void write(const char* name, const QByteArray& bytes);

    QTemporaryDir folder;
};

void StrangeFilesTest::write(const char* name, const QByteArray& bytes)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void StrangeFilesTest::initTestCase()
{
    QVERIFY(folder.isValid());
    write("Book 10.txt", "ten");
    write("Book 2.txt", "two");
    write("book 1.txt", "one");
    write("notes.md", "no book");
    QVERIFY(QFile::link(path("Book 2.txt"), path("link.txt")));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("zero.txt")));
    QVERIFY(QFile::link(path("nowhere"), path("broken.txt")));
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.txt")));
}

void StrangeFilesTest::onlyRegularFilesOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("a book") << "Book 2.txt"
                            << "two";
    QTest::newRow("a link to a book") << "link.txt"
                                      << "two";
    QTest::newRow("a FIFO with no writer") << "pipe.txt" << QString();
    QTest::newRow("a link to /dev/zero") << "zero.txt" << QString();
    QTest::newRow("a broken link") << "broken.txt" << QString();
    QTest::newRow("a folder") << "folder.txt" << QString();
    QTest::newRow("nothing") << "missing.txt" << QString();
}

void StrangeFilesTest::onlyRegularFilesOpen()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    const QString book = folder.filePath(name);
    if (text.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(book::FileError, book::readBook(book));
        QVERIFY_THROWS_EXCEPTION(book::FileError, book::readWholeFile(book));
    } else {
        QCOMPARE(book::readBook(book).text->toString(), text);
    }
}

void StrangeFilesTest::aBookTooLongForPositionsIsRefusedBeforeItIsRead_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<qint64>("size");
    const qint64 longest = std::numeric_limits<qint32>::max();
    QTest::newRow("8-bit text") << QByteArray("text") << longest + 1;
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF") << longest + 1;
    QTest::newRow("utf-16") << QByteArray("\xFF\xFE") << 2 * longest + 4;
}

void StrangeFilesTest::aBookTooLongForPositionsIsRefusedBeforeItIsRead()
{
    QFETCH(QByteArray, start);
    QFETCH(qint64, size);
    // A sparse file: as long as a large book, with no room taken on the disk.
    QFile file(path("huge.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(start);
    QVERIFY(file.resize(size));
    file.close();
    QVERIFY_THROWS_EXCEPTION(book::BookTooLarge, book::readBook(path("huge.txt")));
    QFile::remove(path("huge.txt"));
}

void StrangeFilesTest::theListHoldsOnlyBooksInTheOrderOfAFileManager()
{
    QCOMPARE(platform::listTextFiles(folder.path()),
        QStringList({ "book 1.txt", "Book 2.txt", "Book 10.txt", "link.txt" }));
}

QTEST_GUILESS_MAIN(StrangeFilesTest)
#include "strangefiles_test.moc"
