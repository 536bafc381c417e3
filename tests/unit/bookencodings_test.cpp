// SPDX-License-Identifier: GPL-3.0-or-later
// Books in the character sets older than Unicode: told apart by the detector, or chosen by the
// reader, and read a stretch at a time to the text Qt's decoder makes of the whole book.
#include "../support/bookdecoding.h"
#include "../support/realtexts.h"
#include "book/bookreading.h"
#include "book/encodings.h"
#include "book/utf8evidence.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString writeBook(const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("book.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the book");
    return path;
}

QByteArray encoded(QStringView text, const char* set)
{
    QStringEncoder encoder(set);
    if (!encoder.isValid())
        qFatal("Qt knows no %s", set);
    return encoder.encode(text);
}

// The rule for the text: Qt's decoder over the whole book at once, its line breaks normalised.
QString wholeDecoded(const QByteArray& bytes, const char* set)
{
    QString text = QStringDecoder(set, QStringDecoder::Flag::Stateless).decode(bytes);
    book::normaliseLineBreaks(text);
    return text;
}

// The same, for a book with bad bytes: Qt's decoder says U+001A for some sets' bad sequences,
// which the reader shows as U+FFFD.
QString wholeDecodedShowingBadBytes(const QByteArray& bytes, const char* set)
{
    QString text = book::decoding::LegacySet::named(set)->decode(
        reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    book::normaliseLineBreaks(text);
    return text;
}

book::ParagraphStarts paragraphStartsOf(const QString& text)
{
    book::ParagraphStarts starts { 0 };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            starts.push_back(qint32(i + 1));
    }
    return starts;
}

book::BookText readIn(const QString& path, const QByteArray& encoding, qsizetype pieceSize)
{
    book::ReadOptions options;
    options.encoding = encoding;
    options.pieceSize = pieceSize;
    return book::readBook(path, options);
}

// Whether the reader gives the text, its paragraphs, and each part of it asked for alone from
// the end backwards, as a screen asks for it.
bool readsAs(const book::BookText& read, const QString& text)
{
    if (read.paragraphStarts != paragraphStartsOf(text) || read.text->size() != text.size())
        return false;
    for (qsizetype end = text.size(); end > 0; end -= 97) {
        const qsizetype from = std::max<qsizetype>(0, end - 97);
        if (read.text->mid(from, end - from) != text.mid(from, end - from))
            return false;
    }
    return read.text->toString() == text;
}

// Sentences of books long out of copyright, two paragraphs each, their lines ended as Windows
// and as Unix end them.
const char16_t russian[] = u"Мороз и солнце; день чудесный! Ещё ты дремлешь, друг прелестный - "
                           u"пора, красавица, проснись.\r\nОткрой сомкнуты негой взоры "
                           u"навстречу северной Авроры, звездою севера явись!\n";
const char16_t greek[] = u"Άνδρα μοι έννεπε, Μούσα, πολύτροπον, ος μάλα πολλά πλάγχθη, επεί "
                         u"Τροίης ιερόν πτολίεθρον έπερσεν.\r\nΠολλών δ' ανθρώπων ίδεν άστεα "
                         u"και νόον έγνω, πολλά δ' ο γ' εν πόντω πάθεν άλγεα ον κατά θυμόν.\n";
const char16_t hebrew[] = u"בראשית ברא אלהים את השמים ואת הארץ. והארץ היתה תהו ובהו וחשך על פני "
                          u"תהום.\r\nורוח אלהים מרחפת על פני המים. ויאמר אלהים יהי אור ויהי "
                          u"אור.\n";
const char16_t arabic[] = u"الحمد لله رب العالمين، الرحمن الرحيم، مالك يوم الدين.\r\nإياك نعبد "
                          u"وإياك نستعين، اهدنا الصراط المستقيم، صراط الذين أنعمت عليهم.\n";
const char16_t turkish[] = u"Pijamalı hasta yağız şoföre çabucak güvendi. Türkiye'nin dağlarında "
                           u"çiçekler açıyor, ılık rüzgâr esiyor.\r\nGüzel İstanbul'un "
                           u"sokaklarında çocuklar şarkı söylüyor, ağaçların gölgesinde "
                           u"öğrenciler kitap okuyor.\n";
const char16_t simplified[] = u"话说天下大势，分久必合，合久必分。周末七国分争，并入于秦。\r\n"
                              u"及秦灭之后，楚、汉分争，又并入于汉。汉朝自高祖斩白蛇而起义，"
                              u"一统天下。\n";
const char16_t traditional[] = u"話說天下大勢，分久必合，合久必分。周末七國分爭，並入於秦。\r\n"
                               u"及秦滅之後，楚、漢分爭，又並入於漢。漢朝自高祖斬白蛇而起義，"
                               u"一統天下。\n";
const char16_t japanese[]
    = u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。\r\n"
      u"何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶"
      u"している。\n";
const char16_t korean[]
    = u"모든 인간은 태어날 때부터 자유로우며 그 존엄과 권리에 있어 동등하다.\r\n"
      u"인간은 천부적으로 이성과 양심을 부여받았으며 서로 형제애의 정신으로 "
      u"행동하여야 한다.\n";

// Random bytes, any of them, and, when `lines`, a line break of some kind every few.
QByteArray randomBytes(QRandomGenerator& random, qsizetype size, bool lines = false)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = lines && random.bounded(8) == 0 ? "\r\n"[random.bounded(2)]
                                               : char(random.bounded(256));
    return bytes;
}

// Random text of the characters of a sentence, with ASCII words and every kind of line break
// among them, and at times a character from beyond the sentence's own.
QString randomText(QRandomGenerator& random, QStringView sentence, QStringView rare, int length)
{
    static const QString ascii[] = { QStringLiteral(" "), QStringLiteral("word "),
        QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("@~") };
    QString text;
    while (text.size() < length) {
        const int pick = random.bounded(10);
        if (pick < 2)
            text += ascii[random.bounded(int(std::size(ascii)))];
        else if (pick == 2 && !rare.isEmpty())
            text += rare.mid(random.bounded(rare.size() / 2) * 2, 2).toString();
        else
            text += sentence[random.bounded(sentence.size())];
    }
    return text;
}

} // namespace

class BookEncodingsTest : public QObject {
    Q_OBJECT
private slots:
    void textsInOlderSetsAreDetected_data();
    void textsInOlderSetsAreDetected();
    void debianFortunesAreDetected_data();
    void debianFortunesAreDetected();
    void stretchesDecodeAsTheWholeBookDoes_data();
    void stretchesDecodeAsTheWholeBookDoes();
    void aChosenEncodingOverridesTheBooksOwn_data();
    void aChosenEncodingOverridesTheBooksOwn();
    void everyChoosableEncodingReadsABook();
    void typedNamesAreKnown_data();
    void typedNamesAreKnown();
    void utf16OrderIsTheBooksOwn_data();
    void utf16OrderIsTheBooksOwn();
    void aStrayByteLeavesUtf8Utf8_data();
    void aStrayByteLeavesUtf8Utf8();
    void badBytesAreReplacementCharactersInPlace_data();
    void badBytesAreReplacementCharactersInPlace();
    void binaryBooksOpenInEverySet();
    void aLargeBookIsReadInItsSet_data();
    void aLargeBookIsReadInItsSet();
    void utf8EvidenceCountsAsAByteAtATimeWalk();
};

void BookEncodingsTest::textsInOlderSetsAreDetected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<QByteArray>("detected");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, const char16_t* text, const char* set,
                         const char* detected, const char* shown) {
        QTest::newRow(name) << QString::fromUtf16(text) << QByteArray(set) << QByteArray(detected)
                            << QString::fromUtf8(shown);
    };
    row("Russian, Windows-1251", russian, "windows-1251", "windows-1251",
        "Cyrillic (Windows-1251)");
    row("Russian, KOI8-R", russian, "KOI8-R", "KOI8-R", "Cyrillic (KOI8-R)");
    row("Russian, DOS 866", russian, "IBM866", "IBM866", "Cyrillic (DOS 866)");
    row("Russian, ISO-8859-5", russian, "ISO-8859-5", "ISO-8859-5", "ISO-8859-5");
    row("Greek, Windows-1253", greek, "windows-1253", "windows-1253", "Greek (Windows-1253)");
    row("Hebrew, Windows-1255", hebrew, "windows-1255", "windows-1255", "Hebrew (Windows-1255)");
    row("Arabic, Windows-1256", arabic, "windows-1256", "windows-1256", "Arabic (Windows-1256)");
    // The detector names ISO-8859-9, of which Windows-1254 holds every character and more.
    row("Turkish, Windows-1254", turkish, "windows-1254", "windows-1254", "Turkish (Windows-1254)");
    row("Chinese, GB18030", simplified, "GB18030", "GB18030", "Chinese Simplified (GB18030)");
    row("Chinese, Big5", traditional, "Big5", "Big5", "Chinese Traditional (Big5)");
    row("Japanese, Shift_JIS", japanese, "Shift_JIS", "Shift_JIS", "Japanese (Shift_JIS)");
    row("Japanese, EUC-JP", japanese, "EUC-JP", "EUC-JP", "Japanese (EUC-JP)");
    // Named UHC by the detector: the Windows code page that holds EUC-KR and more.
    row("Korean, EUC-KR", korean, "EUC-KR", "windows-949", "Korean (Windows-949)");
}

void BookEncodingsTest::textsInOlderSetsAreDetected()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, set);
    QFETCH(QByteArray, detected);
    QFETCH(QString, shown);
    const QString book = text.repeated(3);
    const QByteArray bytes = encoded(book, set.constData());
    QCOMPARE(wholeDecoded(bytes, set.constData()), wholeDecoded(book.toUtf8(), "UTF-8"));
    QTemporaryDir folder;
    const QString path = writeBook(folder, bytes);
    for (const qsizetype pieceSize : { qsizetype(5), qsizetype(64), book::defaultPieceSize }) {
        const book::BookText read = readIn(path, {}, pieceSize);
        QCOMPARE(read.encoding.name, detected);
        QCOMPARE(read.encoding.displayName, shown);
        QVERIFY(!read.encoding.isUtf8);
        QVERIFY(readsAs(read, wholeDecoded(book.toUtf8(), "UTF-8")));
    }
}

// Real texts nobody here wrote, from Debian's packages, in the sets they were once written in.
void BookEncodingsTest::debianFortunesAreDetected_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("set");
    const QString russianFortunes = QStringLiteral("/usr/share/games/fortunes/ru/2001.03");
    const QString chineseFortunes = QStringLiteral("/usr/share/games/fortunes/chinese");
    QTest::newRow("fortunes-ru, Windows-1251") << russianFortunes << QByteArray("windows-1251");
    QTest::newRow("fortunes-ru, KOI8-R") << russianFortunes << QByteArray("KOI8-R");
    QTest::newRow("fortunes-zh, GB18030") << chineseFortunes << QByteArray("GB18030");
    QTest::newRow("fortunes-zh, Big5") << chineseFortunes << QByteArray("Big5");
    QTest::newRow("fortunes-zh Tang poems, GB18030")
        << QStringLiteral("/usr/share/games/fortunes/tang300") << QByteArray("GB18030");
}

void BookEncodingsTest::debianFortunesAreDetected()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, set);
    QFile fortunes(path);
    if (!fortunes.open(QIODevice::ReadOnly))
        MISSING_REAL_TEXT(
            qPrintable(path + QStringLiteral(" is not installed (fortunes-ru, fortunes-zh)")));
    // Big5 has no character for some of the simplified ones: they are "?" in the book.
    const QByteArray bytes = encoded(QString::fromUtf8(fortunes.readAll()), set.constData());
    QTemporaryDir folder;
    const QString book = writeBook(folder, bytes);
    const book::BookText read = readIn(book, {}, book::defaultPieceSize);
    QCOMPARE(read.encoding.name, set);
    QVERIFY(readsAs(read, wholeDecoded(bytes, set.constData())));
}

void BookEncodingsTest::stretchesDecodeAsTheWholeBookDoes_data()
{
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<QString>("sentence"); // empty: random bytes, with bad sequences among them
    QTest::addColumn<QString>("rare"); // pairs of units: characters of four bytes, and others
    QTest::newRow("GB18030") << QByteArray("GB18030") << QString::fromUtf16(simplified)
                             << QStringLiteral(
                                    "\u00A5\u00A5\u0100\u0100\u2022\u2022\U0001F600\U00020000");
    QTest::newRow("Big5") << QByteArray("Big5") << QString::fromUtf16(traditional)
                          << QStringLiteral("\u2027\u2027\u00A7\u00A7");
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << QString::fromUtf16(japanese)
                               << QStringLiteral("\uFF71\uFF71\u00A5\u00A5");
    QTest::newRow("EUC-JP") << QByteArray("EUC-JP") << QString::fromUtf16(japanese)
                            << QStringLiteral("\uFF71\uFF71\u4E02\u4E02");
    QTest::newRow("EUC-KR") << QByteArray("EUC-KR") << QString::fromUtf16(korean) << QString();
    QTest::newRow("Windows-1251") << QByteArray("windows-1251") << QString::fromUtf16(russian)
                                  << QString();
    QTest::newRow("DOS 866") << QByteArray("IBM866") << QString::fromUtf16(russian) << QString();
    for (const char* set : { "GB18030", "Big5", "Shift_JIS", "EUC-JP", "EUC-KR", "IBM866" })
        QTest::addRow("%s, random bytes", set) << QByteArray(set) << QString() << QString();
}

// Random texts, read in pieces of a few bytes, so that the pieces end inside characters, after
// CRs of CR LFs and between a lead and a trail byte that looks like ASCII, or of a few blocks
// that the scan counts at once; each stretch decoded
// alone, in whatever order, and given back and decoded again, must give the text Qt's decoder
// makes of the whole book at once.
void BookEncodingsTest::stretchesDecodeAsTheWholeBookDoes()
{
    QFETCH(QByteArray, set);
    QFETCH(QString, sentence);
    QFETCH(QString, rare);
    QRandomGenerator random(20261217);
    QTemporaryDir folder;
    for (int round = 0; round < 60; ++round) {
        const int length = random.bounded(1, 600);
        const QByteArray bytes = sentence.isEmpty()
            ? randomBytes(random, length, true)
            : encoded(randomText(random, sentence, rare, length), set.constData());
        const QString path = writeBook(folder, bytes);
        const QString whole = sentence.isEmpty()
            ? wholeDecodedShowingBadBytes(bytes, set.constData())
            : wholeDecoded(bytes, set.constData());
        // A few bytes, or a few blocks of sixty-four.
        const qsizetype pieceSize
            = round % 2 == 0 ? random.bounded(1, 18) : random.bounded(60, 300);
        const book::BookText read = readIn(path, set, pieceSize);
        if (!readsAs(read, whole))
            QFAIL(qPrintable(QStringLiteral("differs from the whole, pieces of %1: %2")
                                 .arg(pieceSize)
                                 .arg(QString::fromLatin1(bytes.toHex()))));
        const book::BookText inPart = readIn(path, set, pieceSize);
        inPart.text->holdAtMost(8);
        QVERIFY(readsAs(inPart, whole));
        const book::BookText aside = readIn(path, set, pieceSize);
        aside.text->decodeInBackground();
        QCOMPARE(aside.text->toString(), whole);
    }
}

void BookEncodingsTest::aChosenEncodingOverridesTheBooksOwn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QString>("text");
    const QString poem = QString::fromUtf16(russian);
    const QByteArray windows1251 = encoded(poem, "windows-1251");
    QTest::newRow("Windows-1251 read as KOI8-R")
        << windows1251 << QByteArray("KOI8-R") << wholeDecoded(windows1251, "KOI8-R");
    QTest::newRow("chosen by another of its names")
        << windows1251 << QByteArray("koi8r") << wholeDecoded(windows1251, "KOI8-R");
    QTest::newRow("Windows-1251 read as UTF-8")
        << windows1251 << QByteArray("UTF-8") << book::decodeBook("\xEF\xBB\xBF" + windows1251);
    QTest::newRow("Windows-1251 read as Windows-1252")
        << windows1251 << QByteArray("windows-1252")
        << book::decodingmodel::fromWindows1252(windows1251)
               .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray utf8 = poem.toUtf8();
    QTest::newRow("UTF-8 read as Windows-1251")
        << utf8 << QByteArray("windows-1251") << wholeDecoded(utf8, "windows-1251");
    QTest::newRow("its mark skipped when it is the chosen encoding's")
        << "\xEF\xBB\xBF" + utf8 << QByteArray("UTF-8") << wholeDecoded(utf8, "UTF-8");
    QTest::newRow("its mark read as text when it is another's")
        << "\xEF\xBB\xBF" + utf8 << QByteArray("windows-1251")
        << wholeDecoded("\xEF\xBB\xBF" + utf8, "windows-1251");
    const QByteArray utf16 = QByteArray("\xFF\xFE") + encoded(poem, "UTF-16LE");
    QTest::newRow("UTF-16 read as UTF-16 big-endian")
        << utf16 << QByteArray("UTF-16BE") << wholeDecoded(utf16, "UTF-16BE");
    QTest::newRow("UTF-16's mark skipped")
        << utf16 << QByteArray("UTF-16LE") << wholeDecoded(utf8, "UTF-8");
    // Characters of two bytes read in another set of two bytes: pairs and bad bytes mixed.
    const QByteArray chinese = encoded(QString::fromUtf16(simplified).repeated(4), "GB18030");
    QTest::newRow("GB18030 read as Big5")
        << chinese << QByteArray("Big5") << wholeDecodedShowingBadBytes(chinese, "Big5");
    QTest::newRow("GB18030 read as Shift_JIS")
        << chinese << QByteArray("Shift_JIS") << wholeDecodedShowingBadBytes(chinese, "Shift_JIS");
}

void BookEncodingsTest::aChosenEncodingOverridesTheBooksOwn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, chosen);
    QFETCH(QString, text);
    QTemporaryDir folder;
    const QString path = writeBook(folder, bytes);
    for (const qsizetype pieceSize : { qsizetype(7), book::defaultPieceSize }) {
        const book::BookText read = readIn(path, chosen, pieceSize);
        QCOMPARE(read.encoding.name, *book::encodingNamed(QString::fromLatin1(chosen)));
        QVERIFY(readsAs(read, text));
    }
}

// Each encoding a menu offers reads a book of the characters it has, from its table's name.
void BookEncodingsTest::everyChoosableEncodingReadsABook()
{
    const QString letters = QString::fromUtf16(russian) + QString::fromUtf16(greek)
        + QString::fromUtf16(hebrew) + QString::fromUtf16(arabic) + QString::fromUtf16(turkish)
        + QString::fromUtf16(simplified) + QString::fromUtf16(japanese) + QString::fromUtf16(korean)
        + QStringLiteral("Příliš žluťoučký kůň, Vệt, Ąžuolas\n");
    QTemporaryDir folder;
    for (const book::ChoosableEncoding& encoding : book::choosableEncodings()) {
        QCOMPARE(book::encodingNamed(QString::fromLatin1(encoding.displayName)),
            QByteArray(encoding.name));
        // The characters this set has, each once, as they come back from it.
        QString text;
        for (const QChar letter : letters) {
            if (letter == QLatin1Char('\r') || text.contains(letter))
                continue;
            if (wholeDecoded(encoded(QString(letter), encoding.name), encoding.name) == letter)
                text += letter;
        }
        text += QStringLiteral("\nthe end\n");
        const QString path = writeBook(folder, encoded(text, encoding.name));
        const book::BookText read = readIn(path, encoding.name, 3);
        QCOMPARE(read.encoding.name, QByteArray(encoding.name));
        QCOMPARE(read.encoding.displayName, QString::fromLatin1(encoding.displayName));
        QCOMPARE(read.text->toString(), text);
    }
}

void BookEncodingsTest::typedNamesAreKnown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("name"); // empty: none
    QTest::newRow("a display name, in other case")
        << QStringLiteral("cyrillic (koi8-r)") << QByteArray("KOI8-R");
    QTest::newRow("another name of a choosable set")
        << QStringLiteral("CP1251") << QByteArray("windows-1251");
    QTest::newRow("Japanese, by a short name") << QStringLiteral("sjis") << QByteArray("Shift_JIS");
    QTest::newRow("UTF-8, spaced") << QStringLiteral(" utf8 ") << QByteArray("UTF-8");
    QTest::newRow("a set not in the table")
        << QStringLiteral("iso8859-5") << QByteArray("ISO-8859-5");
    QTest::newRow("Latin-1, not Windows-1252")
        << QStringLiteral("latin1") << QByteArray("ISO-8859-1");
    QTest::newRow("unknown") << QStringLiteral("martian") << QByteArray();
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("a set with a state from line to line")
        << QStringLiteral("ISO-2022-JP") << QByteArray();
    QTest::newRow("UTF-32") << QStringLiteral("UTF-32") << QByteArray();
    QTest::newRow("UTF-16 without its order") << QStringLiteral("utf-16") << QByteArray("UTF-16");
    QTest::newRow("UTF-16 in an order") << QStringLiteral("UTF-16BE") << QByteArray("UTF-16BE");
}

void BookEncodingsTest::utf16OrderIsTheBooksOwn_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("name");
    QStringEncoder little("UTF-16LE");
    QStringEncoder big("UTF-16BE");
    const QString russian = QStringLiteral("Глава 1\nКнязь Андрей смотрел на небо.\n");
    const QString chinese = QStringLiteral("第一章 山门\n　　雨停之后，他走进了院子。\n");
    QTest::newRow("little-endian mark")
        << QByteArray("\xFF\xFE\x00\x41", 4) << QByteArray("UTF-16LE");
    QTest::newRow("big-endian mark") << QByteArray("\xFE\xFF\x41\x00", 4) << QByteArray("UTF-16BE");
    QTest::newRow("Russian, little-endian")
        << QByteArray(little.encode(russian)) << QByteArray("UTF-16LE");
    QTest::newRow("Russian, big-endian")
        << QByteArray(big.encode(russian)) << QByteArray("UTF-16BE");
    QTest::newRow("Chinese, big-endian")
        << QByteArray(big.encode(chinese)) << QByteArray("UTF-16BE");
    QTest::newRow("nothing to tell") << QByteArray() << QByteArray("UTF-16LE");
}

void BookEncodingsTest::utf16OrderIsTheBooksOwn()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, name);
    QCOMPARE(book::utf16NameFor(start), name);
}

void BookEncodingsTest::typedNamesAreKnown()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, name);
    QCOMPARE(book::encodingNamed(typed).value_or(QByteArray()), name);
}

void BookEncodingsTest::aStrayByteLeavesUtf8Utf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray poem = QString::fromUtf16(russian).toUtf8();
    QTest::newRow("before its first sequence") << "Lines:\xE9\n" + poem.repeated(3);
    QTest::newRow("before its first sequence, in a long book")
        << "\xE9" + QByteArray("plain words\n").repeated(4000) + poem.repeated(200);
    // As many as the sequences, all told: not more.
    QTest::newRow("as many stray bytes as sequences") << QByteArray("\xC0\xC1\xF8\xFF").repeated(20)
            + "\xD0\xBA\xD0\xBD" + QByteArray(78, ' ')
            + QByteArray("\xD0\xBA\xD0\xBD").repeated(39);
}

void BookEncodingsTest::aStrayByteLeavesUtf8Utf8()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = writeBook(folder, bytes);
    const book::BookText read = readIn(path, {}, 4096);
    QCOMPARE(read.encoding.name, QByteArray("UTF-8"));
    QVERIFY(read.encoding.isUtf8);
    QVERIFY(readsAs(read, book::decodeBook("\xEF\xBB\xBF" + bytes)));
}

void BookEncodingsTest::badBytesAreReplacementCharactersInPlace_data()
{
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("shown");
    const QString replaced(1, QChar(0xFFFD));
    QTest::newRow("GB18030, a byte of no character")
        << QByteArray("GB18030") << QByteArray("\xFF") << replaced;
    QTest::newRow("GB18030, a lead before a line break")
        << QByteArray("GB18030") << QByteArray("\x81\n") << replaced + QLatin1Char('\n');
    QTest::newRow("GB18030, half of four bytes")
        << QByteArray("GB18030") << QByteArray("\x81\x30") << replaced + QLatin1Char('0');
    QTest::newRow("Big5, a lead before a space")
        << QByteArray("Big5") << QByteArray("\xA4 ") << replaced + QLatin1Char(' ');
    // Qt's decoder says U+001A for these sets' bad bytes.
    QTest::newRow("Shift_JIS, a lead before a space")
        << QByteArray("Shift_JIS") << QByteArray("\x81 ") << replaced + QLatin1Char(' ');
    QTest::newRow("EUC-KR, two bad bytes")
        << QByteArray("EUC-KR") << QByteArray("\xFF\xFF") << replaced + replaced;
    QTest::newRow("Windows-1253, a byte of no letter")
        << QByteArray("windows-1253") << QByteArray("\xD2") << replaced;
}

// Bad bytes in the middle of a line, at a line's end and at the book's end: each bad sequence
// one U+FFFD, and the text after it where it would be without.
void BookEncodingsTest::badBytesAreReplacementCharactersInPlace()
{
    QFETCH(QByteArray, set);
    QFETCH(QByteArray, bad);
    QFETCH(QString, shown);
    const QString before = QStringLiteral("abc ");
    const QString after = QStringLiteral("xyz\n");
    const QByteArray line
        = encoded(before, set.constData()) + bad + encoded(after, set.constData());
    // The last bad byte cut short by the end of the book.
    const QByteArray bytes = line.repeated(50) + encoded(before, set.constData()) + bad.left(1);
    const QString text = (before + shown + after).repeated(50) + before + QChar(0xFFFD);
    QTemporaryDir folder;
    const QString path = writeBook(folder, bytes);
    for (const qsizetype pieceSize : { 1, 3, 4096 }) {
        const book::BookText read = readIn(path, set, pieceSize);
        QVERIFY(readsAs(read, text));
    }
}

// Bytes that are no text at all open in every set, to as many units whichever way they are
// read.
void BookEncodingsTest::binaryBooksOpenInEverySet()
{
    QRandomGenerator random(7);
    QTemporaryDir folder;
    const QByteArray bytes = randomBytes(random, 100000);
    const QString path = writeBook(folder, bytes);
    const book::BookText automatic = readIn(path, {}, 4096);
    QCOMPARE(automatic.text->toString().size(), automatic.text->size());
    for (const book::ChoosableEncoding& encoding : book::choosableEncodings()) {
        const book::BookText small = readIn(path, encoding.name, 5);
        const book::BookText large = readIn(path, encoding.name, book::defaultPieceSize);
        QCOMPARE(small.paragraphStarts, large.paragraphStarts);
        QCOMPARE(small.text->toString(), large.text->toString());
        QCOMPARE(large.text->toString().size(), large.text->size());
    }
}

void BookEncodingsTest::aLargeBookIsReadInItsSet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("set");
    const QByteArray chinese = encoded(QString::fromUtf16(simplified), "GB18030");
    const QByteArray russianUtf8 = QString::fromUtf16(russian).toUtf8();
    const QByteArray russian1251 = encoded(QString::fromUtf16(russian), "windows-1251");
    // Large enough to be counted in two halves at once.
    QTest::newRow("GB18030, 5 MB")
        << chinese.repeated(5'000'000 / chinese.size()) << QByteArray("GB18030");
    QTest::newRow("Windows-1251, 5 MB")
        << russian1251.repeated(5'000'000 / russian1251.size()) << QByteArray("windows-1251");
    // Its start, middle and end in Windows-1251, the rest of it UTF-8: the sample says one
    // thing, the whole book the other, and the whole book wins.
    const QByteArray ends = russian1251.repeated(20'000 / russian1251.size());
    const QByteArray between = russianUtf8.repeated(200'000 / russianUtf8.size());
    QTest::newRow("the sample's set, not the book's")
        << ends + between + ends + between + ends << QByteArray("UTF-8");
}

void BookEncodingsTest::aLargeBookIsReadInItsSet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, set);
    QTemporaryDir folder;
    const QString path = writeBook(folder, bytes);
    const book::BookText read = readIn(path, {}, book::defaultPieceSize);
    QCOMPARE(read.encoding.name, set);
    const QString whole = book::decodeBook(bytes);
    QCOMPARE(read.paragraphStarts, paragraphStartsOf(whole));
    QVERIFY(read.text->toString() == whole);
}

// The evidence counted sixteen bytes at a time, over bytes fed in runs of any size, is the
// evidence of a walk a byte at a time: random runs of leads, continuation bytes and ASCII, so
// that sequences, valid or cut short, cross the ends of runs and of blocks.
void BookEncodingsTest::utf8EvidenceCountsAsAByteAtATimeWalk()
{
    static const unsigned char kinds[] = { 'a', '\n', 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
        0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF };
    QRandomGenerator random(1234);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes(random.bounded(0, 300), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(kinds[random.bounded(int(std::size(kinds)))]);
        const book::decoding::Utf8Evidence expected = book::decodingmodel::evidenceOf(bytes);
        book::decoding::Utf8EvidenceCounter counter;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        for (qsizetype fed = 0; fed < bytes.size();) {
            const qsizetype run = std::min<qsizetype>(random.bounded(1, 70), bytes.size() - fed);
            counter.feed(data + fed, run);
            fed += run;
        }
        const book::decoding::Utf8Evidence counted = counter.finish();
        if (counted.invalidBytes != expected.invalidBytes
            || counted.multiByteSequences != expected.multiByteSequences)
            QFAIL(qPrintable(QString::fromLatin1(bytes.toHex())));
    }
}

QTEST_GUILESS_MAIN(BookEncodingsTest)
#include "bookencodings_test.moc"
