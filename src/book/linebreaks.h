// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/largepages.h"

#include <QString>
#include <QStringView>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace book {

// Where each paragraph of a text starts: 0, then the position after every "\n". Four bytes a
// paragraph: no book's text passes 2^31 units (BookTooLarge), and a large book has millions.
using ParagraphStarts = std::vector<qint32, LargePageAllocator<qint32>>;

// Where a paragraph ends: before the "\n" that starts the next one, or at the text's end.
inline qsizetype paragraphEnd(const ParagraphStarts& starts, size_t paragraph, qsizetype textEnd)
{
    return paragraph + 1 < starts.size() ? starts[paragraph + 1] - 1 : textEnd;
}

// Calls found(i) for every CR or LF at units[i], in order. Books have a break every few dozen
// characters, so a search call a line would cost more than the scan itself: eight units are
// compared at once where the processor allows, and every break of them reported.
template <typename Found> void forEachLineBreak(const char16_t* units, qsizetype count, Found found)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i cr = _mm_set1_epi16('\r');
    for (; i + 8 <= count; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        auto breaks = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(chunk, lf), _mm_cmpeq_epi16(chunk, cr))));
        while (breaks != 0) {
            found(i + __builtin_ctz(breaks) / 2);
            breaks &= breaks - 1;
            breaks &= breaks - 1; // both bytes of the unit
        }
    }
#endif
    for (; i < count; ++i) {
        if (units[i] == u'\n' || units[i] == u'\r')
            found(i);
    }
}

// Every CR LF, lone CR and lone LF of the text as one "\n", in place.
void normaliseLineBreaks(QString& text);

// Appends offset + i + 1 for every "\n" at text[i]: where the paragraph after each break starts.
void appendParagraphStarts(QStringView text, qsizetype offset, ParagraphStarts& into);

} // namespace book
