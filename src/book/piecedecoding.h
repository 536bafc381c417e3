// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/legacysets.h"
#include "book/linebreaks.h"
#include "book/utf8sequence.h"

#include <QtGlobal>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Walking a book's bytes in the encoding readBook chose for them, a stretch at a time, with
// every CR LF, lone CR and lone LF made one "\n". The same walk first counts what the text will
// be (UnitCounter: its length, its paragraphs, whether one byte per character holds it) and
// later writes it (UnitWriter), so that what was counted is what is written, stretch by
// stretch, in whatever order the stretches are decoded. Counting takes sixty-four bytes at once
// where no byte needs looking at alone (countScanBlock), to the same count.
//
// A stretch starts where a character starts; `pendingCr` carries from the stretch before it
// whether that ended with a CR, whose LF is then the first byte of this one.
namespace book::decoding {

enum class Form { Utf8, Windows1252, Utf16LittleEndian, Utf16BigEndian, Legacy };

// How a book's bytes are made its text: one of the walks below, and for an older set, the set.
struct Encoding {
    Form form = Form::Utf8;
    const LegacySet* legacy = nullptr; // for Form::Legacy; kept for the whole program

    bool operator==(const Encoding& other) const
    {
        return form == other.form && legacy == other.legacy;
    }
    bool operator!=(const Encoding& other) const { return !(*this == other); }
    bool isUtf16() const { return form == Form::Utf16LittleEndian || form == Form::Utf16BigEndian; }
    // Whether a stretch must end after a line break, since a character may hold ASCII bytes.
    bool endsStretchesAtBreaks() const { return legacy && !legacy->isSingleByte(); }
};

// What a walk over the bytes of a book makes of them, counted.
struct UnitCounter {
    qsizetype units = 0;
    ParagraphStarts* paragraphStarts = nullptr;
    bool oneByte = true;
    bool surrogates = false;
    qint64 invalidBytes = 0;
    qint64 multiByteSequences = 0;

    void unit(char16_t unit)
    {
        if (unit == u'\n')
            paragraphStarts->push_back(qint32(units + 1));
        oneByte = oneByte && unit <= 0xFF;
        surrogates = surrogates || QChar::isSurrogate(unit);
        ++units;
    }
    void surrogatePair(char16_t, char16_t)
    {
        oneByte = false;
        surrogates = true;
        units += 2;
    }
    void invalidByte() { ++invalidBytes; }
    void multiByteSequence() { ++multiByteSequences; }
    bool hasRoomFor(int) const { return true; }
};

// Writes the text a walk makes of the bytes, one byte (Latin-1) or two (UTF-16) a character,
// into the units from `out` to `end`, and counts its line breaks. Bytes that make more text than
// there is room for (they changed since they were counted), or a character that one byte cannot
// hold in a text said to be one byte a character, write no further than `end`, nor that
// character: they overflow. Whether a surrogate was written is told, for a text said to hold none.
template <typename Char> struct UnitWriter {
    Char* out;
    Char* end;
    qsizetype breaks = 0;
    bool overflowed = false;
    bool surrogates = false;

    bool hasRoomFor(int units) const { return end - out >= units; }
    void unit(char16_t unit)
    {
        if (out == end || (sizeof(Char) == 1 && unit > 0xFF)) {
            overflowed = true;
            return;
        }
        if constexpr (sizeof(Char) == 2)
            surrogates = surrogates || QChar::isSurrogate(unit);
        breaks += unit == u'\n';
        *out++ = Char(unit);
    }
    void surrogatePair(char16_t high, char16_t low)
    {
        if (sizeof(Char) == 1 || !hasRoomFor(2)) {
            overflowed = true;
            return;
        }
        surrogates = true;
        *out++ = Char(high);
        *out++ = Char(low);
    }
    void asciiBlock(const unsigned char* bytes, unsigned lineFeeds)
    {
        if constexpr (sizeof(Char) == 1)
            std::memcpy(out, bytes, 16);
        else
            for (int i = 0; i < 16; ++i)
                out[i] = bytes[i];
        out += 16;
        for (; lineFeeds != 0; lineFeeds &= lineFeeds - 1)
            ++breaks;
    }
    void invalidByte() { }
    void multiByteSequence() { }
};

template <typename Sink> inline void takeUnit(char16_t unit, bool& pendingCr, Sink& sink)
{
    if (unit == u'\n' && pendingCr) {
        pendingCr = false; // the LF of a CR LF
        return;
    }
    pendingCr = unit == u'\r';
    sink.unit(pendingCr ? u'\n' : unit);
}

// Takes sixteen plain ASCII bytes in one go where it can: none of them a CR, and the first no LF
// that ends a CR LF. Returns whether it took them.
template <typename Sink>
inline bool takeAsciiBlock(const unsigned char* bytes, bool& pendingCr, Sink& sink)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    if (_mm_movemask_epi8(block) != 0 || !sink.hasRoomFor(16))
        return false;
    const auto lineFeeds = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))));
    const auto returns = _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    if (returns != 0 || (pendingCr && (lineFeeds & 1)))
        return false;
    sink.asciiBlock(bytes, lineFeeds);
    pendingCr = false;
    return true;
#else
    Q_UNUSED(bytes);
    Q_UNUSED(pendingCr);
    Q_UNUSED(sink);
    return false;
#endif
}

#ifdef __SSE2__
// The processors every x86-64 system runs on have no instruction for it, and the library's
// function costs more than these few.
inline int bitsSet(quint64 bits)
{
#ifdef __POPCNT__
    return __builtin_popcountll(bits);
#else
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return int((bits * 0x0101010101010101) >> 56);
#endif
}

// Sixty-four bytes in four registers, loaded once for all the tests made of them.
struct ScanBlock {
    __m128i parts[4];

    explicit ScanBlock(const unsigned char* bytes)
    {
        for (int part = 0; part < 4; ++part)
            parts[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    }

    // One bit a byte of what the test finds.
    template <typename Test> quint64 where(Test test) const
    {
        quint64 bits = 0;
        for (int part = 0; part < 4; ++part)
            bits |= quint64(unsigned(_mm_movemask_epi8(test(parts[part])))) << (16 * part);
        return bits;
    }

    // One bit a unit, for the thirty-two UTF-16 units of the block, of what the test finds.
    template <typename Test> quint32 unitsWhere(Test test) const
    {
        const auto half = [&](int first) {
            return unsigned(
                _mm_movemask_epi8(_mm_packs_epi16(test(parts[first]), test(parts[first + 1]))));
        };
        return quint32(half(0) | half(2) << 16);
    }
};

inline __m128i equalTo(__m128i block, char byte)
{
    return _mm_cmpeq_epi8(block, _mm_set1_epi8(byte));
}

// The bytes whose bits are all set in `bits`: C0 and above, E0 and above, F0 and above.
inline __m128i atLeast(__m128i block, char bits)
{
    const __m128i mask = _mm_set1_epi8(bits);
    return _mm_cmpeq_epi8(_mm_and_si128(block, mask), mask);
}

// Counts a block's line breaks and units, given which of its `size` bytes or units are LFs and
// CRs, and which make no unit of their own (the continuation bytes of a sequence). The LF of a
// CR LF makes no unit either: the CR makes the break.
inline void countBreaks(quint64 lineFeeds, quint64 returns, quint64 noUnit, int size,
    bool& pendingCr, UnitCounter& counter)
{
    const quint64 dropped = lineFeeds & ((returns << 1) | (pendingCr ? 1u : 0u));
    noUnit |= dropped;
    const quint64 breaks = (lineFeeds & ~dropped) | returns;
    ParagraphStarts& starts = *counter.paragraphStarts;
    const qsizetype after = counter.units + 1;
    if (noUnit == 0) {
        for (quint64 rest = breaks; rest != 0; rest &= rest - 1)
            starts.push_back(qint32(after + __builtin_ctzll(rest)));
    } else {
        for (quint64 rest = breaks; rest != 0; rest &= rest - 1) {
            const int at = __builtin_ctzll(rest);
            starts.push_back(qint32(after + at - bitsSet(noUnit & ((quint64(1) << at) - 1))));
        }
    }
    counter.units += size - bitsSet(noUnit);
    pendingCr = (returns >> (size - 1)) & 1;
}

// Counts sixty-four bytes at once where no byte needs looking at alone: plain ASCII, with any
// line breaks, and, when `utf8`, sequences of two and three bytes whose lead needs no check of
// the byte after it (not C0, C1, E0, ED, nor F0 and above). Returns how many bytes it took: the
// block, or the block short of a sequence that runs past it; 0 when the block must be walked
// byte by byte. Counting a book is the one walk its first screen waits for: the masks spare it a
// branch a byte, which would cost more than the work.
inline int countScanBlock(
    const unsigned char* bytes, bool utf8, bool& pendingCr, UnitCounter& counter)
{
    const ScanBlock block(bytes);
    const quint64 high = block.where([](__m128i part) { return part; });
    const quint64 lineFeeds = block.where([](__m128i part) { return equalTo(part, '\n'); });
    const quint64 returns = block.where([](__m128i part) { return equalTo(part, '\r'); });
    if (high == 0) {
        countBreaks(lineFeeds, returns, 0, 64, pendingCr, counter);
        return 64;
    }
    if (!utf8)
        return 0;
    const quint64 needsAlone = block.where([](__m128i part) {
        return _mm_or_si128(_mm_or_si128(equalTo(part, '\xC0'), equalTo(part, '\xC1')),
            _mm_or_si128(
                _mm_or_si128(equalTo(part, '\xE0'), equalTo(part, '\xED')), atLeast(part, '\xF0')));
    });
    if (needsAlone != 0)
        return 0;
    // Signed, a continuation byte (80 to BF) is below C0.
    const quint64 continuation
        = block.where([](__m128i part) { return _mm_cmplt_epi8(part, _mm_set1_epi8('\xC0')); });
    const quint64 leads = high & ~continuation;
    const quint64 leadsOfThree = block.where([](__m128i part) { return atLeast(part, '\xE0'); });
    const quint64 leadsOfTwo = leads & ~leadsOfThree;
    const quint64 expected = (leadsOfTwo << 1) | (leadsOfThree << 1) | (leadsOfThree << 2);
    int taken = 64;
    if ((leadsOfTwo >> 63) | (leadsOfThree >> 62))
        taken = 63 - __builtin_clzll(leads); // the last sequence waits for the next block
    const quint64 inside = taken == 64 ? ~quint64(0) : (quint64(1) << taken) - 1;
    if ((continuation ^ expected) & inside)
        return 0;
    // A lead deferred to the next block is counted there, once its sequence is known whole.
    counter.multiByteSequences += bitsSet(leads & inside);
    // Signed, a lead above C3 is above BF: its character is beyond U+00FF.
    const quint64 aboveLatin1
        = block.where([](__m128i part) { return _mm_cmpgt_epi8(part, _mm_set1_epi8('\xC3')); });
    if (aboveLatin1 & leads & inside)
        counter.oneByte = false;
    countBreaks(
        lineFeeds & inside, returns & inside, continuation & inside, taken, pendingCr, counter);
    return taken;
}

// Counts thirty-two UTF-16 units at once, each its own unit, any beyond U+00FF making the text
// more than one byte a character.
inline void countUtf16Block(
    const unsigned char* bytes, bool bigEndian, bool& pendingCr, UnitCounter& counter)
{
    ScanBlock block(bytes);
    if (bigEndian) {
        for (__m128i& part : block.parts)
            part = _mm_or_si128(_mm_slli_epi16(part, 8), _mm_srli_epi16(part, 8));
    }
    const auto unitsEqualTo = [](char16_t unit) {
        return [unit](__m128i part) { return _mm_cmpeq_epi16(part, _mm_set1_epi16(short(unit))); };
    };
    const quint32 lowBytes = block.unitsWhere(
        [](__m128i part) { return _mm_cmpeq_epi16(_mm_srli_epi16(part, 8), _mm_setzero_si128()); });
    if (lowBytes != ~quint32(0)) {
        counter.oneByte = false;
        if (!counter.surrogates) {
            counter.surrogates = block.unitsWhere([](__m128i part) {
                return _mm_cmpeq_epi16(_mm_and_si128(part, _mm_set1_epi16(short(0xF800))),
                    _mm_set1_epi16(short(0xD800)));
            }) != 0;
        }
    }
    countBreaks(block.unitsWhere(unitsEqualTo(u'\n')), block.unitsWhere(unitsEqualTo(u'\r')), 0, 32,
        pendingCr, counter);
}

// Counts sixty-four bytes of a set of one byte a character at once: each byte is a unit, and its
// line breaks are where its LF and CR bytes are.
inline void countSingleByteBlock(
    const unsigned char* bytes, const LegacySet& set, bool& pendingCr, UnitCounter& counter)
{
    const ScanBlock block(bytes);
    if (counter.oneByte) {
        for (quint64 high = block.where([](__m128i part) { return part; }); high != 0;
             high &= high - 1) {
            if (set.beyondLatin1(bytes[__builtin_ctzll(high)])) {
                counter.oneByte = false;
                break;
            }
        }
    }
    countBreaks(block.where([](__m128i part) { return equalTo(part, '\n'); }),
        block.where([](__m128i part) { return equalTo(part, '\r'); }), 0, 64, pendingCr, counter);
}
#endif

// Whether the sixteen bytes from `bytes` on are plain ASCII: a block of such is worth trying.
inline bool isAsciiAhead(const unsigned char* bytes)
{
#ifdef __SSE2__
    return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))) == 0;
#else
    return bytes[0] < 0x80;
#endif
}

// Takes a block the fast way when the sink and the bytes left allow it; returns how many bytes it
// took, 0 for none.
template <typename Sink>
inline int takeBlock(
    const unsigned char* bytes, qsizetype left, bool utf8, bool& pendingCr, Sink& sink)
{
#ifdef __SSE2__
    if constexpr (std::is_same_v<Sink, UnitCounter>)
        return left >= 64 ? countScanBlock(bytes, utf8, pendingCr, sink) : 0;
    else
#endif
        return left >= 16 && takeAsciiBlock(bytes, pendingCr, sink) ? 16 : 0;
    Q_UNUSED(utf8);
}

// UTF-8, each byte of an invalid sequence shown as "?".
template <typename Sink>
void walkUtf8(const unsigned char* bytes, qsizetype size, bool& pendingCr, Sink& sink)
{
    qsizetype i = 0;
    while (i < size) {
        if (const int taken = takeBlock(bytes + i, size - i, true, pendingCr, sink)) {
            i += taken;
            continue;
        }
        // A block that holds more than plain ASCII goes byte by byte, then the fast way again.
        const qsizetype blockEnd = std::min(i + 16, size);
        while (i < blockEnd) {
            if (bytes[i] < 0x80) {
                takeUnit(bytes[i++], pendingCr, sink);
                continue;
            }
            pendingCr = false;
            const int length = validSequenceLength(bytes + i, size - i);
            if (length == 0) {
                sink.invalidByte();
                sink.unit(u'?');
                ++i;
                continue;
            }
            sink.multiByteSequence();
            const char32_t value = sequenceValue(bytes + i, length);
            if (value > 0xFFFF)
                sink.surrogatePair(
                    char16_t(0xD7C0 + (value >> 10)), char16_t(0xDC00 | (value & 0x3FF)));
            else
                sink.unit(char16_t(value));
            i += length;
        }
    }
}

template <typename Sink>
void walkWindows1252(const unsigned char* bytes, qsizetype size, bool& pendingCr, Sink& sink)
{
    qsizetype i = 0;
    while (i < size) {
        if (const int taken = takeBlock(bytes + i, size - i, false, pendingCr, sink))
            i += taken;
        else
            takeUnit(windows1252(bytes[i++]), pendingCr, sink);
    }
}

// Whether the walk of a set may take plain ASCII a block at a time: counting needs only its
// line breaks to be themselves, writing every byte of ASCII.
template <typename Sink> bool takesBlocks(const LegacySet& set)
{
    if constexpr (std::is_same_v<Sink, UnitCounter>)
        return set.breaksAsIs();
    else
        return set.asciiAsIs();
}

template <typename Sink>
void walkSingleByte(
    const LegacySet& set, const unsigned char* bytes, qsizetype size, bool& pendingCr, Sink& sink)
{
    const bool blocks = takesBlocks<Sink>(set);
    qsizetype i = 0;
#ifdef __SSE2__
    if constexpr (std::is_same_v<Sink, UnitCounter>) {
        for (; blocks && size - i >= 64; i += 64)
            countSingleByteBlock(bytes + i, set, pendingCr, sink);
    }
#endif
    while (i < size) {
        if (const int taken = blocks ? takeBlock(bytes + i, size - i, false, pendingCr, sink) : 0)
            i += taken;
        else
            takeUnit(set.single(bytes[i++]), pendingCr, sink);
    }
}

// The character of one, two or four bytes at `at`, and its length; irregular for none.
inline char16_t legacyCharacter(
    const LegacySet& set, const unsigned char* at, qsizetype left, int& length)
{
    length = 1;
    char16_t unit = set.single(at[0]);
    if (unit != LegacySet::irregular)
        return unit;
    length = 2;
    unit = left >= 2 ? set.pair(at[0], at[1]) : LegacySet::irregular;
    if (unit != LegacySet::irregular)
        return unit;
    length = 4;
    return left >= 4 ? set.quad(at) : LegacySet::irregular;
}

// Characters of one, two or four bytes, each looked up; returns false, where it stopped, at the
// first byte that starts none.
template <typename Sink>
bool walkMultiByte(
    const LegacySet& set, const unsigned char* bytes, qsizetype size, bool& pendingCr, Sink& sink)
{
    const bool blocks = takesBlocks<Sink>(set);
    qsizetype i = 0;
    while (i < size) {
        if (const int taken = blocks ? takeBlock(bytes + i, size - i, false, pendingCr, sink) : 0) {
            i += taken;
            continue;
        }
        // A block that holds more than plain ASCII goes character by character, then the fast
        // way again: text in these sets seldom has a block of ASCII to spare the try.
        const qsizetype blockEnd = std::min(i + 64, size);
        while (i < blockEnd) {
            int length;
            const char16_t unit = legacyCharacter(set, bytes + i, size - i, length);
            if (unit == LegacySet::irregular)
                return false;
            takeUnit(unit, pendingCr, sink);
            i += length;
        }
    }
    return true;
}

// How many pairs the sixteen bytes from `bytes` on start with, in a set where every byte from
// `low` to 0xFE pairs with every other: the bytes up to the first outside that range, an even
// number of them.
inline qsizetype pairsAhead(const unsigned char* bytes, unsigned char low)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i inRange
        = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(block, _mm_set1_epi8(char(low))), block),
            _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(char(0xFE))), block));
    const auto outside = ~unsigned(_mm_movemask_epi8(inRange));
    return __builtin_ctz(outside | 0x10000u) / 2;
#else
    qsizetype count = 0;
    while (count < 16 && bytes[count] >= low && bytes[count] <= 0xFE)
        ++count;
    return count / 2;
#endif
}

// How many bytes of ASCII, none of them a line break, the sixteen bytes from `bytes` on start with.
inline qsizetype plainAsciiAhead(const unsigned char* bytes)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i breaks = _mm_or_si128(
        _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    const auto notPlain = unsigned(_mm_movemask_epi8(_mm_or_si128(block, breaks)));
    return __builtin_ctz(notPlain | 0x10000u);
#else
    qsizetype count = 0;
    while (count < 16 && bytes[count] < 0x80 && bytes[count] != '\n' && bytes[count] != '\r')
        ++count;
    return count;
#endif
}

// Counts as walkMultiByte walks, for the scan that the first screen waits for: in locals, ASCII
// without a look-up where its bytes are themselves, and a pair, once the text is known to be more
// than one byte a character, only looked up as being one.
inline bool countMultiByte(const LegacySet& set, const unsigned char* bytes, qsizetype size,
    bool& pendingCr, UnitCounter& counter)
{
    ParagraphStarts& starts = *counter.paragraphStarts;
    const bool ascii = set.breaksAsIs();
    const unsigned char allPairsFrom = set.lowestOfAllPairs();
    qsizetype units = counter.units;
    bool oneByte = counter.oneByte;
    bool cr = pendingCr;
    const auto lineBreak = [&](bool lineFeed) {
        if (!(lineFeed && cr))
            starts.push_back(qint32(++units));
        cr = !lineFeed;
    };
    const auto done = [&](bool regular) {
        counter.units = units;
        counter.oneByte = oneByte;
        pendingCr = cr;
        return regular;
    };
    qsizetype i = 0;
    while (i < size) {
        if (ascii && size - i >= 64 && isAsciiAhead(bytes + i)) {
            counter.units = units;
            const int taken = takeBlock(bytes + i, size - i, false, cr, counter);
            units = counter.units;
            if (taken != 0) {
                i += taken;
                continue;
            }
        }
        for (const qsizetype blockEnd = std::min(i + 64, size); i < blockEnd;) {
            // Runs of pairs, and of ASCII without a line break, sixteen bytes at a time.
            if (size - i >= 16) {
                const qsizetype pairs
                    = !oneByte && allPairsFrom != 0 ? pairsAhead(bytes + i, allPairsFrom) : 0;
                const qsizetype plain = ascii && pairs == 0 ? plainAsciiAhead(bytes + i) : 0;
                if (pairs + plain > 0) {
                    units += pairs + plain;
                    cr = false;
                    i += 2 * pairs + plain;
                    continue;
                }
            }
            const unsigned char byte = bytes[i];
            if (ascii && byte < 0x80) {
                if (byte == '\n' || byte == '\r') {
                    lineBreak(byte == '\n');
                } else {
                    ++units;
                    cr = false;
                }
                ++i;
                continue;
            }
            if (!oneByte && i + 1 < size && set.isPair(byte, bytes[i + 1])) {
                ++units;
                cr = false;
                i += 2;
                continue;
            }
            int length;
            const char16_t unit = legacyCharacter(set, bytes + i, size - i, length);
            if (unit == LegacySet::irregular)
                return done(false);
            i += length;
            if (unit == u'\n' || unit == u'\r') {
                lineBreak(unit == u'\n');
            } else {
                cr = false;
                oneByte = oneByte && unit <= 0xFF;
                ++units;
            }
        }
    }
    return done(true);
}

// A stretch of a set of one or two bytes a character: looked up when it holds nothing else,
// else decoded whole by Qt's decoder, what the look-up counted or wrote taken back first.
template <typename Sink>
void walkMultiByteStretch(
    const LegacySet& set, const unsigned char* bytes, qsizetype size, bool& pendingCr, Sink& sink)
{
    const Sink before = sink;
    const bool crBefore = pendingCr;
    size_t startsBefore = 0;
    bool regular;
    if constexpr (std::is_same_v<Sink, UnitCounter>) {
        startsBefore = sink.paragraphStarts->size();
        regular = countMultiByte(set, bytes, size, pendingCr, sink);
    } else {
        regular = walkMultiByte(set, bytes, size, pendingCr, sink);
    }
    if (regular)
        return;
    sink = before;
    pendingCr = crBefore;
    if constexpr (std::is_same_v<Sink, UnitCounter>)
        sink.paragraphStarts->resize(startsBefore);
    const QString text = set.decode(bytes, size);
    for (const QChar unit : text)
        takeUnit(unit.unicode(), pendingCr, sink);
}

// UTF-16; a final odd byte is no unit.
template <typename Sink>
void walkUtf16(
    const unsigned char* bytes, qsizetype size, bool bigEndian, bool& pendingCr, Sink& sink)
{
    const int high = bigEndian ? 0 : 1;
    qsizetype i = 0;
#ifdef __SSE2__
    if constexpr (std::is_same_v<Sink, UnitCounter>) {
        for (; size - i >= 64; i += 64)
            countUtf16Block(bytes + i, bigEndian, pendingCr, sink);
    }
#endif
    for (; i + 1 < size; i += 2)
        takeUnit(char16_t(bytes[i + high] << 8 | bytes[i + 1 - high]), pendingCr, sink);
}

template <typename Sink>
void walk(const Encoding& encoding, const unsigned char* bytes, qsizetype size,
    bool& pendingCrOfStretch, Sink& sinkOfStretch)
{
    // Copies the walks keep in registers: a byte written through a pointer could be any of the
    // caller's, as far as the compiler knows.
    bool pendingCr = pendingCrOfStretch;
    Sink sink = sinkOfStretch;
    switch (encoding.form) {
    case Form::Utf8:
        walkUtf8(bytes, size, pendingCr, sink);
        break;
    case Form::Windows1252:
        walkWindows1252(bytes, size, pendingCr, sink);
        break;
    case Form::Utf16LittleEndian:
    case Form::Utf16BigEndian:
        walkUtf16(bytes, size, encoding.form == Form::Utf16BigEndian, pendingCr, sink);
        break;
    case Form::Legacy:
        if (encoding.legacy->isSingleByte())
            walkSingleByte(*encoding.legacy, bytes, size, pendingCr, sink);
        else
            walkMultiByteStretch(*encoding.legacy, bytes, size, pendingCr, sink);
        break;
    }
    pendingCrOfStretch = pendingCr;
    sinkOfStretch = sink;
}

// Where a stretch that the bytes read so far allow may end: not inside a UTF-8 sequence (which
// then goes whole to the next stretch), nor between the bytes of a UTF-16 unit, and in a set of
// one or two bytes a character right after a line break, where a character surely starts: a
// trail byte may be any of many ASCII bytes, and only the bytes before it tell that it is one.
// `from` itself when the bytes allow no end yet.
inline qsizetype stretchEnd(
    const Encoding& encoding, const unsigned char* bytes, qsizetype from, qsizetype end)
{
    if (encoding.isUtf16())
        return from + (end - from) / 2 * 2;
    if (encoding.endsStretchesAtBreaks()) {
        // After an LF, or after a CR that the byte after it shows to be no CR LF.
        for (qsizetype i = end - 1; i >= from; --i) {
            if (bytes[i] == '\n' || (bytes[i] == '\r' && i + 1 < end))
                return i + 1;
        }
        return from;
    }
    if (encoding.form != Form::Utf8)
        return end;
    // Every byte that is no continuation byte starts a character; one whose sequence would run
    // past the end waits for the bytes after it.
    for (qsizetype i = end - 1; i >= std::max(from, end - 3); --i) {
        const unsigned char byte = bytes[i];
        if ((byte & 0xC0) == 0x80)
            continue;
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return end - i < length ? i : end;
    }
    return end;
}

} // namespace book::decoding
