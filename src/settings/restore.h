// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/readingplace.h"
#include "settingsfile/settingsreader.h"

#include <optional>

class QWidget;

namespace bookview {
class BookView;
}

namespace settingsfile {
struct ReadingState;
}

namespace settings {

// The settings file as the restore read it, for the steps after the book is loaded.
struct RestoredSettings {
    // False when there is no settings file yet (the first run): nothing was changed.
    bool found = false;
    settingsfile::ParsedSettings parsed;

    // Whether the file names a book to show: the state's book.
    bool namesBook() const;
};

// Brings back what the last run remembered up to the book, in the file's order: folder and book
// into the state, the view's font size, the window's place and size. Until the book is shown,
// the place stored for it is the state's kept place. Throws when the file cannot be read,
// having changed nothing. The book itself is the caller's to load, then showRestoredPlace and
// finishRestore complete the restore.
RestoredSettings restoreUpToBook(
    bookview::BookView& view, QWidget& window, settingsfile::ReadingState& state);

// Once the named book is loaded: the reading position, shown near the top of the view, replaces
// the kept place. Where the book's remembered place is that position, the page it was read on
// comes back too.
void showRestoredPlace(bookview::BookView& view, settingsfile::ReadingState& state,
    const RestoredSettings& restored,
    const std::optional<settingsfile::PlaceOnPage>& remembered = std::nullopt);

// Throws for the line that stopped the read, if one did: the lines before it are applied.
void finishRestore(const RestoredSettings& restored);

// Places the window as the settings file says, as the restore would, for a window about to be
// shown: it then first appears where the restore leaves it. Silent: the restore that follows
// says what went wrong. Returns whether the window stands at the place remembered, rather than
// one the program chose (see restoreWindowPlacement).
bool placeWindowAsRemembered(QWidget& window);

// The book that the settings file names, for reading it ahead while the program starts; empty
// when there is none, or the file cannot be read. Needs no application object yet.
QString rememberedBook();

} // namespace settings
