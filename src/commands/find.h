#pragma once

#include <QString>

class QWidget;

namespace bookview {
class BookView;
}

namespace commands {

// Find: asks for a text in the "Find" prompt and selects its first occurrence in the view.
// Cancel, an empty text or no occurrence change nothing and report nothing.
void find(QWidget* owner, bookview::BookView& view);

// Gives the view the focus and selects the first occurrence of searchText in its whole text,
// scrolled into view, with the caret at its end. Returns false, changing nothing, when there is
// none or searchText is empty.
bool selectFirstOccurrence(bookview::BookView& view, const QString& searchText);

} // namespace commands
