// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/linebreaks.h"

#include <cstring>

namespace book {

LineBreakNormaliser::LineBreakNormaliser(char16_t* text, ParagraphStarts* paragraphStarts)
    : begin(text)
    , written(text)
    , starts(paragraphStarts)
{
    if (starts)
        starts->push_back(0);
}

void LineBreakNormaliser::take(const char16_t* from, const char16_t* end)
{
    if (pendingCr && from < end) {
        pendingCr = false;
        if (*from == u'\n') // the LF of a CR LF that ended the last piece
            ++from;
    }
    const char16_t* kept = from; // the first unit not yet copied
    const auto copyUpTo = [this, &kept](const char16_t* to) {
        if (written != kept)
            std::memmove(written, kept, size_t(to - kept) * sizeof(char16_t));
        written += to - kept;
    };
    forEachLineBreak(from, end - from, [&](qsizetype i) {
        const char16_t* const found = from + i;
        if (found < kept) // the LF of a CR LF, taken with its CR
            return;
        const bool cr = *found == u'\r'; // before the break is written, maybe over it
        copyUpTo(found);
        *written++ = u'\n';
        if (starts)
            starts->push_back(written - begin);
        kept = found + 1;
        if (cr) {
            if (kept == end)
                pendingCr = true;
            else if (*kept == u'\n')
                ++kept;
        }
    });
    copyUpTo(end);
}

void normaliseLineBreaks(QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return;
    auto* units = reinterpret_cast<char16_t*>(text.data());
    LineBreakNormaliser normaliser(units);
    normaliser.take(units, units + text.size());
    text.truncate(normaliser.size());
}

void appendParagraphStarts(QStringView text, qsizetype offset, ParagraphStarts& into)
{
    const char16_t* units = text.utf16();
    forEachLineBreak(units, text.size(), [units, offset, &into](qsizetype i) {
        if (units[i] == u'\n')
            into.push_back(qint32(offset + i + 1));
    });
}

} // namespace book
