// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "olderbooks.h"

namespace bookview {
class BookView;
}

namespace bench {

// A book wrapped by hand at about seventy columns, as archive books are: paragraphs of a few
// lines filled word by word, sentences running over line ends, a blank line between paragraphs.
void writeWrappedBook(const QString& path, qint64 size);

// What reflowing a large book costs with its lines joined and not, side by side: a change of
// width and of font size, joining and parting the lines, the idle joining (its whole and its
// longest slice) and a key typed, each checked to keep the reader at the same words. Prints a
// table; `plain` is a book whose lines all end a sentence, joined only because it is asked to be.
// With runEarlier, the cases of an earlier program run by turns with these, and every change is
// set against its width change.
void benchReflow(const QString& plain, const QString& wrapped, const CaseRunner& runCase,
    const CaseRunner* runEarlier, QTextStream& out);

// The cases, each in a process of its own with the view in its window: the reflows; and a book
// opened to its first paint, its lines joined as its wrapping says or left as they are.
int reflowCase(bookview::BookView& view, const QString& path);
int openWrappedCase(bookview::BookView& view, const QString& path, bool joinAsWrapped);

} // namespace bench
