// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookdecoding.h"
#include "book/bookfile.h"
#include "book/bookreading.h"
#include "book/fileerror.h"

#include <QTemporaryDir>
#include <QTest>

class BookReadingTest : public QObject {
    Q_OBJECT
private slots:
    void readingInPiecesDecodesAsTheWholeFile_data();
    void readingInPiecesDecodesAsTheWholeFile();
    void aMissingFileFails();
};

void BookReadingTest::readingInPiecesDecodesAsTheWholeFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray grin = "\xF0\x9F\x98\x80";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii, CR LF") << QByteArray("ab\r\ncd\rx\n");
    QTest::newRow("CR LF across pieces") << QByteArray("abcdef\r\nxyz");
    QTest::newRow("breaks of every kind, long")
        << QByteArray("one line that is long enough\r\n\r\rtwo\n\r\nthree lines\r").repeated(5);
    QTest::newRow("sequences across pieces") << QByteArray("ab" + grin + "\xC3\xA9" + grin + "z");
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF"
                                              "caf\xC3\xA9\r\n");
    QTest::newRow("mark twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                              "a");
    QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE"
                                             "a\0\r\0\n\0",
        8);
    QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF\0a\0\n", 6);
    QTest::newRow("windows-1252") << QByteArray("na\xEFve \x93quoted\x94");
    QTest::newRow("invalid in utf-8") << QByteArray("caf\xC3\xA9 \xFF ok");
    QTest::newRow("cut short at the end") << QByteArray("abc\xC3\xA9" + grin.left(3));
    QTest::newRow("cut short, alone") << QByteArray("abcde\xE2\x82");
}

void BookReadingTest::readingInPiecesDecodesAsTheWholeFile()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QString whole = book::decodeBook(book::readWholeFile(path));
    std::vector<qsizetype> starts { 0 };
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole[i] == QLatin1Char('\n'))
            starts.push_back(i + 1);
    }
    for (const qsizetype pieceSize : { 1, 2, 3, 5, 4096 }) {
        const book::BookText read = book::readBook(path, {}, pieceSize);
        QCOMPARE(read.text, whole);
        QCOMPARE(read.paragraphStarts, starts);
    }
}

void BookReadingTest::aMissingFileFails()
{
    QTemporaryDir folder;
    QVERIFY_THROWS_EXCEPTION(
        book::FileError, book::readBook(folder.filePath(QStringLiteral("none.txt"))));
}

QTEST_GUILESS_MAIN(BookReadingTest)
#include "bookreading_test.moc"
