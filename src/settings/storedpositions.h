#pragma once

namespace bookview {
class BookView;
}

// The view's selection in the settings file's units: UTF-16 code units with every line break
// as two (CR LF), where the view counts one. Only the settings handlers speak these units.
namespace settings {

int storedFromView(const bookview::BookView& view, int viewPosition);
// A stored position inside a CR LF pair falls on the end of its line, one inside a character
// beyond the Basic Multilingual Plane before the character, one beyond the text on its end.
int viewFromStored(const bookview::BookView& view, int stored);

int storedSelectionStart(const bookview::BookView& view);
int storedSelectionLength(const bookview::BookView& view);
// Collapses the selection to a caret at the position and scrolls it into view.
void setStoredSelectionStart(bookview::BookView& view, int stored);
// Selects from the current selection start over that many positions, without scrolling.
void setStoredSelectionLength(bookview::BookView& view, int stored);

} // namespace settings
