// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/utf8sequence.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace book::decoding {

// How well a book's bytes read as UTF-8: how many of them are no part of a valid sequence, and
// how many valid sequences of more than one byte they hold. A book whose invalid bytes outnumber
// its sequences is taken to be in some older set.
struct Utf8Evidence {
    qint64 invalidBytes = 0;
    qint64 multiByteSequences = 0;

    bool pointsAway() const { return invalidBytes > multiByteSequences; }
};

// Counts the evidence of bytes fed to it in order, in runs of any size: a valid sequence starts
// only at a lead byte, which no sequence before it can hold, so that its bytes are the high bytes
// less those that valid sequences cover, and each byte is counted from itself and the three after
// it, sixteen at a time. The scan of a book read in an older set counts it beside its own count,
// at little cost: reading its bytes as UTF-8 one at a time would take longer than the scan.
class Utf8EvidenceCounter {
public:
    void feed(const unsigned char* bytes, qsizetype size)
    {
        // The bytes held back from the run before, now that the bytes after them are known.
        unsigned char joined[6];
        const int taken = int(std::min<qsizetype>(size, 3));
        std::memcpy(joined, held, size_t(heldCount));
        std::memcpy(joined + heldCount, bytes, size_t(taken));
        int at = 0;
        for (; at < heldCount && heldCount - 1 - at + size >= 3; ++at)
            countAt(joined + at, heldCount + taken - at);
        if (at < heldCount) {
            // Too few bytes yet for the first of them: hold them all, a few at most.
            std::memmove(held, held + at, size_t(heldCount - at));
            heldCount -= at;
            std::memcpy(held + heldCount, bytes, size_t(size));
            heldCount += int(size);
            return;
        }
        const qsizetype body = size - taken;
        qsizetype i = 0;
#ifdef __SSE2__
        i = countBlocks(bytes, body);
#endif
        for (; i < body; ++i)
            countAt(bytes + i, size - i);
        std::memcpy(held, bytes + body, size_t(taken));
        heldCount = taken;
    }

    // The evidence of all that was fed, the last bytes with nothing after them.
    Utf8Evidence finish()
    {
        for (int at = 0; at < heldCount; ++at)
            countAt(held + at, heldCount - at);
        heldCount = 0;
        return { high - covered, sequences };
    }

private:
    void countAt(const unsigned char* at, qsizetype available)
    {
        if (at[0] < 0x80)
            return;
        ++high;
        const int length = validSequenceLength(at, available);
        if (length > 1) {
            ++sequences;
            covered += length;
        }
    }

#ifdef __SSE2__
    // Counts the bytes from `bytes` on, sixteen at a time, as far as `count` allows with the three
    // after each; returns how many it counted. Each byte's findings are added up in a lane of its
    // own, and the lanes summed before any can pass 255.
    qsizetype countBlocks(const unsigned char* bytes, qsizetype count)
    {
        qsizetype i = 0;
        while (i + 16 <= count) {
            __m128i highs = _mm_setzero_si128();
            __m128i leads = _mm_setzero_si128();
            __m128i covers = _mm_setzero_si128();
            // At most four a lane a block: sixty-three blocks stay below 256.
            for (int block = 0; block < 63 && i + 16 <= count; ++block, i += 16)
                countSixteen(bytes + i, highs, leads, covers);
            const auto sum = [](__m128i lanes) {
                const __m128i halves = _mm_sad_epu8(lanes, _mm_setzero_si128());
                return qint64(_mm_cvtsi128_si32(halves))
                    + qint64(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
            };
            high += sum(highs);
            sequences += sum(leads);
            covered += sum(covers);
        }
        return i;
    }

    // Adds, lane by lane, for the sixteen bytes at `at` (with the three after them): 1 for each
    // high byte, 1 for each lead of a valid sequence, and the length of that sequence.
    static void countSixteen(
        const unsigned char* at, __m128i& highs, __m128i& leads, __m128i& covers)
    {
        const auto load = [at](int offset) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset));
        };
        const __m128i first = load(0);
        if (_mm_movemask_epi8(first) == 0)
            return;
        // Signed, bytes 80 to FF are -128 to -1: 80 to BF, continuation bytes, are below C0.
        const auto continuation
            = [](__m128i bytes) { return _mm_cmplt_epi8(bytes, _mm_set1_epi8(char(0xC0))); };
        const auto within = [](__m128i bytes, int low, int high) {
            return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(char(low - 1))),
                _mm_cmplt_epi8(bytes, _mm_set1_epi8(char(high + 1))));
        };
        const auto is = [](__m128i bytes, int value) {
            return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(value)));
        };
        const __m128i second = load(1);
        const __m128i one = continuation(second);
        const __m128i two = _mm_and_si128(one, continuation(load(2)));
        const __m128i three = _mm_and_si128(two, continuation(load(3)));
        // The second byte's narrower ranges after E0, ED, F0 and F4 (signed: A0 is -96, 9F -97,
        // 90 -112, 8F -113).
        const __m128i badThree = _mm_or_si128(
            _mm_and_si128(is(first, 0xE0), _mm_cmplt_epi8(second, _mm_set1_epi8(char(0xA0)))),
            _mm_and_si128(is(first, 0xED), _mm_cmpgt_epi8(second, _mm_set1_epi8(char(0x9F)))));
        const __m128i badFour = _mm_or_si128(
            _mm_and_si128(is(first, 0xF0), _mm_cmplt_epi8(second, _mm_set1_epi8(char(0x90)))),
            _mm_and_si128(is(first, 0xF4), _mm_cmpgt_epi8(second, _mm_set1_epi8(char(0x8F)))));
        // Each a lane of -1 where it holds, so that subtracting it adds 1.
        const __m128i ofTwo = _mm_and_si128(within(first, -62, -33), one);
        const __m128i ofThree
            = _mm_andnot_si128(badThree, _mm_and_si128(within(first, -32, -17), two));
        const __m128i ofFour
            = _mm_andnot_si128(badFour, _mm_and_si128(within(first, -16, -12), three));
        const __m128i any = _mm_or_si128(ofTwo, _mm_or_si128(ofThree, ofFour));
        highs = _mm_sub_epi8(highs, _mm_cmplt_epi8(first, _mm_setzero_si128()));
        leads = _mm_sub_epi8(leads, any);
        // Every lead covers two, those of three and four one more, those of four one more again.
        covers = _mm_sub_epi8(covers, _mm_add_epi8(any, any));
        covers = _mm_sub_epi8(covers, _mm_or_si128(ofThree, ofFour));
        covers = _mm_sub_epi8(covers, ofFour);
    }
#endif

    qint64 high = 0;
    qint64 covered = 0;
    qint64 sequences = 0;
    unsigned char held[6];
    int heldCount = 0;
};

// The evidence of bytes all at hand.
inline Utf8Evidence utf8EvidenceOf(const unsigned char* bytes, qsizetype size)
{
    Utf8EvidenceCounter counter;
    counter.feed(bytes, size);
    return counter.finish();
}

} // namespace book::decoding
