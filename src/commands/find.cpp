#include "commands/find.h"

#include "book/textsearch.h"
#include "platform/inputbox.h"
#include "platform/memo.h"

namespace commands {

void findInBook(QWidget* owner, platform::Memo& memo)
{
    const QString searchText
        = platform::inputBox(owner, QStringLiteral("Find"), QStringLiteral("Input"), QString());
    selectFirstOccurrence(memo, searchText);
}

bool selectFirstOccurrence(platform::Memo& memo, const QString& searchText)
{
    const QString book = memo.text();
    const std::optional<Occurrence> found = firstOccurrence(book, searchText);
    if (!found)
        return false;
    // The view's text and its document count alike (one unit a line break), so the match is
    // a view position; the selection is set in stored units, where a break counts two.
    const int start = memo.storedFromView(static_cast<int>(found->start));
    const int end = memo.storedFromView(static_cast<int>(found->start + found->length));
    memo.setFocus(Qt::OtherFocusReason);
    memo.setSelStart(start);
    memo.setSelLength(end - start);
    memo.repaint();
    return true;
}

} // namespace commands
