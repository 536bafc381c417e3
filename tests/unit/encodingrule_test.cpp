// SPDX-License-Identifier: GPL-3.0-or-later
// The reader decides a book's encoding and counts its text sixty-four bytes at a time; these
// tests hold it to the rule read one byte at a time, over random books whose high bytes sit on
// purpose at every offset of a block and at the ends of stretches.
#include "../support/realtexts.h"
#include "book/bookreading.h"
#include "book/utf8sequence.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Modelled {
    QString text;
    book::ParagraphStarts starts { 0 };
};

void appendNormalised(Modelled& model, char16_t unit, bool& pendingCr)
{
    if (unit == u'\n' && pendingCr) {
        pendingCr = false;
        return;
    }
    pendingCr = unit == u'\r';
    model.text.append(QChar(pendingCr ? u'\n' : unit));
    if (model.text.back() == QLatin1Char('\n'))
        model.starts.push_back(qint32(model.text.size()));
}

// The rule, a byte at a time: without a mark, a book that is not valid UTF-8 and holds not one
// valid multi-byte sequence is Windows-1252; any other is UTF-8 with "?" for each invalid byte.
Modelled modelOf(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    bool invalid = false;
    bool multiByte = false;
    for (qsizetype i = 0; i < size; ++i) {
        const int length = book::validSequenceLength(data + i, size - i);
        invalid = invalid || length == 0;
        multiByte = multiByte || length > 1;
    }
    const bool eightBit = invalid && !multiByte;
    Modelled model;
    bool pendingCr = false;
    for (qsizetype i = 0; i < size;) {
        if (eightBit) {
            appendNormalised(model, book::windows1252(data[i++]), pendingCr);
            continue;
        }
        const int length = book::validSequenceLength(data + i, size - i);
        if (length == 0) {
            pendingCr = false;
            appendNormalised(model, u'?', pendingCr);
            ++i;
            continue;
        }
        const char32_t value = book::sequenceValue(data + i, length);
        if (value > 0xFFFF) {
            pendingCr = false;
            model.text.append(QChar::fromUcs4(value));
        } else {
            appendNormalised(model, char16_t(value), pendingCr);
        }
        i += length;
    }
    return model;
}

QString writeBook(const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("book.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the book");
    return path;
}

// Leads of every length, continuation bytes and bytes that are never UTF-8.
const unsigned char highBytes[]
    = { 0x80, 0xA9, 0xBF, 0xC0, 0xC2, 0xC3, 0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF8, 0xFF };

QByteArray plainBytes(QRandomGenerator& random, qsizetype size)
{
    static const char alphabet[] = "abcdefghij klmnop,.\r\n";
    QByteArray bytes(size, ' ');
    for (char& byte : bytes)
        byte = alphabet[random.bounded(int(sizeof alphabet - 1))];
    return bytes;
}

// A few high bytes, each alone or followed by what would make it a valid sequence.
QByteArray randomBook(QRandomGenerator& random)
{
    QByteArray bytes = plainBytes(random, random.bounded(1, 700));
    const int highCount = random.bounded(1, 4);
    for (int n = 0; n < highCount; ++n) {
        const qsizetype at = random.bounded(bytes.size());
        bytes[at] = char(highBytes[random.bounded(int(sizeof highBytes))]);
        if (random.bounded(3) == 0 && at + 1 < bytes.size())
            bytes[at + 1] = char(0x80 + random.bounded(0x40));
    }
    return bytes;
}

} // namespace

class EncodingRuleTest : public QObject {
    Q_OBJECT
private slots:
    void readingFollowsTheRuleByteByByte_data();
    void readingFollowsTheRuleByteByByte();
    void randomBooksFollowTheRule();
    void realBooksFollowTheRule_data();
    void realBooksFollowTheRule();
    void frenchWordListInWindows1252ReadsWhole();
};

void EncodingRuleTest::readingFollowsTheRuleByteByByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // One high byte alone (an 8-bit book) or in a valid pair (UTF-8), at every offset of the
    // second block and just before and after the ends of 256-byte stretches.
    const QByteArray text
        = QByteArray("Plain words of an old book,\r\nread by blocks.\n").repeated(8);
    QList<qsizetype> offsets;
    for (qsizetype at = 64; at < 128; ++at)
        offsets.append(at);
    offsets.append({ 253, 254, 255, 256, 257 });
    for (const qsizetype at : offsets) {
        for (const unsigned char high : { 0xC3, 0xE2, 0xE9, 0xEE, 0xF0 }) {
            QByteArray alone = text;
            alone[at] = char(high);
            QTest::addRow("%02X alone at %lld", high, qlonglong(at)) << alone;
        }
        QByteArray pair = text;
        pair[at] = '\xC3';
        pair[at + 1] = '\xA9';
        QTest::addRow("valid pair at %lld", qlonglong(at)) << pair;
    }
}

void EncodingRuleTest::readingFollowsTheRuleByteByByte()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = writeBook(folder, bytes);
    const Modelled model = modelOf(bytes);
    for (const qsizetype pieceSize : { qsizetype(256), book::defaultPieceSize }) {
        const book::BookText read = book::readBook(path, {}, pieceSize);
        QCOMPARE(read.text->toString(), model.text);
        QCOMPARE(read.paragraphStarts, model.starts);
    }
}

void EncodingRuleTest::randomBooksFollowTheRule()
{
    QRandomGenerator random(20261216);
    QTemporaryDir folder;
    for (int round = 0; round < 3000; ++round) {
        const QByteArray bytes = randomBook(random);
        const QString path = writeBook(folder, bytes);
        const Modelled model = modelOf(bytes);
        const qsizetype pieceSize = random.bounded(1, 300);
        const book::BookText read = book::readBook(path, {}, pieceSize);
        if (read.text->toString() != model.text || read.paragraphStarts != model.starts)
            QFAIL(qPrintable(QStringLiteral("differs from the rule, pieces of %1: %2")
                                 .arg(pieceSize)
                                 .arg(QString::fromLatin1(bytes.toHex()))));
    }
}

// Real texts nobody here wrote, from Debian's packages: English prose, Russian and Chinese.
void EncodingRuleTest::realBooksFollowTheRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("GPL, English") << QStringLiteral("/usr/share/common-licenses/GPL-3");
    QTest::newRow("fortunes-ru") << QStringLiteral("/usr/share/games/fortunes/ru/2001.03");
    QTest::newRow("fortunes-zh, prose") << QStringLiteral("/usr/share/games/fortunes/chinese");
    QTest::newRow("fortunes-zh, Tang poems") << QStringLiteral("/usr/share/games/fortunes/tang300");
}

void EncodingRuleTest::realBooksFollowTheRule()
{
    QFETCH(QString, path);
    QFile book(path);
    if (!book.open(QIODevice::ReadOnly))
        MISSING_REAL_TEXT(
            qPrintable(path + QStringLiteral(" is not installed (fortunes-ru, fortunes-zh)")));
    const QByteArray bytes = book.readAll();
    const Modelled model = modelOf(bytes);
    QCOMPARE(model.text.size(), QString::fromUtf8(bytes).remove(u'\r').size());
    for (const qsizetype pieceSize : { qsizetype(4093), book::defaultPieceSize }) {
        const book::BookText read = book::readBook(path, {}, pieceSize);
        QVERIFY(read.text->toString() == model.text);
        QCOMPARE(read.paragraphStarts, model.starts);
    }
}

// A real book nobody here wrote: Debian's French word list, turned into the code page such
// books were written in, holds no multi-byte sequence at all.
void EncodingRuleTest::frenchWordListInWindows1252ReadsWhole()
{
    QFile wordList(QStringLiteral("/usr/share/dict/french"));
    if (!wordList.open(QIODevice::ReadOnly))
        MISSING_REAL_TEXT("The French word list (Debian package wfrench) is not installed");
    const QString words = QString::fromUtf8(wordList.readAll());
    QHash<char16_t, char> byteOf;
    for (int byte = 0; byte < 256; ++byte)
        byteOf.insert(book::windows1252(uchar(byte)), char(byte));
    QByteArray windows1252;
    windows1252.reserve(words.size());
    for (const QChar letter : words) {
        QVERIFY2(byteOf.contains(letter.unicode()), "a letter Windows-1252 cannot hold");
        windows1252.append(byteOf.value(letter.unicode()));
    }
    QTemporaryDir folder;
    const book::BookText read = book::readBook(writeBook(folder, windows1252));
    QCOMPARE(read.text->size(), words.size());
    QVERIFY(read.text->toString() == words);
    QVERIFY(read.text->indexOf(u"abaissée", 0) >= 0);
}

QTEST_GUILESS_MAIN(EncodingRuleTest)
#include "encodingrule_test.moc"
