// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace bookview {
class BookView;
}

namespace commands {

// The "Find" prompt: the text to search for, empty when the reader cancels.
QString askSearchText(QWidget* owner);

// Gives the view the focus and selects the first occurrence of searchText in its whole text,
// its line shown near the top, with the caret at its end. Returns false, changing nothing, when
// there is none or searchText is empty.
bool selectFirstResult(bookview::BookView& view, const QString& searchText);

// Selects the occurrence that starts at start, its line shown near the top as Find shows it,
// leaving the keyboard focus where it is.
void showResult(bookview::BookView& view, qsizetype start, qsizetype length);
// The same, giving the view the focus, as a Find that found it does.
void selectResult(bookview::BookView& view, qsizetype start, qsizetype length);

enum class Direction { Next, Previous };

// Selects the next occurrence after the start of the selection, or the last one before it, going
// on from the other end of the book when it passes one, as selectFirstResult selects. Returns
// what the reader is to be told: that the text was not found (the selection then stays), that
// the search went round the book, or nothing.
QString findAgain(bookview::BookView& view, const QString& searchText, Direction direction);

// What the reader is told when the text is nowhere in the book.
QString notFoundMessage(const QString& searchText);
// What the reader is told when a search went round the book to find the text.
QString wentRoundMessage(Direction direction);

} // namespace commands
