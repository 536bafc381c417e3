// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/encodingdetection.h"
#include "book/legacysets.h"
#include "book/linebreaks.h"
#include "book/piecedecoding.h"
#include "book/utf8evidence.h"
#include "book/utf8sequence.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstring>

namespace book {

namespace decodingmodel {

    inline QString fromUtf16(const char* bytes, qsizetype size, bool bigEndian)
    {
        const qsizetype units = size / 2; // a final odd byte is ignored
        QString text(units, Qt::Uninitialized);
        std::memcpy(text.data(), bytes, units * 2);
        if (bigEndian != (QSysInfo::ByteOrder == QSysInfo::BigEndian)) {
            for (QChar& unit : text)
                unit = QChar(char16_t((unit.unicode() << 8) | (unit.unicode() >> 8)));
        }
        return text;
    }

    // The bytes that are no part of a valid sequence, and the valid sequences of more than one
    // byte, a byte at a time.
    inline decoding::Utf8Evidence evidenceOf(const QByteArray& bytes)
    {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        decoding::Utf8Evidence evidence;
        for (qsizetype i = 0; i < bytes.size();) {
            const int length = validSequenceLength(data + i, bytes.size() - i);
            evidence.invalidBytes += length == 0;
            evidence.multiByteSequences += length > 1;
            i += std::max(length, 1);
        }
        return evidence;
    }

    inline QString fromUtf8ShowingInvalidAsQuestionMarks(const QByteArray& bytes)
    {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        QString text;
        text.reserve(bytes.size());
        qsizetype i = 0;
        while (i < bytes.size()) {
            const int length = validSequenceLength(data + i, bytes.size() - i);
            if (length == 0) {
                text.append(QLatin1Char('?'));
                ++i;
            } else {
                // A second mark straight after the first is dropped, as the strict decoder
                // drops it; anywhere else U+FEFF is a character of the text.
                const char32_t value = sequenceValue(data + i, length);
                if (i > 0 || value != 0xFEFF)
                    text.append(QChar::fromUcs4(value));
                i += length;
            }
        }
        return text;
    }

    inline QString fromWindows1252(const QByteArray& bytes)
    {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (const char byte : bytes)
            *out++ = QChar(windows1252(static_cast<unsigned char>(byte)));
        return text;
    }

    // Without a mark, bytes whose invalid bytes outnumber their valid sequences are in the set
    // the detector finds, decoded whole by Qt's decoder, or else Windows-1252 when they hold no
    // valid sequence at all.
    inline QString fromUtf8(const QByteArray& bytes, bool unmarked)
    {
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = strict.decode(bytes);
        if (!strict.hasError())
            return text;
        const decoding::Utf8Evidence evidence = evidenceOf(bytes);
        if (unmarked && evidence.pointsAway()) {
            if (const std::optional<QByteArray> set = guessedEncoding(detectionSample(bytes)))
                return decoding::LegacySet::named(*set)->decode(
                    reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
            if (evidence.multiByteSequences == 0)
                return fromWindows1252(bytes);
        }
        return fromUtf8ShowingInvalidAsQuestionMarks(bytes);
    }

    inline bool startsWith(const QByteArray& bytes, const char* mark)
    {
        return bytes.startsWith(QByteArray::fromRawData(mark, qsizetype(std::strlen(mark))));
    }

} // namespace decodingmodel

// A book file's bytes as the text to show, decoded whole at once: the model that reading a book
// in stretches (book::readBook) is held to by tests and benchmarks. The encoding comes from a
// byte-order mark (FF FE: UTF-16 little-endian, FE FF: UTF-16 big-endian, EF BB BF: UTF-8), and is
// UTF-8 without one, each byte of an invalid sequence shown as "?". A book whose invalid bytes
// outnumber its valid multi-byte sequences is in the older set the detector finds, or, when it
// finds none, Windows-1252 if it holds no valid multi-byte sequence at all. Every CR LF, lone LF
// and lone CR becomes one "\n".
inline QString decodeBook(const QByteArray& bytes)
{
    using namespace decodingmodel;
    QString text;
    if (startsWith(bytes, "\xFF\xFE"))
        text = fromUtf16(bytes.constData() + 2, bytes.size() - 2, false);
    else if (startsWith(bytes, "\xFE\xFF"))
        text = fromUtf16(bytes.constData() + 2, bytes.size() - 2, true);
    else if (startsWith(bytes, "\xEF\xBB\xBF"))
        text = fromUtf8(bytes.mid(3), false);
    else
        text = fromUtf8(bytes, true);
    normaliseLineBreaks(text);
    return text;
}

} // namespace book
