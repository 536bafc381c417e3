// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreadahead.h"
#include "book/bookreading.h"

class QWidget;

namespace bookview {
class BookView;
}

namespace settingsfile {
struct ReadingState;
}

// Brings back what the last run remembered, in the file's order: folder and book, the view's
// font size, the window's place and size, the book itself and the reading position, shown near
// the top of the view. The lines up to the first one that cannot be read are applied. Returns
// whether it showed a book: false, having changed nothing, when there is no settings file yet
// (the first run), and false when the file names no book. Throws on anything else that goes
// wrong, leaving applied what was applied before; a book that cannot be loaded leaves its stored
// place in the state's kept place.
//
// readAhead, when given, holds the book as it was read while the window was made.
bool restoreReading(bookview::BookView& view, QWidget& window, settingsfile::ReadingState& state,
    const book::ReadProgress& progress = book::ReadProgress(),
    book::BookReadAhead* readAhead = nullptr);
