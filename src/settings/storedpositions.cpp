// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/storedpositions.h"

#include "book/textpositions.h"
#include "bookview/bookview.h"

#include <algorithm>
#include <climits>

namespace settings {

int storedFromView(const bookview::BookView& view, int viewPosition)
{
    const document::TextBuffer& text = view.textBuffer();
    // Both numbers are taken in the text as read, so typed text shifts neither. With two line
    // breaks before it, position 10 there is stored as 12.
    const qsizetype asRead = text.positionAsRead(viewPosition);
    return book::storedFromView(int(asRead), int(text.paragraphAtAsRead(asRead)));
}

int viewFromStored(const bookview::BookView& view, int stored)
{
    const document::TextBuffer& text = view.textBuffer();
    const int position = book::viewFromStored(stored, int(text.paragraphCount()), int(text.size()),
        [&text](int line) { return int(text.paragraphStart(line)); });
    // A stored number can point between the two halves of a surrogate pair; going back to its
    // start keeps a selection from splitting the character.
    return int(book::startOfCharacter(position, [&text](qsizetype unit) { return text.at(unit); }));
}

int storedSelectionStart(const bookview::BookView& view)
{
    return storedFromView(view, int(view.selectionStart()));
}

int storedSelectionLength(const bookview::BookView& view)
{
    // Each end is converted by itself, since the breaks between them count double: "a", a break
    // and "b" are 3 in the view and 4 here.
    return storedFromView(view, int(view.selectionEnd()))
        - storedFromView(view, int(view.selectionStart()));
}

void setStoredSelectionLength(bookview::BookView& view, int stored)
{
    const int start = storedSelectionStart(view);
    // The cap keeps start plus length from overflowing an int, and a negative length selects
    // nothing.
    const int end = viewFromStored(view, start + std::max(0, std::min(stored, INT_MAX - start)));
    view.setSelection(view.selectionStart(), end);
}

settingsfile::ReadingPlace readingPlace(const bookview::BookView& view)
{
    if (view.isLineOnScreen(view.selectionStart()))
        return { storedSelectionStart(view), storedSelectionLength(view) };
    return { storedFromView(view, int(view.topPosition())), 0 };
}

settingsfile::PlaceOnPage placeOnPage(const bookview::BookView& view)
{
    return { readingPlace(view), storedFromView(view, int(view.topPosition())) };
}

void showReadingPlace(bookview::BookView& view, settingsfile::ReadingPlace place, int top)
{
    const int start = viewFromStored(view, std::max(0, place.start));
    // The cursor goes first, as setStoredSelectionLength measures from the current selection
    // start.
    view.setCursorPosition(start);
    setStoredSelectionLength(view, place.length);
    if (top >= 0) {
        view.showAtTop(viewFromStored(view, top));
        // The old page may no longer hold the place, say in a smaller window; then the place
        // itself is brought into view below.
        if (view.viewport()->rect().contains(view.cursorRect(start)))
            return;
    }
    view.showNearTop(start, view.hasSelection() ? 1 : 0);
}

} // namespace settings
