// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookdecoding.h"

#include "book/linebreaks.h"

#include <QStringDecoder>
#include <cstring>

namespace book {

namespace {

    QString fromUtf16(const char* bytes, qsizetype size, bool bigEndian)
    {
        const qsizetype units = size / 2; // a final odd byte is ignored
        QString text(units, Qt::Uninitialized);
        std::memcpy(text.data(), bytes, units * 2);
        // Bytes are swapped only where the file's order differs from the machine's: on a
        // little-endian machine, big-endian 00 41 is loaded as 0x4100 and becomes 0x0041, "A".
        if (bigEndian != (QSysInfo::ByteOrder == QSysInfo::BigEndian)) {
            for (QChar& unit : text)
                unit = QChar(char16_t((unit.unicode() << 8) | (unit.unicode() >> 8)));
        }
        return text;
    }

    // Length of the valid UTF-8 sequence at bytes[0], or 0 when it is not one (overlong forms,
    // surrogates and values beyond U+10FFFF are not).
    int validSequenceLength(const unsigned char* bytes, qsizetype available)
    {
        const unsigned char lead = bytes[0];
        int length;
        // These bounds apply to the second byte alone; later bytes may be anything from 80 to BF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80)
            return 1;
        // C0 and C1 could only lead overlong forms, so two-byte leads begin at C2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 followed by less than A0 would be overlong, and ED followed by more than 9F would
            // be a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 followed by less than 90 would be overlong, and F4 90 would already be U+110000.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return 0;
        }
        // The length is checked first, so that a sequence cut short at the end is not read past
        // it.
        if (available < length || bytes[1] < low || bytes[1] > high)
            return 0;
        for (int i = 2; i < length; ++i) {
            if (bytes[i] < 0x80 || bytes[i] > 0xBF)
                return 0;
        }
        return length;
    }

    // One valid sequence of two or more bytes is enough to take the bytes for damaged UTF-8 rather
    // than 8-bit text, so the scan stops there.
    bool holdsMultiByteSequence(const QByteArray& bytes)
    {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (data[i] >= 0x80 && validSequenceLength(data + i, bytes.size() - i) > 1)
                return true;
        }
        return false;
    }

    QString fromUtf8ShowingInvalidAsQuestionMarks(const QByteArray& bytes)
    {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        QString text;
        // UTF-8 never makes more UTF-16 units than it has bytes, so this room is enough.
        text.reserve(bytes.size());
        qsizetype i = 0;
        while (i < bytes.size()) {
            const int length = validSequenceLength(data + i, bytes.size() - i);
            if (length == 0) {
                text.append(QLatin1Char('?'));
                ++i;
            } else {
                text.append(QString::fromUtf8(bytes.constData() + i, length));
                i += length;
            }
        }
        return text;
    }

    // Each byte makes exactly one unit, so the text can be sized beforehand. Outside the table a
    // byte is its own code point: E9 becomes U+00E9.
    QString fromWindows1252(const QByteArray& bytes)
    {
        // 0x80 to 0x9F; the five unassigned bytes keep their C1 code points, as Windows does.
        static const char16_t high[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
            0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018,
            0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153,
            0x009D, 0x017E, 0x0178 };
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (const char byte : bytes) {
            // char may be signed, and a negative value would fail the range test below.
            const auto value = static_cast<unsigned char>(byte);
            *out++ = QChar(value >= 0x80 && value < 0xA0 ? high[value - 0x80] : char16_t(value));
        }
        return text;
    }

    QString fromUtf8(const QByteArray& bytes, bool mayBeEightBit)
    {
        // Stateless makes a sequence cut short at the end an error, rather than something kept for
        // a next call.
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion runs when the result becomes a QString, so hasError means something only
        // after this line.
        QString text = strict.decode(bytes);
        if (!strict.hasError())
            return text;
        // The bytes 63 61 66 E9 hold no valid multi-byte sequence and are read as "café"; after a
        // UTF-8 mark they would give "caf?".
        if (mayBeEightBit && !holdsMultiByteSequence(bytes))
            return fromWindows1252(bytes);
        return fromUtf8ShowingInvalidAsQuestionMarks(bytes);
    }

    // The mark's length comes from strlen, so a mark cannot hold a zero byte.
    bool startsWith(const QByteArray& bytes, const char* mark)
    {
        return bytes.startsWith(QByteArray::fromRawData(mark, qsizetype(std::strlen(mark))));
    }

} // namespace

QString decodeBook(const QByteArray& bytes)
{
    // The mark itself is cut off before decoding, so it never shows up as a character of the text.
    QString text;
    if (startsWith(bytes, "\xFF\xFE"))
        text = fromUtf16(bytes.constData() + 2, bytes.size() - 2, false);
    else if (startsWith(bytes, "\xFE\xFF"))
        text = fromUtf16(bytes.constData() + 2, bytes.size() - 2, true);
    else if (startsWith(bytes, "\xEF\xBB\xBF"))
        text = fromUtf8(bytes.mid(3), false);
    else
        text = fromUtf8(bytes, true);
    // Done on the decoded text, so that one pass serves all the encodings, whatever bytes their
    // breaks take.
    normaliseLineBreaks(text);
    return text;
}

} // namespace book
