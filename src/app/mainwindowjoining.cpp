// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include "bookview/bookview.h"
#include "settings/storefile.h"

#include <QAction>
#include <QMenu>
#include <utility>

// Ctrl+J: the book's line breaks inside paragraphs shown as spaces, or as the file has them.
void MainWindow::createJoinLinesAction()
{
    joinLinesAction = viewMenu->addAction(tr("Join Wrapped Lines"));
    joinLinesAction->setObjectName(QStringLiteral("joinLinesAction"));
    joinLinesAction->setCheckable(true);
    joinLinesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    joinLinesAction->setShortcutVisibleInContextMenu(true);
    addAction(joinLinesAction);
    connect(joinLinesAction, &QAction::triggered, this, &MainWindow::chooseJoinedLines);
    connect(bookView, &bookview::BookView::joiningDone, this, &MainWindow::reportNothingJoined);
}

void MainWindow::joinLinesOf(const QString& book)
{
    joinAsked = false;
    const std::optional<bool> chosen
        = bookChoices().choiceFor(settings::storeKeyOf(book)).joinLines;
    const bool on = chosen ? *chosen : bookView->wrapping().joined;
    bookView->setLinesJoined(on);
    joinLinesAction->setChecked(on);
}

// The choice is the reader's from now on, for this book alone, until they change it again.
void MainWindow::chooseJoinedLines(bool on)
{
    if (!isBookShown()) {
        joinLinesAction->setChecked(false);
        return;
    }
    lastMessage.clear();
    joinAsked = on;
    bookView->setLinesJoined(on);
    changeBookChoice(state.book, [on](settingsfile::BookChoice& choice) { choice.joinLines = on; });
    updateStatusLine();
}

// Asked to join a book's lines, the view found none to join (a book of a sentence a line, a
// paragraph a line): the reader is told, rather than left to wonder whether the key worked.
void MainWindow::reportNothingJoined()
{
    if (!std::exchange(joinAsked, false) || !bookView->linesJoined()
        || !bookView->joinedStarts().empty())
        return;
    lastMessage = tr("No wrapped lines to join");
    updateStatusLine();
}
