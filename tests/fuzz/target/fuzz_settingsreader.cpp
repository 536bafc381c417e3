// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings file reader: nothing may crash, hang or touch memory it
// does not own, numbers must agree with a second, plainer conversion, and whatever the writer
// writes must read back unchanged.
#include "settingsfile/settingsreader.h"
#include "settingsfile/settingswriter.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Aborts rather than asserts, so a broken expectation still stops a build with NDEBUG, and the
// fuzzer reports the input as a crash.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readLikeTheRestore(const QByteArray& bytes)
{
    const settingsfile::ParsedSettings parsed = settingsfile::readSettings(bytes);
    check(parsed.linesRead >= 0 && parsed.linesRead <= 9);
    check(parsed.invalidNumber.isEmpty() || !parsed.lineCut);
    // With the check above, reading ends in exactly one of three ways: all nine lines read, an
    // invalid number, or a line cut short.
    check((parsed.linesRead == 9) == (parsed.invalidNumber.isEmpty() && !parsed.lineCut));
    check(parsed.lineCut
        == (parsed.linesRead < 9 && bytes.size() > settingsfile::settingsPartRead
            && parsed.invalidNumber.isEmpty()));
    if (parsed.linesRead == 9)
        check(parsed.storedPlace.start == parsed.values.selStart
            && parsed.storedPlace.length == parsed.values.selLength);
}

bool allDigits(const QByteArray& digits, int base)
{
    if (digits.isEmpty())
        return false;
    for (const char byte : digits) {
        const bool decimal = byte >= '0' && byte <= '9';
        const bool hex = (byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F');
        if (base == 2        ? (byte != '0' && byte != '1')
                : base == 8  ? (byte < '0' || byte > '7')
                : base == 10 ? !decimal
                             : !(decimal || hex))
            return false;
    }
    return true;
}

// The same conversion by way of Qt's own number parsing.
std::optional<qint64> reference(QByteArray run)
{
    const bool negative = run.startsWith('-');
    if (negative || run.startsWith('+'))
        run.remove(0, 1);
    int base = 10;
    for (const auto& [prefix, prefixBase] : { std::pair { "0x", 16 }, std::pair { "0X", 16 },
             std::pair { "$", 16 }, std::pair { "x", 16 }, std::pair { "X", 16 },
             std::pair { "%", 2 }, std::pair { "&", 8 } }) {
        if (run.startsWith(prefix)) {
            run.remove(0, qsizetype(std::strlen(prefix)));
            base = prefixBase;
            break;
        }
    }
    // Needed before Qt's parsing, which would itself take a plus sign or surrounding blanks: "-+5"
    // has lost only its first sign here and must be refused. A lone sign or prefix leaves an empty
    // run, refused too.
    if (!allDigits(run, base))
        return std::nullopt;
    while (run.size() > 1 && run.startsWith('0'))
        run.remove(0, 1);
    bool ok = false;
    const quint64 magnitude = run.toULongLong(&ok, base);
    // A decimal must fit the signed range, so 9223372036854775808 passes only with a minus before
    // it. The other bases may fill all 64 bits: "$FFFFFFFFFFFFFFFF" is accepted and becomes -1.
    const quint64 limit = base != 10 ? UINT64_MAX : negative ? quint64(INT64_MAX) + 1 : INT64_MAX;
    if (!ok || magnitude > limit)
        return std::nullopt;
    // Negating while still unsigned wraps instead of overflowing, which the lowest qint64 depends
    // on.
    return static_cast<qint64>(negative ? 0 - magnitude : magnitude);
}

void compareWithReference(const QByteArray& run)
{
    std::optional<qint64> value;
    try {
        value = settingsfile::parseInteger(run);
    } catch (const settingsfile::InvalidNumber&) {
    }
    // An empty value stands for InvalidNumber, so both conversions must refuse the same runs as
    // well as agree on the numbers.
    check(value == reference(run));
}

// Every run of printable bytes in the input, as the reader would cut it.
void compareEveryRun(const QByteArray& bytes)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const bool blank = i == bytes.size() || static_cast<unsigned char>(bytes[i]) <= 32;
        // A run ends at a blank, at the end of the input or at 255 bytes. A blank is skipped, but
        // the byte at a length cut starts the next run: 300 printable bytes give runs of 255 and
        // 45.
        if (blank || i - start == 255) {
            if (i > start)
                compareWithReference(bytes.mid(start, i - start));
            start = blank ? i + 1 : i;
        }
    }
}

QString textLine(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(26));
    return text;
}

void writeAndReadBack(const QByteArray& bytes)
{
    constexpr qsizetype numberBytes = 7 * sizeof(qint32);
    if (bytes.size() < numberBytes)
        return;
    std::array<qint32, 7> numbers;
    // Copied because the input's bytes need not be aligned for qint32. The first 28 bytes are the
    // numbers; what follows is halved into folder and book, so 11 more bytes give 5 and 6.
    std::memcpy(numbers.data(), bytes.constData(), numberBytes);
    const QByteArray rest = bytes.mid(numberBytes);
    const settingsfile::StoredSettings values { textLine(rest.left(rest.size() / 2)),
        textLine(rest.mid(rest.size() / 2)), numbers[0], numbers[1], numbers[2], numbers[3],
        numbers[4], numbers[5], numbers[6] };

    settingsfile::SettingsReader reader(settingsfile::settingsFileBytes(values));
    // The reader moves forward a line at a time, so these calls must keep the order of the file:
    // folder, book, then the seven numbers.
    check(reader.readTextLine() == values.folder);
    check(reader.readTextLine() == values.book);
    for (const qint32 number : numbers)
        check(reader.readIntegerLine() == number);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readLikeTheRestore(bytes);
    compareEveryRun(bytes);
    writeAndReadBack(bytes);
    return 0;
}
