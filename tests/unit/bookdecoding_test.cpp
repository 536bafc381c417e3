// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/bookdecoding.h"

#include <QTest>

// Holds book::decodeBook, the whole-at-once model of book decoding, to a table of small byte
// strings and the text each must give. The rows cover the byte-order marks, invalid UTF-8, the
// fallback to Windows-1252 and line ends, and one test function decodes them all.
class BookDecodingTest : public QObject {
    Q_OBJECT
private slots:
    void decodesLikeAReaderExpects_data();
    void decodesLikeAReaderExpects();
};

void BookDecodingTest::decodesLikeAReaderExpects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString book = QStringLiteral("Ab\u00e9");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("plain UTF-8") << QByteArray("Ab\xC3\xA9") << book;
    // The literal is split because a hex escape takes every hex digit after it, and "Ab" would be
    // read as part of \xBF.
    QTest::newRow("UTF-8 mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                      "Ab\xC3\xA9")
                                        << book;
    // The size is given because the text holds zero bytes, where a plain C string would end: 2 for
    // the mark and 6 for three units.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "A\0b\0\xE9\0",
        8) << book;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF"
                                             "\0A\0b\0\xE9",
        8) << book;
    QTest::newRow("UTF-16 LE final odd byte ignored") << QByteArray("\xFF\xFE"
                                                                    "A\0b\0\xE9\0Z",
        9) << book;
    QTest::newRow("UTF-16 BE final odd byte ignored") << QByteArray("\xFE\xFF"
                                                                    "\0A\0b\0\xE9Z",
        9) << book;
    // After FF FE, six bytes are left, read as the three units 0, A and 0.
    QTest::newRow("UTF-32 LE mark read as UTF-16 LE") << QByteArray(
        "\xFF\xFE\0\0A\0\0\0", 8) << QString(QChar(0)) + QStringLiteral("A") + QChar(0);
    QTest::newRow("mark only") << QByteArray("\xFF\xFE") << QString();
    QTest::newRow("shorter than a mark")
        << QByteArray("\xEF\xBB") << QStringLiteral("\u00ef\u00bb");
    QTest::newRow("outside the BMP")
        << QByteArray("a\xF0\x9F\x93\x96z") << QStringLiteral("a\U0001F4D6z");
    QTest::newRow("invalid bytes beside valid UTF-8")
        << QByteArray("\xC3\xA9\xFF\xC0\xAF!") << QStringLiteral("\u00e9??") + QStringLiteral("?!");
    QTest::newRow("encoded surrogate is invalid")
        << QByteArray("\xC3\xA9\xED\xA0\x80") << QStringLiteral("\u00e9???");
    QTest::newRow("truncated sequence at the end")
        << QByteArray("\xC3\xA9 \xE2\x82") << QStringLiteral("\u00e9 ??");
    QTest::newRow("8-bit book read as Windows-1252") << QByteArray(
        "caf\xE9 \x93quoted\x94 \x80") << QStringLiteral("caf\u00e9 \u201cquoted\u201d \u20ac");
    // The same E9 is an e with an acute accent in the row above; the mark settles the encoding, so
    // here it is an invalid byte.
    QTest::newRow("8-bit fallback not taken after a UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                                                               "caf\xE9")
                                                                 << QStringLiteral("caf?");
    // Only CR LF is a pair: the LF CR between e and f counts as two breaks.
    QTest::newRow("every line end becomes one break")
        << QByteArray("a\r\nb\nc\rd\r\n\r\ne\n\rf\r") << QStringLiteral("a\nb\nc\nd\n\ne\n\nf\n");
    QTest::newRow("UTF-16 line ends normalised") << QByteArray("\xFF\xFE"
                                                               "a\0\r\0\n\0b\0\r\0",
        12) << QStringLiteral("a\nb\n");
}

void BookDecodingTest::decodesLikeAReaderExpects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(book::decodeBook(bytes), text);
}

QTEST_GUILESS_MAIN(BookDecodingTest)
#include "bookdecoding_test.moc"
