// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

namespace book::decoding {

// The name under which Qt's decoder knows a set, so that two of its names ("cp1251",
// "Windows-1251") can be told to be one; a name it knows no standard spelling of, in capitals.
QByteArray qtNameOf(const QByteArray& name);

// A character set older than Unicode that Qt's decoder knows and that a book can be read in a
// stretch at a time: one byte a character (KOI8-R, the Windows code pages), or one or two bytes a
// character with the bytes of ASCII as themselves, so that a character starts after every line
// break (GB18030, Big5, Shift_JIS, EUC-JP, EUC-KR). Its characters of one and two bytes, and
// GB18030's of four within the Basic Multilingual Plane, are looked up in tables that Qt's
// decoder fills once: the decoder itself would take several times as long over a large book. A
// stretch with anything else in it (a bad byte, a character beyond the plane) is decoded whole by
// Qt's decoder. Bytes that are no character of the set are U+FFFD, one for each bad sequence.
class LegacySet {
public:
    // The set that Qt's decoder knows by that name, made the first time it is asked for and kept
    // for the rest of the program; none for a name Qt does not know, for Unicode, and for the sets
    // that cannot be decoded in stretches (ISO-2022-JP, HZ, UTF-7 carry a state from line to line).
    // Safe to call from any thread.
    static const LegacySet* named(const QByteArray& name);

    const QByteArray& name() const { return setName; }
    bool isSingleByte() const { return singleByte; }

    // Where a byte, or a pair of bytes, is no character of one or two bytes of its own.
    static constexpr char16_t irregular = 0xFFFF;
    // The character a byte is on its own: for a set of one byte a character, never irregular.
    char16_t single(unsigned char byte) const { return singles[byte]; }
    char16_t pair(unsigned char lead, unsigned char trail) const
    {
        return lead < 0x80 || !pairs ? irregular : pairs[size_t(lead - 0x80) << 8 | trail];
    }
    // Whether pair() is a character: a table of bits small enough to stay in the nearest cache,
    // for the scan, which needs to know no more of most characters.
    bool isPair(unsigned char lead, unsigned char trail) const
    {
        return lead >= 0x80
            && (pairBits[size_t(lead - 0x80) << 2 | trail >> 6] >> (trail & 63) & 1);
    }
    // The lowest byte from which on every byte up to 0xFE pairs with every other as a character
    // (GB18030's 0x81), or 0 for a set without such a range: a run of those bytes, from where a
    // character starts, is pairs, and the scan of a text known to be more than one byte a
    // character counts sixteen of its bytes at once.
    unsigned char lowestOfAllPairs() const { return allPairsFrom; }
    // The character of four bytes, for a set with such characters (GB18030's, from 81 30 81 30 to
    // 84 39 FE 39), or irregular.
    char16_t quad(const unsigned char* bytes) const
    {
        if (!quads || bytes[0] < 0x81 || bytes[0] > 0x84 || bytes[1] < 0x30 || bytes[1] > 0x39
            || bytes[2] < 0x81 || bytes[2] > 0xFE || bytes[3] < 0x30 || bytes[3] > 0x39)
            return irregular;
        return quads[size_t(((bytes[0] - 0x81) * 10 + bytes[1] - 0x30) * 1260
            + (bytes[2] - 0x81) * 10 + bytes[3] - 0x30)];
    }
    // Whether the high byte decodes beyond U+00FF, for a set of one byte a character.
    bool beyondLatin1(unsigned char byte) const { return singles[byte] > 0xFF; }
    // Whether LF and CR are themselves, no other byte is either, and every byte below 0x80 is a
    // character of one byte up to U+00FF: a block of such bytes is counted without looking at each.
    bool breaksAsIs() const { return breaksAreAscii; }
    // Whether, besides, every byte below 0x80 is the ASCII character: a block of them is copied.
    bool asciiAsIs() const { return asciiIsAscii; }

    // The bytes decoded whole by Qt's decoder, line breaks as they are. A sequence cut short at
    // the end is a bad one.
    QString decode(const unsigned char* bytes, qsizetype size) const;

    explicit LegacySet(QByteArray name);

private:
    bool fillSingles();
    bool fillPairs();
    void fillQuads();

    QByteArray setName;
    bool singleByte = false;
    bool breaksAreAscii = false;
    bool asciiIsAscii = false;
    bool usable = false;
    std::array<char16_t, 256> singles {};
    std::unique_ptr<char16_t[]> pairs;
    std::unique_ptr<char16_t[]> quads;
    std::array<quint64, 128 * 4> pairBits {};
    unsigned char allPairsFrom = 0;
    std::array<bool, 0x80> keptOut {};
};

} // namespace book::decoding
