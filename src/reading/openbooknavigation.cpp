// SPDX-License-Identifier: GPL-3.0-or-later
// Finding one's way in the open book: Find, its chapters, and back and forward over the jumps.
#include "reading/openbook.h"

#include "bookview/bookview.h"
#include "commands/contentsfinder.h"
#include "commands/resultfinder.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

namespace reading {

namespace {
    commands::JumpPoint jumpPointOf(const bookview::BookView& view)
    {
        return { view.anchorPosition(), view.cursorPosition(), view.topPosition() };
    }
}

void OpenBook::find(const QString& searched)
{
    searchText = searched;
    pointBeforeSearch = jumpPointOf(view);
    finder->findFirst(searchText);
}

void OpenBook::findAgain(commands::Direction direction)
{
    pointBeforeSearch = jumpPointOf(view);
    finder->findAgain(searchText, direction);
}

// The jump is from where the reader was when they asked, once the search is done.
void OpenBook::showFound(const QString& message)
{
    searchingMessage.clear();
    recordJumpFrom(pointBeforeSearch);
    say(message);
}

void OpenBook::showSearchProgress(int percent)
{
    searchingMessage = tr("Searching… %1 %").arg(percent);
    say(QString());
}

const std::vector<book::Heading>& OpenBook::headings() const { return contentsFinder->headings(); }

// The heading becomes the top line, with the caret before it and nothing selected.
void OpenBook::goToHeading(qsizetype position)
{
    recordJump();
    view.setCursorPosition(position);
    view.showAtTop(position);
    emit statusChanged();
}

void OpenBook::goToNextChapter()
{
    if (!isShown() || !contentsFinder->isDone() || headings().empty())
        return say(tr("No chapters found"));
    const qsizetype top = view.topPosition();
    const auto next = std::upper_bound(headings().begin(), headings().end(), top,
        [](qsizetype position, const book::Heading& heading) {
            return position < heading.position;
        });
    if (next == headings().end())
        return say(tr("This is the last chapter"));
    goToHeading(next->position);
}

void OpenBook::goToPreviousChapter()
{
    if (!isShown() || !contentsFinder->isDone() || headings().empty())
        return say(tr("No chapters found"));
    const book::Heading* current = book::headingAt(headings(), view.topPosition());
    if (!current || current == &headings().front())
        return say(tr("This is the first chapter"));
    goToHeading((current - 1)->position);
}

QString OpenBook::chapterName() const
{
    if (!contentsFinder->isDone())
        return QString();
    const std::vector<book::Heading>& found = contentsFinder->headings();
    const book::Heading* heading = book::headingAt(found, view.topPosition());
    if (!heading)
        return QString();
    const book::Heading* volume = book::volumeOf(found, *heading);
    return volume ? volume->title + QStringLiteral(" › ") + heading->title : heading->title;
}

void OpenBook::recordJump()
{
    if (!isShown())
        return;
    jumps.recordJump(jumpPointOf(view));
    emit jumpsChanged();
}

// A search that found nothing, or found the selection itself, left the reader where they were.
void OpenBook::recordJumpFrom(const commands::JumpPoint& left)
{
    if (!isShown() || jumpPointOf(view) == left)
        return;
    jumps.recordJump(left);
    emit jumpsChanged();
}

void OpenBook::goBack()
{
    if (const auto point = jumps.back(jumpPointOf(view)))
        showJumpPoint(*point);
}

void OpenBook::goForward()
{
    if (const auto point = jumps.forward(jumpPointOf(view)))
        showJumpPoint(*point);
}

void OpenBook::showJumpPoint(const commands::JumpPoint& point)
{
    view.setSelection(point.anchor, point.cursor);
    view.showAtTop(point.top);
    emit jumpsChanged();
    emit statusChanged();
}

// A drag of the scroll bar over more than a screen is a jump from where it began.
void OpenBook::noteScrollBarDrag(bool pressed)
{
    const QScrollBar* bar = view.verticalScrollBar();
    if (pressed) {
        pointAtDragStart = jumpPointOf(view);
        dragStartValue = bar->value();
    } else if (std::abs(bar->value() - dragStartValue) > bar->pageStep()) {
        recordJumpFrom(pointAtDragStart);
    }
}

} // namespace reading
