// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

namespace book {

// Where the top of the view is in a book: its share of the book's length, and its line (a
// paragraph of the text, as the book's own lines are counted) out of all of them.
struct ReadingProgress {
    qsizetype position = 0;
    qsizetype length = 0;
    qsizetype line = 0;
    qsizetype lines = 0;
};

// "38 %   line 14,278 of 31,102", with the locale's digits and grouping: the whole per cent
// reached, never 100 before the very end.
QString progressText(const ReadingProgress& progress, const QLocale& locale = QLocale());

} // namespace book
