// SPDX-License-Identifier: GPL-3.0-or-later
// Back and forward over the jumps through a book, as in a web browser.
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "platform/standardkeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <cstdlib>

void MainWindow::createJumpActions()
{
    backAction = new QAction(tr("Back"), this);
    backAction->setObjectName(QStringLiteral("backAction"));
    backAction->setShortcuts(
        platform::keysWith(QKeySequence::Back, { QKeySequence(Qt::ALT | Qt::Key_Left) }));
    connect(backAction, &QAction::triggered, this, &MainWindow::goBack);
    addAction(backAction);

    forwardAction = new QAction(tr("Forward"), this);
    forwardAction->setObjectName(QStringLiteral("forwardAction"));
    forwardAction->setShortcuts(
        platform::keysWith(QKeySequence::Forward, { QKeySequence(Qt::ALT | Qt::Key_Right) }));
    connect(forwardAction, &QAction::triggered, this, &MainWindow::goForward);
    addAction(forwardAction);

    QScrollBar* bar = bookView->verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, [this] { noteScrollBarDrag(true); });
    connect(bar, &QScrollBar::sliderReleased, this, [this] { noteScrollBarDrag(false); });
}

void MainWindow::recordJump()
{
    if (isBookShown())
        jumps.recordJump(viewPlace());
}

// A search that found nothing, or found the selection itself, left the reader where they were.
void MainWindow::recordJumpFrom(const commands::ViewPlace& left)
{
    if (isBookShown() && viewPlace() != left)
        jumps.recordJump(left);
}

void MainWindow::goBack()
{
    if (const auto place = jumps.back(viewPlace()))
        showViewPlace(*place);
}

void MainWindow::goForward()
{
    if (const auto place = jumps.forward(viewPlace()))
        showViewPlace(*place);
}

commands::ViewPlace MainWindow::viewPlace() const
{
    return { bookView->anchorPosition(), bookView->cursorPosition(), bookView->topPosition() };
}

void MainWindow::showViewPlace(const commands::ViewPlace& place)
{
    bookView->setSelection(place.anchor, place.cursor);
    bookView->showAtTop(place.top);
    updateStatusLine();
}

// Ctrl+Home and Ctrl+End leave the page being read for the book's ends.
void MainWindow::noteJumpKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key == QKeySequence::MoveToStartOfDocument || key == QKeySequence::MoveToEndOfDocument
        || key == QKeySequence::SelectStartOfDocument || key == QKeySequence::SelectEndOfDocument)
        recordJump();
}

// A drag of the scroll bar over more than a screen is a jump from where it began.
void MainWindow::noteScrollBarDrag(bool pressed)
{
    const QScrollBar* bar = bookView->verticalScrollBar();
    if (pressed) {
        placeAtDragStart = viewPlace();
        dragStartValue = bar->value();
    } else if (std::abs(bar->value() - dragStartValue) > bar->pageStep() && isBookShown()) {
        jumps.recordJump(placeAtDragStart);
    }
}
