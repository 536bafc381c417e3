// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
bool restore(bookview::BookView& view, QWidget& window, commands::ReadingState& state,
    const book::ReadProgress& progress = book::ReadProgress());

} // namespace settings
