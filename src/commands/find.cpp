#include "commands/find.h"

#include "book/textsearch.h"
#include "bookview/bookview.h"
#include "platform/inputbox.h"

namespace commands {

void find(QWidget* owner, bookview::BookView& view)
{
    const QString searchText
        = platform::inputBox(owner, QStringLiteral("Find"), QStringLiteral("Input"), QString());
    selectFirstOccurrence(view, searchText);
}

bool selectFirstOccurrence(bookview::BookView& view, const QString& searchText)
{
    const std::optional<book::Occurrence> found = book::firstOccurrence(view.text(), searchText);
    if (!found)
        return false;
    view.setFocus(Qt::OtherFocusReason);
    // The start is scrolled into view first; the selection then runs on from it.
    view.setCursorPosition(found->start);
    view.ensureCursorVisible();
    view.setSelection(found->start, found->start + found->length);
    view.repaint();
    return true;
}

} // namespace commands
