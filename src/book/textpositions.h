// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QtGlobal>
#include <algorithm>

// Positions in the settings file count UTF-16 code units with every line break as two (CR LF);
// the text view holds one unit per break. A position in the view is "view", in the file "stored".
// Line k (from 0) starts at view position lineStart(k); the stored start of that line is
// lineStart(k) + k, one extra unit for each break before it.
namespace book {

// A position between the two halves of a character beyond the Basic Multilingual Plane moves to
// before the character, where a caret, a cut or a deletion belongs. unitAt(i) gives the text's
// unit at i, and a null character outside the text.
template <typename UnitAt> qsizetype startOfCharacter(qsizetype position, UnitAt unitAt)
{
    return position > 0 && QChar(unitAt(position)).isLowSurrogate()
            && QChar(unitAt(position - 1)).isHighSurrogate()
        ? position - 1
        : position;
}

inline int storedFromView(int viewPosition, int lineOfPosition)
{
    return viewPosition + lineOfPosition;
}

// lineStart(k) must be increasing in k. A stored position inside a CR LF pair falls on the end
// of its line; one beyond the text falls on the end of the text. Binary search: O(log lines)
// calls of lineStart, so a position deep in a large book costs no walk over the text.
template <typename LineStart>
int viewFromStored(int stored, int lineCount, int viewLength, LineStart lineStart)
{
    if (stored <= 0 || lineCount <= 0)
        return 0;
    int low = 0;
    int high = lineCount - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (lineStart(middle) + middle <= stored)
            low = middle;
        else
            high = middle - 1;
    }
    const int lineEnd = low + 1 < lineCount ? lineStart(low + 1) - 1 : viewLength;
    return std::min(lineStart(low) + (stored - (lineStart(low) + low)), lineEnd);
}

} // namespace book
