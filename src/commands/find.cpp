// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/find.h"

#include "book/textsearch.h"
#include "bookview/bookview.h"
#include "platform/inputbox.h"
#include "platform/waitcursor.h"

#include <QCoreApplication>

namespace commands {

namespace {

    // A search goes through the whole text: what is not decoded yet of a book, it decodes as it
    // goes, or waits for, as the wait cursor says; it never answers from part of the book.
    template <typename Search> auto searchWhole(const bookview::ShownText& text, Search search)
    {
        std::optional<platform::WaitCursor> cursor;
        if (!text.isComplete())
            cursor.emplace();
        return search(text);
    }

} // namespace

void showResult(bookview::BookView& view, qsizetype start, qsizetype length)
{
    view.setSelection(start, start + length);
    // A line of the text before it shows where the passage stands, not what leads to it.
    view.showNearTop(start, 1);
    view.repaint();
}

void selectResult(bookview::BookView& view, qsizetype start, qsizetype length)
{
    view.setFocus(Qt::OtherFocusReason);
    showResult(view, start, length);
}

QString askSearchText(QWidget* owner)
{
    return platform::inputBox(owner, QCoreApplication::translate("Find", "Find"),
        QCoreApplication::translate("Find", "Input"), QString());
}

bool selectFirstResult(bookview::BookView& view, const QString& searchText)
{
    const std::optional<book::ResultSpan> found = searchWhole(view.shownText(),
        [&](const bookview::ShownText& text) { return book::firstResult(text, searchText); });
    if (!found)
        return false;
    selectResult(view, found->start, found->length);
    return true;
}

QString findAgain(bookview::BookView& view, const QString& searchText, Direction direction)
{
    // Past the occurrence selected now, but not past one that starts at the caret.
    const qsizetype from = view.selectionStart() + (view.hasSelection() ? 1 : 0);
    const std::optional<book::FoundResult> found
        = searchWhole(view.shownText(), [&](const bookview::ShownText& text) {
              return direction == Direction::Next
                  ? book::nextResult(text, searchText, from)
                  : book::previousResult(text, searchText, view.selectionStart());
          });
    if (!found)
        return notFoundMessage(searchText);
    selectResult(view, found->occurrence.start, found->occurrence.length);
    return found->wrapped ? wentRoundMessage(direction) : QString();
}

QString notFoundMessage(const QString& searchText)
{
    return QCoreApplication::translate("Find", "\u201C%1\u201D not found").arg(searchText);
}

QString wentRoundMessage(Direction direction)
{
    return direction == Direction::Next
        ? QCoreApplication::translate("Find", "Passed the end of the book, went on from the top")
        : QCoreApplication::translate("Find", "Passed the start of the book, went on from the end");
}

} // namespace commands
