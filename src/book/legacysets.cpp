// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/legacysets.h"

#include <QStringDecoder>
#include <map>
#include <mutex>

namespace book::decoding {

namespace {

    // Qt's decoder, without a state kept from one call to the next.
    QString decoded(const QByteArray& name, QByteArrayView bytes)
    {
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes);
    }

    // The sets of one or two bytes a character, ASCII as itself and no state from line to line:
    // the only ones whose characters start after every line break, and so in every stretch. By
    // the names Qt's decoder knows them by (KSC_5601 is Windows-949, CP949 and EUC-TW it has no
    // standard name for).
    bool isStretchableMultiByte(const QByteArray& name)
    {
        static const char* const sets[] = { "GB18030", "GBK", "GB2312", "Big5", "Big5-HKSCS",
            "Shift_JIS", "EUC-JP", "EUC-KR", "KSC_5601", "CP949", "EUC-TW" };
        const QByteArray known = qtNameOf(name);
        for (const char* set : sets) {
            if (known.compare(set, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // Whether a unit decoded is Qt's decoder saying that the bytes were bad: it says U+FFFD for
    // some sets, U+001A (the substitute control character) for others.
    bool isBad(char16_t unit) { return unit == 0xFFFD || unit == 0x1A; }

    // Decodes runs of bytes each ended by a line break, and gives for each run the one unit it
    // decodes to, or irregular for a run of more or fewer, or of a surrogate; none at all when the
    // decoder took a line break as part of a character.
    std::vector<char16_t> unitOfEach(const QByteArray& name, const QByteArray& runs, size_t count)
    {
        std::vector<char16_t> units;
        units.reserve(count);
        const QString text = decoded(name, runs);
        qsizetype start = 0;
        for (qsizetype end = text.indexOf(QLatin1Char('\n')); end >= 0;
             end = text.indexOf(QLatin1Char('\n'), start)) {
            const bool one = end - start == 1 && !text[start].isSurrogate();
            units.push_back(one ? text[start].unicode() : LegacySet::irregular);
            start = end + 1;
        }
        if (units.size() != count || start != text.size())
            return {};
        return units;
    }

} // namespace

QByteArray qtNameOf(const QByteArray& name)
{
    const QStringDecoder decoder(name.constData());
    return decoder.name() ? QByteArray(decoder.name()) : name.toUpper();
}

LegacySet::LegacySet(QByteArray name)
    : setName(std::move(name))
{
    if (setName.isEmpty() || setName.toUpper().startsWith("UTF")
        || !QStringDecoder(setName.constData()).isValid())
        return;
    singleByte = fillSingles();
    usable = singleByte || (isStretchableMultiByte(setName) && fillPairs());
    if (!usable)
        return;
    if (!singleByte)
        fillQuads();
    breaksAreAscii = singles['\n'] == u'\n' && singles['\r'] == u'\r';
    asciiIsAscii = true;
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t unit = singles[size_t(byte)];
        if (byte < 0x80 && (unit == irregular || unit > 0xFF))
            breaksAreAscii = false;
        if ((unit == u'\n' || unit == u'\r') && byte != unit)
            breaksAreAscii = false;
        if (byte < 0x80 && unit != byte)
            asciiIsAscii = false;
    }
    asciiIsAscii = asciiIsAscii && breaksAreAscii;
    // The bytes that are U+001A themselves, when no pair holds them.
    for (int byte = 0; byte < 0x80; ++byte) {
        keptOut[size_t(byte)] = singles[size_t(byte)] == 0x1A;
        for (int lead = 0x80; lead < 0x100 && keptOut[size_t(byte)]; ++lead)
            keptOut[size_t(byte)] = pair(uchar(lead), uchar(byte)) == irregular;
    }
}

// A set of one byte a character decodes every byte, alone or among others, to one unit.
bool LegacySet::fillSingles()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    const QString together = decoded(setName, all);
    if (together.size() != 256)
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        const QString alone = decoded(setName, all.mid(byte, 1));
        if (alone.size() != 1 || alone[0] != together[byte] || alone[0].isSurrogate())
            return false;
        const char16_t unit = alone[0].unicode();
        singles[size_t(byte)] = byte >= 0x80 && isBad(unit) ? char16_t(0xFFFD) : unit;
    }
    return true;
}

// Each byte after a line break, then each pair of a high byte and a byte from 0x21 on: the
// decoder never takes a line break into a character of these sets, so that each line holds what
// it made of one byte or one pair. A byte is a character on its own when its line is one unit
// that says no error (the lead of a pair, alone, is an error); a pair likewise.
bool LegacySet::fillPairs()
{
    QByteArray lines;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\n')
            lines.append(char(byte));
        lines.append('\n');
    }
    const std::vector<char16_t> alone = unitOfEach(setName, lines, 256);
    // Stretches end after line breaks: LF and CR must be themselves.
    if (alone.empty() || alone['\r'] != u'\r' || decoded(setName, "\n") != QLatin1String("\n"))
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t unit = alone[size_t(byte)];
        const bool bad = byte >= 0x80 ? isBad(unit) : unit == 0xFFFD;
        singles[size_t(byte)] = byte == '\n' ? u'\n' : bad ? irregular : unit;
    }
    pairs = std::make_unique<char16_t[]>(128 * 256);
    std::fill_n(pairs.get(), 128 * 256, irregular);
    constexpr int firstTrail = 0x21;
    for (int lead = 0x80; lead < 0x100; ++lead) {
        if (singles[size_t(lead)] != irregular)
            continue;
        lines.clear();
        for (int trail = firstTrail; trail < 0x100; ++trail) {
            lines.append(char(lead));
            lines.append(char(trail));
            lines.append('\n');
        }
        const std::vector<char16_t> units = unitOfEach(setName, lines, 0x100 - firstTrail);
        if (units.empty())
            return false;
        for (int trail = firstTrail; trail < 0x100; ++trail) {
            const char16_t unit = units[size_t(trail - firstTrail)];
            if (unit != irregular && !isBad(unit)) {
                pairs[size_t(lead - 0x80) << 8 | size_t(trail)] = unit;
                pairBits[size_t(lead - 0x80) << 2 | size_t(trail >> 6)] |= quint64(1)
                    << (trail & 63);
            }
        }
    }
    // The range, down from 0xFE, within which every pair is a character: each byte lower takes
    // in a row and a column more.
    for (int low = 0xFE; low >= 0x80; --low) {
        bool all = true;
        for (int other = low; other <= 0xFE && all; ++other)
            all = isPair(uchar(low), uchar(other)) && isPair(uchar(other), uchar(low));
        if (!all)
            break;
        allPairsFrom = uchar(low);
    }
    if (allPairsFrom > 0xA1)
        allPairsFrom = 0; // too narrow a range to hold a text's common characters
    return true;
}

// GB18030 writes the characters of the Basic Multilingual Plane that it has no pair for in four
// bytes, a lead, a digit, a lead, a digit: common ones among them (the middle dot, some Latin
// letters) would otherwise send many stretches of a Chinese book to the decoder whole.
void LegacySet::fillQuads()
{
    constexpr int count = 4 * 10 * 126 * 10;
    if (decoded(setName, QByteArrayView("\x81\x30\x81\x30", 4)).size() != 1)
        return;
    QByteArray lines(count * 5, Qt::Uninitialized);
    char* line = lines.data();
    for (int first = 0x81; first <= 0x84; ++first) {
        for (int second = 0x30; second <= 0x39; ++second) {
            for (int third = 0x81; third <= 0xFE; ++third) {
                for (int fourth = 0x30; fourth <= 0x39; ++fourth, line += 5) {
                    line[0] = char(first);
                    line[1] = char(second);
                    line[2] = char(third);
                    line[3] = char(fourth);
                    line[4] = '\n';
                }
            }
        }
    }
    const std::vector<char16_t> units = unitOfEach(setName, lines, count);
    if (units.empty())
        return;
    quads = std::make_unique<char16_t[]>(count);
    for (size_t i = 0; i < size_t(count); ++i)
        quads[i] = isBad(units[i]) ? irregular : units[i];
}

// A sequence cut short by the end of the bytes is no error to a decoder that expects more of
// them: a line break after the bytes makes it one, and is taken off again. Where the decoder
// says U+001A for a bad sequence, the bytes that are that character themselves are kept out of
// what it decodes, so that each U+001A left is a bad sequence, and becomes U+FFFD.
QString LegacySet::decode(const unsigned char* bytes, qsizetype size) const
{
    QString text;
    text.reserve(size);
    QStringDecoder decoder(setName.constData(), QStringDecoder::Flag::Stateless);
    QByteArray run;
    for (qsizetype from = 0; from < size;) {
        qsizetype to = from;
        while (to < size && !(bytes[to] < 0x80 && keptOut[bytes[to]]))
            ++to;
        if (to > from) {
            run = QByteArray(reinterpret_cast<const char*>(bytes + from), to - from);
            run.append('\n');
            QString part = decoder.decode(run);
            if (part.endsWith(QLatin1Char('\n')))
                part.chop(1);
            part.replace(QChar(0x1A), QChar(0xFFFD));
            text += part;
        }
        if (to < size)
            text += QChar(0x1A);
        from = to + 1;
    }
    return text;
}

const LegacySet* LegacySet::named(const QByteArray& name)
{
    static std::mutex lock;
    static std::map<QByteArray, std::unique_ptr<LegacySet>> sets;
    const std::lock_guard<std::mutex> locked(lock);
    std::unique_ptr<LegacySet>& set = sets[name];
    if (!set)
        set = std::make_unique<LegacySet>(name);
    return set->usable ? set.get() : nullptr;
}

} // namespace book::decoding
