// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/readingplace.h"

namespace bookview {
class BookView;
}

// The view's selection in the settings file's units: UTF-16 code units with every line break
// as two (CR LF), where the view counts one. Only the settings handlers speak these units.
// A stored position is one in the book's text as read from its file, which is never written
// back: typing in the view moves none.
namespace settings {

// A position inside typed text is stored as the place where it was typed.
int storedFromView(const bookview::BookView& view, int viewPosition);
// Into the text as shown, which is the text as read while it is unedited, as a book just opened
// is. A stored position inside a CR LF pair falls on the end of its line, one inside a
// character beyond the Basic Multilingual Plane before the character, one beyond the text on
// its end.
int viewFromStored(const bookview::BookView& view, int stored);

int storedSelectionStart(const bookview::BookView& view);
int storedSelectionLength(const bookview::BookView& view);
// Selects from the current selection start over that many positions, without scrolling.
void setStoredSelectionLength(bookview::BookView& view, int stored);

// Where the reader is in the view's book: the selection while its start is on screen; once the
// reader has scrolled it out of view, the first character of the top line, with nothing
// selected, so that the place brought back later is the page that was being read.
settingsfile::ReadingPlace readingPlace(const bookview::BookView& view);
// The same, with the page it is read on.
settingsfile::PlaceOnPage placeOnPage(const bookview::BookView& view);
// Selects the place and shows it near the top of the view: a selection below a line of the text
// before it, a caret (a page the reader left) at the very top. Nothing scrolls when its line is
// wholly on screen already. With the page it was read on (a top of 0 or more), that page comes
// back as it was, as long as the place is on it.
void showReadingPlace(bookview::BookView& view, settingsfile::ReadingPlace place, int top = -1);

} // namespace settings
