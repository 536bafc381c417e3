// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/linebreaks.h"

#include <cstring>

namespace book {

void normaliseLineBreaks(QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return;
    auto* units = reinterpret_cast<char16_t*>(text.data());
    const qsizetype size = text.size();
    char16_t* written = units;
    qsizetype kept = 0; // the first unit not yet copied
    const auto copyUpTo = [&](qsizetype to) {
        std::memmove(written, units + kept, size_t(to - kept) * sizeof(char16_t));
        written += to - kept;
    };
    forEachLineBreak(units, size, [&](qsizetype i) {
        if (i < kept) // the LF of a CR LF, taken with its CR
            return;
        const bool cr = units[i] == u'\r'; // before the break is written, maybe over it
        copyUpTo(i);
        *written++ = u'\n';
        kept = i + 1;
        if (cr && kept < size && units[kept] == u'\n')
            ++kept;
    });
    copyUpTo(size);
    text.truncate(written - units);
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
