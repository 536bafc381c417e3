// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/settingsreader.h"

#include <QStringDecoder>
#include <limits>

namespace settingsfile {

namespace {

    // Turns the start of the settings file into StoredSettings. readSettings limits the bytes, and
    // readPart walks the path lines and then the number lines with one SettingsReader, whose
    // position only moves forward, so lines must be read in file order. InvalidNumber or LineCut
    // ends the walk, leaving the values not reached at their defaults. After an invalid number,
    // readPlaceOn goes on with the same reader, for the selection lines alone.
    constexpr char endOfFile = 26;
    constexpr qsizetype longestRun = 255;

    QByteArray untilEndOfFile(const QByteArray& bytes)
    {
        const qsizetype end = bytes.indexOf(endOfFile);
        return end < 0 ? bytes : bytes.left(end);
    }

    // Taken unchanged: a byte-order mark in front of the folder stays part of the folder.
    QString fromUtf8(const char* bytes, qsizetype size)
    {
        QStringDecoder decoder(QStringDecoder::Utf8,
            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(bytes, size));
    }

    // Without the cast, bytes from 128 up would be negative where char is signed, and count as
    // blank. Line ends are blanks too.
    bool isBlank(char byte) { return static_cast<unsigned char>(byte) <= 32; }
    bool isLineEnd(char byte) { return byte == '\r' || byte == '\n'; }

    // Knows nothing of the base: parseInteger turns away a digit too large for it, such as 9 in
    // octal.
    int digitValue(char byte)
    {
        if (byte >= '0' && byte <= '9')
            return byte - '0';
        if (byte >= 'a' && byte <= 'f')
            return byte - 'a' + 10;
        if (byte >= 'A' && byte <= 'F')
            return byte - 'A' + 10;
        return -1;
    }

    // The base that the prefix at run[i] names, moving i past the prefix.
    int takeBase(const QByteArray& run, qsizetype& i)
    {
        // Bytes past the end of the run read as '\0', which matches no prefix, so a lone "0" is
        // decimal zero.
        const qsizetype rest = run.size() - i;
        const char first = rest > 0 ? run[i] : '\0';
        const char second = rest > 1 ? run[i + 1] : '\0';
        if (first == '$' || first == 'x' || first == 'X') {
            ++i;
            return 16;
        }
        if (first == '0' && (second == 'x' || second == 'X')) {
            i += 2;
            return 16;
        }
        if (first == '%' || first == '&') {
            ++i;
            return first == '%' ? 2 : 8;
        }
        return 10;
    }

} // namespace

qint64 parseInteger(const QByteArray& run)
{
    qsizetype i = 0;
    const bool negative = run.startsWith('-');
    if (negative || run.startsWith('+'))
        ++i;
    const int base = takeBase(run, i);
    // Nothing is left after the sign and prefix, as in "-", "$" or "0x".
    if (i == run.size())
        throw InvalidNumber(run);

    // Decimal stays within the signed range; the other bases may use all 64 bits.
    constexpr quint64 signedMax = quint64(std::numeric_limits<qint64>::max());
    // The extra 1 for a negative number admits -9223372036854775808, whose magnitude is one more
    // than the largest positive value.
    const quint64 limit
        = base != 10 ? std::numeric_limits<quint64>::max() : signedMax + (negative ? 1 : 0);
    quint64 value = 0;
    for (; i < run.size(); ++i) {
        const int digit = digitValue(run[i]);
        // Tested before multiplying, so that value never wraps. In positive decimal, after
        // 922337203685477580 a 7 still fits the limit, while an 8 throws. The test for a negative
        // digit must come first, because the casts would make -1 huge.
        if (digit < 0 || digit >= base || value > (limit - quint64(digit)) / quint64(base))
            throw InvalidNumber(run);
        value = value * quint64(base) + quint64(digit);
    }
    // Negated as unsigned, where wrapping is defined; "$FFFFFFFFFFFFFFFF" comes out as -1.
    return static_cast<qint64>(negative ? 0 - value : value);
}

// cut compares sizes after bytes is set, which relies on bytes being declared before it. If a byte
// 26 shortened the bytes, the file truly ends there, and its last line is not cut.
SettingsReader::SettingsReader(const QByteArray& fileBytes, Bytes part)
    : bytes(untilEndOfFile(fileBytes))
    , cut(part == PartOfFile && bytes.size() == fileBytes.size())
{
}

QString SettingsReader::readText()
{
    const qsizetype start = position;
    // Stops in front of the line end, which endLine then passes; a second call without that gives
    // an empty text.
    while (position < bytes.size() && !isLineEnd(bytes[position]))
        ++position;
    return fromUtf8(bytes.constData() + start, position - start);
}

int SettingsReader::readInteger()
{
    while (position < bytes.size() && isBlank(bytes[position]))
        ++position;
    const qsizetype start = position;
    // A longer run is split here, and readIntegerLine drops its remainder with the rest of the
    // line. The position is past the run before parsing, so after an InvalidNumber a skipLine is
    // enough to reach the next line.
    while (position < bytes.size() && !isBlank(bytes[position]) && position - start < longestRun)
        ++position;
    if (position == start)
        return 0;
    const qint64 value = parseInteger(bytes.mid(start, position - start));
    // Keeps the low 32 bits: 4294967297 gives 1 and "$FFFFFFFF" gives -1.
    return static_cast<qint32>(static_cast<quint32>(value));
}

bool SettingsReader::skipLine()
{
    while (position < bytes.size() && !isLineEnd(bytes[position]))
        ++position;
    if (position == bytes.size())
        return false;
    // CR LF is passed as one line end, whereas LF CR counts as two.
    if (bytes[position++] == '\r' && position < bytes.size() && bytes[position] == '\n')
        ++position;
    return true;
}

void SettingsReader::endLine()
{
    // A last line without a line end is accepted in a whole file; in a part its remainder may lie
    // beyond the bytes, so it is refused.
    if (!skipLine() && cut)
        throw LineCut();
}

QString SettingsReader::readTextLine()
{
    QString text = readText();
    // Throws before the text is returned, so a path cut in the middle never reaches the caller.
    endLine();
    return text;
}

int SettingsReader::readIntegerLine()
{
    const int value = readInteger();
    endLine();
    return value;
}

namespace {

    // The selection lines past the invalid number that stopped the read, each taken on its own.
    void readPlaceOn(SettingsReader& file, int stoppedAt, ReadingPlace& place)
    {
        // The reader still stands in the line with the invalid number, just behind its run.
        file.skipLine();
        try {
            for (int line = stoppedAt + 1; line <= SelLengthLine; ++line) {
                int value = 0;
                try {
                    value = file.readIntegerLine();
                } catch (const InvalidNumber&) {
                    file.skipLine();
                }
                if (line == SelStartLine)
                    place.start = value;
                else if (line == SelLengthLine)
                    place.length = value;
            }
        } catch (const LineCut&) {
            // the lines beyond are not there to read
        }
    }

    ParsedSettings readPart(const QByteArray& bytes, SettingsReader::Bytes part)
    {
        ParsedSettings parsed;
        StoredSettings& values = parsed.values;
        SettingsReader file(bytes, part);
        try {
            for (QString StoredSettings::*text : textLines) {
                // A throw leaves both the field and linesRead as they were, so linesRead counts
                // only finished lines.
                values.*text = file.readTextLine();
                ++parsed.linesRead;
            }
            for (int StoredSettings::*number : numberLines) {
                values.*number = file.readIntegerLine();
                ++parsed.linesRead;
            }
        } catch (const InvalidNumber& invalid) {
            parsed.invalidNumber = invalid.run;
        } catch (const LineCut&) {
            parsed.lineCut = true;
        }
        parsed.storedPlace = { values.selStart, values.selLength };
        // An invalid run is never empty, since readInteger gives 0 where it finds no run, so
        // emptiness tells the two stops apart. The line that failed is the one after linesRead.
        if (!parsed.invalidNumber.isEmpty())
            readPlaceOn(file, parsed.linesRead + 1, parsed.storedPlace);
        return parsed;
    }

} // namespace

ParsedSettings readSettings(const QByteArray& fileBytes)
{
    if (fileBytes.size() <= settingsPartRead)
        return readPart(fileBytes, SettingsReader::WholeFile);
    return readPart(fileBytes.left(settingsPartRead), SettingsReader::PartOfFile);
}

ParsedSettings readSettings(QIODevice& file)
{
    const QByteArray part = file.read(settingsPartRead);
    // The end is asked for after the read: a file of exactly settingsPartRead bytes counts as
    // whole, and its last line may lack a line end.
    return readPart(part, file.atEnd() ? SettingsReader::WholeFile : SettingsReader::PartOfFile);
}

} // namespace settingsfile
