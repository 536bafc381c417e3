// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/settingsreader.h"

#include <QBuffer>
#include <QTest>

namespace {

// The values of the lines that readSettings could read, in the file's order, and the line of
// the first invalid number (0 when every line was read).
struct ReadFile {
    QString folder;
    QString book;
    // One number for each line from 3 on, seven at most; the list is shorter when an invalid
    // number stopped the reading.
    QList<int> numbers;
    int invalidLine = 0;
};

ReadFile readInRestoreOrder(const QByteArray& bytes)
{
    const settingsfile::ParsedSettings parsed = settingsfile::readSettings(bytes);
    const settingsfile::StoredSettings& values = parsed.values;
    const QList<int> numbers { values.fontSize, values.top, values.left, values.height,
        values.width, values.selStart, values.selLength };
    return ReadFile { values.folder, values.book, numbers.first(parsed.linesRead - 2),
        parsed.linesRead < 9 ? parsed.linesRead + 1 : 0 };
}

// Runs the reader's first integer over the bytes; invalid numbers give nothing.
std::optional<int> firstInteger(const QByteArray& bytes)
{
    // Turning the exception into an empty value lets a row expect a refusal like any other result,
    // and keeps it apart from a number that reads as 0.
    try {
        return settingsfile::SettingsReader(bytes).readInteger();
    } catch (const settingsfile::InvalidNumber&) {
        return std::nullopt;
    }
}

} // namespace

// Makes the optional known to Qt's meta-type system, through which the columns of the test table
// are stored and fetched.
Q_DECLARE_METATYPE(std::optional<int>)

class SettingsReaderTest : public QObject {
    Q_OBJECT
private slots:
    void readsAnInteger_data();
    void readsAnInteger();
    void readsAWholeFile_data();
    void readsAWholeFile();
    void aLongRunIsCutAndItsRestSkipped();
    void textLinesAreTakenWhole();
    void readsOnlyTheStartOfTheFile_data();
    void readsOnlyTheStartOfTheFile();
    void theSelectionLinesAreReadOnPastAnInvalidNumber_data();
    void theSelectionLinesAreReadOnPastAnInvalidNumber();
};

void SettingsReaderTest::readsAnInteger_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<int>>("expected");
    // Left empty on purpose: it is the expected result of the rows whose number must be refused.
    const std::optional<int> invalid;

    QTest::newRow("decimal") << QByteArray("18") << std::optional(18);
    QTest::newRow("plus sign") << QByteArray("+18") << std::optional(18);
    QTest::newRow("negative") << QByteArray("-18") << std::optional(-18);
    QTest::newRow("leading zeros") << QByteArray("-0007") << std::optional(-7);
    // The rows with 500 write one value in each notation: $1F4 is 256 + 240 + 4, %111110100 is 256
    // + 128 + 64 + 32 + 16 + 4, and &764 is 448 + 48 + 4.
    QTest::newRow("hex with dollar") << QByteArray("$1F4") << std::optional(500);
    QTest::newRow("hex with x") << QByteArray("x1f4") << std::optional(500);
    QTest::newRow("hex with X") << QByteArray("X1F4") << std::optional(500);
    QTest::newRow("hex with 0x") << QByteArray("0x1F4") << std::optional(500);
    QTest::newRow("hex with 0X") << QByteArray("0X1f4") << std::optional(500);
    QTest::newRow("negative hex") << QByteArray("-$10") << std::optional(-16);
    QTest::newRow("binary") << QByteArray("%111110100") << std::optional(500);
    QTest::newRow("octal") << QByteArray("&764") << std::optional(500);
    // Line ends are skipped along with blanks and control bytes, so a number may be found several
    // lines further down.
    QTest::newRow("blanks and controls first")
        << QByteArray(" \t\x01\r\n\r\n 42") << std::optional(42);
    QTest::newRow("words after the number") << QByteArray("18 words") << std::optional(18);
    QTest::newRow("tab after the number") << QByteArray("18\tpt") << std::optional(18);
    // Finding no number before the end is no error but 0, whereas a sign or a prefix without
    // digits is refused below.
    QTest::newRow("nothing at all") << QByteArray() << std::optional(0);
    QTest::newRow("only blank lines") << QByteArray("  \r\n\n\r") << std::optional(0);
    // Byte 26 ends the input, so the 5 is not seen. The literal is in two pieces because the 5
    // would otherwise be read as part of the hex escape.
    QTest::newRow("byte 26 before the number") << QByteArray("\x1A"
                                                             "5")
                                               << std::optional(0);
    QTest::newRow("byte 26 inside the number") << QByteArray("12\x1A"
                                                             "34")
                                               << std::optional(12);
    // A number is read in 64 bits and then cut to its low 32: 4294967298 is 2^32 + 2 and leaves 2.
    // In the same way 2^63 - 1 leaves all bits set, which is -1, and -2^63 leaves 0.
    QTest::newRow("2^32 + 2 keeps the low bits") << QByteArray("4294967298") << std::optional(2);
    QTest::newRow("2^31 wraps") << QByteArray("2147483648") << std::optional(INT_MIN);
    QTest::newRow("largest 64-bit") << QByteArray("9223372036854775807") << std::optional(-1);
    QTest::newRow("smallest 64-bit") << QByteArray("-9223372036854775808") << std::optional(0);
    // The prefixed notations may fill all 64 bits, up to 2^64 - 1, while a decimal number must
    // stay within the signed range and is refused from 2^63 on.
    QTest::newRow("hex of 2^64 - 1") << QByteArray("$FFFFFFFFFFFFFFFF") << std::optional(-1);
    QTest::newRow("binary of 2^64 - 1")
        << QByteArray('%' + QByteArray(64, '1')) << std::optional(-1);
    QTest::newRow("octal of 2^64 - 1")
        << QByteArray("&1777777777777777777777") << std::optional(-1);

    // A number has to end at a blank, a control byte or the end of the input. Letters right behind
    // the digits make it invalid, unlike the words after a space above.
    QTest::newRow("18pt") << QByteArray("18pt") << invalid;
    QTest::newRow("decimal beyond 64 bits") << QByteArray("9223372036854775808") << invalid;
    QTest::newRow("negative beyond 64 bits") << QByteArray("-9223372036854775809") << invalid;
    QTest::newRow("hex beyond 64 bits") << QByteArray("$10000000000000000") << invalid;
    QTest::newRow("octal beyond 64 bits") << QByteArray("&2000000000000000000000") << invalid;
    QTest::newRow("sign alone") << QByteArray("-") << invalid;
    QTest::newRow("two signs") << QByteArray("--1") << invalid;
    QTest::newRow("dollar alone") << QByteArray("$") << invalid;
    QTest::newRow("0x alone") << QByteArray("0x") << invalid;
    QTest::newRow("percent alone") << QByteArray("%") << invalid;
    QTest::newRow("digit 2 in binary") << QByteArray("%102") << invalid;
    QTest::newRow("digit 8 in octal") << QByteArray("&8") << invalid;
    QTest::newRow("hex digit in decimal") << QByteArray("1F4") << invalid;
    // A sign is accepted in front of a prefix, as in -$10, but not behind it.
    QTest::newRow("sign after prefix") << QByteArray("$-1") << invalid;
    QTest::newRow("exponent") << QByteArray("1e3") << invalid;
    QTest::newRow("decimal point") << QByteArray("18.5") << invalid;
    QTest::newRow("comma") << QByteArray("1,000") << invalid;
    QTest::newRow("non-ASCII byte") << QByteArray("1\xC3\xA9") << invalid;
}

void SettingsReaderTest::readsAnInteger()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<int>, expected);
    QCOMPARE(firstInteger(bytes), expected);
}

void SettingsReaderTest::readsAWholeFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("invalidLine");

    const QString folder = QStringLiteral("/home/reader/Books");
    const QString book = QStringLiteral("/home/reader/Books/Novel.txt");
    // Seven values in the order of the lines: font size, top, left, height, width, selection start
    // and selection length.
    const QList<int> example { 18, 150, 500, 527, 774, 1200, 0 };
    const QByteArray crlf = "/home/reader/Books\r\n/home/reader/Books/Novel.txt\r\n18\r\n150\r\n"
                            "500\r\n527\r\n774\r\n1200\r\n0\r\n";

    QTest::newRow("CR LF") << crlf << folder << book << example << 0;
    QTest::newRow("LF only") << QByteArray(crlf).replace("\r\n", "\n") << folder << book << example
                             << 0;
    QTest::newRow("CR only") << QByteArray(crlf).replace("\r\n", "\r") << folder << book << example
                             << 0;
    QTest::newRow("mixed line ends")
        << QByteArray("/home/reader/Books\r/home/reader/Books/Novel.txt\n18\r\n150\r500\n527\r\n"
                      "774\n1200\r0")
        << folder << book << example << 0;
    // Lines that are not there give empty texts and zeros. This is not an invalid number, so the
    // invalid line is 0 and all seven numbers are present.
    QTest::newRow("empty file") << QByteArray() << QString() << QString()
                                << QList<int> { 0, 0, 0, 0, 0, 0, 0 } << 0;
    QTest::newRow("two lines only")
        << QByteArray("/f\r\n/f/b.txt\r\n") << QStringLiteral("/f") << QStringLiteral("/f/b.txt")
        << QList<int> { 0, 0, 0, 0, 0, 0, 0 } << 0;
    QTest::newRow("stops after the top line")
        << QByteArray("/f\r\n/f/b.txt\r\n12\r\n40") << QStringLiteral("/f")
        << QStringLiteral("/f/b.txt") << QList<int> { 12, 40, 0, 0, 0, 0, 0 } << 0;
    // The search for a number runs past the empty line, so 18 is still taken as the font size. One
    // line is then missing at the end, and the selection length becomes 0.
    QTest::newRow("blank line 3 shifts the numbers up")
        << QByteArray("/f\r\n/f/b.txt\r\n\r\n18\r\n150\r\n500\r\n527\r\n774\r\n1200\r\n")
        << QStringLiteral("/f") << QStringLiteral("/f/b.txt")
        << QList<int> { 18, 150, 500, 527, 774, 1200, 0 } << 0;
    // Empty text lines, in contrast to empty number lines, are taken as they are: folder and book
    // are empty, and the numbers stay in place.
    QTest::newRow("empty text lines")
        << QByteArray("\r\n\r\n18\r\n150\r\n500\r\n527\r\n774\r\n2\r\n3\r\n") << QString()
        << QString() << QList<int> { 18, 150, 500, 527, 774, 2, 3 } << 0;
    // The 15 before byte 26 still counts as the top; what follows is not read, so the 500 does not
    // become the left edge but leaves it at 0.
    QTest::newRow("byte 26 ends the file") << QByteArray("/f\r\n/f/b.txt\r\n18\r\n15\x1A"
                                                         "0\r\n500\r\n")
                                           << QStringLiteral("/f") << QStringLiteral("/f/b.txt")
                                           << QList<int> { 18, 15, 0, 0, 0, 0, 0 } << 0;
    QTest::newRow("byte 26 inside the folder")
        << QByteArray("/f\x1A/g\r\n/f/b.txt\r\n18\r\n") << QStringLiteral("/f") << QString()
        << QList<int> { 0, 0, 0, 0, 0, 0, 0 } << 0;
    // The cut to 32 bits applies in whole files too: -2147483649 is one below the smallest int and
    // comes out as the largest, and $FFFFFFFF as -1.
    QTest::newRow("huge and negative values")
        << QByteArray("/f\r\n/f/b.txt\r\n-18\r\n4294967298\r\n-9223372036854775808\r\n"
                      "9223372036854775807\r\n$FFFFFFFF\r\n-2147483649\r\n%11\r\n")
        << QStringLiteral("/f") << QStringLiteral("/f/b.txt")
        << QList<int> { -18, 2, 0, -1, -1, INT_MAX, 3 } << 0;
    QTest::newRow("18pt stops at line 3")
        << QByteArray("/f\r\n/f/b.txt\r\n18pt\r\n150\r\n") << QStringLiteral("/f")
        << QStringLiteral("/f/b.txt") << QList<int> {} << 3;
    // In "77 4" the number ends at the blank and the rest of the line is skipped, so the 4 is not
    // taken for the next value. The six numbers before the word are kept.
    QTest::newRow("a word in the length line stops at line 9")
        << QByteArray("/f\r\n/f/b.txt\r\n18\r\n150\r\n500\r\n527\r\n77 4\r\n0\r\nwide\r\n")
        << QStringLiteral("/f") << QStringLiteral("/f/b.txt")
        << QList<int> { 18, 150, 500, 527, 77, 0 } << 9;
}

void SettingsReaderTest::readsAWholeFile()
{
    QFETCH(QByteArray, bytes);
    const ReadFile read = readInRestoreOrder(bytes);
    QTEST(read.folder, "folder");
    QTEST(read.book, "book");
    QTEST(read.numbers, "numbers");
    QTEST(read.invalidLine, "invalidLine");
}

// Only the first 255 bytes of a run are converted; the rest is left to the skip of the line.
void SettingsReaderTest::aLongRunIsCutAndItsRestSkipped()
{
    // In the first line the 255 zeros fill the run and the 12 behind them is dropped, giving 0. In
    // the second, 253 zeros and 34 are exactly 255 bytes, so 34 is read. The 7 shows that the
    // dropped rest did not become a number of its own.
    settingsfile::SettingsReader reader(
        QByteArray(255, '0') + "12\r\n" + QByteArray(253, '0') + "34\r\n" + "7\r\n");
    QCOMPARE(reader.readIntegerLine(), 0);
    QCOMPARE(reader.readIntegerLine(), 34);
    QCOMPARE(reader.readIntegerLine(), 7);
}

void SettingsReaderTest::textLinesAreTakenWhole()
{
    const QByteArray longLine(100000, 'a');
    // The literal is divided before "cher" because c is a hex digit and would be drawn into the
    // escape in front of it.
    settingsfile::SettingsReader reader("\xEF\xBB\xBF  /B\xC3\xBC"
                                        "cher \t\r\n"
        + longLine + "\n\xF0\x9F\x93\x96\r\n");
    // Nothing is trimmed from a text line: the byte order mark, the blanks at the front and the
    // blank and tab at the end all stay. The limit of 255 bytes for numbers does not apply either,
    // as the line of 100000 shows.
    QCOMPARE(reader.readTextLine(), QStringLiteral("\uFEFF  /B\u00FCcher \t"));
    QCOMPARE(reader.readTextLine(), QString::fromLatin1(longLine));
    QCOMPARE(reader.readTextLine(), QStringLiteral("\U0001F4D6"));
    QCOMPARE(reader.readTextLine(), QString());
}

void SettingsReaderTest::readsOnlyTheStartOfTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("linesRead");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("selStart");

    const qsizetype part = settingsfile::settingsPartRead;
    // The eight lines after the folder. The 12 is the selection start that the rows expect when
    // these lines are reached.
    const QByteArray rest = "/f/b.txt\r\n18\r\n150\r\n500\r\n527\r\n774\r\n12\r\n3\r\n";
    const QByteArray junk = QByteArray(4 << 20, 'j').replace(1000, 2, "\r\n");
    QTest::newRow("nine good lines, then megabytes of junk")
        << "/f\r\n" + rest + junk << 9 << QStringLiteral("/f") << 12;
    // The first part ends with the nine lines: all of the file was read.
    const QByteArray longFolder(part - rest.size() - 2, 'f');
    // The folder is as long as the part read less these eight lines and its own line end, so the
    // ninth line ends on the last byte of the part.
    QTest::newRow("nine lines of exactly the part read")
        << longFolder + "\r\n" + rest << 9 << QString::fromLatin1(longFolder) << 12;
    QTest::newRow("nine lines of the part read, then more")
        << longFolder + "\r\n" + rest + junk << 9 << QString::fromLatin1(longFolder) << 12;
    // A line whose end lies beyond the part read is not given in pieces: no line counts as read,
    // and the folder stays empty.
    QTest::newRow("a first line longer than the part read")
        << QByteArray(part + 10, 'f') + "\r\n" + rest << 0 << QString() << 0;
    const QByteArray longBook(part, 'b');
    QTest::newRow("a book line longer than the part read") << "/f\r\n" + longBook + "\r\n18\r\n"
                                                           << 1 << QStringLiteral("/f") << 0;
    QTest::newRow("blanks after the top line to beyond the part read")
        << "/f\r\n/f/b.txt\r\n18\r\n150" + QByteArray(part, ' ') + "\r\n500\r\n"
        << 3 << QStringLiteral("/f") << 0;
    // Here the file ends at byte 26 and is not cut by the limit, so all nine lines count as read,
    // the ones that are not there as 0.
    QTest::newRow("a byte 26 within the part read ends the file there")
        << "/f\r\n/f/b.txt\r\n18\x1A" + QByteArray(part, ' ') << 9 << QStringLiteral("/f") << 0;
}

// Through a device, the reader takes no more of it than the part it reads; over bytes, it reads
// the same.
void SettingsReaderTest::readsOnlyTheStartOfTheFile()
{
    QFETCH(QByteArray, bytes);
    QBuffer file(&bytes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const settingsfile::ParsedSettings parsed = settingsfile::readSettings(file);
    // The position of the device shows how much was taken from it, whatever the size of the file
    // behind it.
    QVERIFY(file.pos() <= settingsfile::settingsPartRead);
    QTEST(parsed.linesRead, "linesRead");
    QTEST(parsed.values.folder, "folder");
    // No row holds an invalid number, so a line cut off by the limit is the one reason for fewer
    // than nine lines.
    QCOMPARE(parsed.lineCut, parsed.linesRead < 9);
    QTEST(parsed.values.selStart, "selStart");

    const settingsfile::ParsedSettings fromBytes = settingsfile::readSettings(bytes);
    QCOMPARE(fromBytes.linesRead, parsed.linesRead);
    QCOMPARE(fromBytes.values.folder, parsed.values.folder);
    QCOMPARE(fromBytes.lineCut, parsed.lineCut);
}

void SettingsReaderTest::theSelectionLinesAreReadOnPastAnInvalidNumber_data()
{
    QTest::addColumn<int>("invalidLine");
    QTest::addColumn<QByteArray>("invalid");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    for (int line = 3; line <= 7; ++line) {
        QTest::addRow("abc in line %d", line) << line << QByteArray("abc") << 1200 << 7;
        QTest::addRow("beyond 64 bits in line %d", line)
            << line << QByteArray("99999999999999999999") << 1200 << 7;
    }
    // When a selection line itself is invalid, it alone becomes 0; the other one keeps its value.
    QTest::newRow("abc in line 8") << 8 << QByteArray("abc") << 0 << 7;
    QTest::newRow("abc in line 9") << 9 << QByteArray("abc") << 1200 << 0;
    // The run is longer than the 255 bytes that are converted. Its rest has to be skipped, or the
    // lines after it would shift and the selection would come out wrong.
    QTest::newRow("a run of 300 bytes in line 4") << 4 << QByteArray(300, 'x') << 1200 << 7;
}

void SettingsReaderTest::theSelectionLinesAreReadOnPastAnInvalidNumber()
{
    QFETCH(int, invalidLine);
    QFETCH(QByteArray, invalid);
    QList<QByteArray> lines { "/f", "/f/b.txt", "18", "150", "500", "527", "774", "1200", "7" };
    lines[invalidLine - 1] = invalid;
    const settingsfile::ParsedSettings parsed
        = settingsfile::readSettings(lines.join("\r\n") + "\r\n");
    // The count stops before the invalid line although reading went on, so linesRead alone does
    // not tell whether the selection was read; storedPlace carries it.
    QCOMPARE(parsed.linesRead, invalidLine - 1);
    QTEST(parsed.storedPlace.start, "start");
    QTEST(parsed.storedPlace.length, "length");
}

// The main function made here starts an application without a graphical interface, so the tests
// run where there is no display. The moc file is included after it because the class with Q_OBJECT
// is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(SettingsReaderTest)
#include "settingsreader_test.moc"
