// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreadahead.h"
#include "book/bookreading.h"

class QWidget;

namespace bookview {
class BookView;
}

namespace commands {
struct ReadingState;
}

namespace settings {

// Brings back what the last run remembered, in the file's order: folder and book, the view's
// font size, the window's place and size, the book itself and the reading position, shown near
// the top of the view. The lines up to the first one that cannot be read are applied. Returns
// whether it showed a book: false, having changed nothing, when there is no settings file yet
// (the first run), and false when the file names no book. Throws on anything else that goes
// wrong, leaving applied what was applied before; a book that cannot be loaded leaves its stored
// place in the state's kept place.
//
// readAhead, when given, holds the book as it was read while the window was made.
bool restore(bookview::BookView& view, QWidget& window, commands::ReadingState& state,
    const book::ReadProgress& progress = book::ReadProgress(),
    book::BookReadAhead* readAhead = nullptr);

// Places the window as the settings file says, as the restore would, for a window about to be
// shown: it then first appears where the restore leaves it. Silent: the restore that follows
// says what went wrong.
void placeWindowAsRemembered(QWidget& window);

// The book that the settings file names, for reading it ahead while the program starts; empty
// when there is none, or the file cannot be read. Needs no application object yet.
QString rememberedBook();

} // namespace settings
