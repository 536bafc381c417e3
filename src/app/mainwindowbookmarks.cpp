// SPDX-License-Identifier: GPL-3.0-or-later
// Bookmarks: marking places in a book, the Bookmarks panel, and finding a place again by its
// words once the book has been edited.
#include "app/bookmarkspanel.h"
#include "app/contentspanel.h"
#include "app/mainwindow.h"
#include "book/anchor.h"
#include "bookview/bookview.h"
#include "settings/bookmarksfile.h"
#include "settings/storedpositions.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

// Lets the reader mark places in the book shown, list them in a panel and return to them. The
// marks sit in one store, under each book's absolute path. Adding or removing a mark edits a copy
// of the book's list and hands the whole list to keepBookmarks, which stores it, saves it and
// refreshes the panel. The contents panel and the View menu must exist before createBookmarks
// runs, since it uses both.
void MainWindow::createBookmarks()
{
    bookmarksPanel = new BookmarksPanel(this);
    bookmarksPanel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Both lead through the book: they share one side as tabs rather than squeeze the text from
    // both.
    addDockWidget(Qt::LeftDockWidgetArea, bookmarksPanel);
    tabifyDockWidget(contentsPanel, bookmarksPanel);
    bookmarksPanel->hide();
    connect(bookmarksPanel, &BookmarksPanel::chosen, this, &MainWindow::goToBookmark);
    connect(bookmarksPanel, &BookmarksPanel::removed, this, &MainWindow::removeBookmark);
    // Emitted after a book opens, is read again or fails to open, so the list matches whichever
    // book is then shown.
    connect(this, &MainWindow::bookSettled, this,
        [this] { bookmarksPanel->showBookmarks(bookmarksOfBook()); });

    bookmarksAction = new QAction(tr("Bookmarks"), this);
    bookmarksAction->setObjectName(QStringLiteral("bookmarksAction"));
    bookmarksAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(bookmarksAction, &QAction::triggered, this, [this] {
        bookmarksPanel->showBookmarks(bookmarksOfBook());
        bookmarksPanel->showAndFocus();
    });
    addAction(bookmarksAction);
    toggleBookmarkAction = new QAction(tr("Add or Remove Bookmark"), this);
    toggleBookmarkAction->setObjectName(QStringLiteral("toggleBookmarkAction"));
    toggleBookmarkAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(toggleBookmarkAction, &QAction::triggered, this, &MainWindow::toggleBookmark);
    addAction(toggleBookmarkAction);
    viewMenu->addAction(bookmarksAction);
    viewMenu->addAction(toggleBookmarkAction);
}

// The file is read at the first call only; later calls return the same object, so a change made
// through the reference is seen by the next caller.
settingsfile::Bookmarks& MainWindow::bookmarkStore()
{
    if (!bookmarks)
        bookmarks = settings::loadBookmarks();
    return *bookmarks;
}

// Empty also while state.keptPlace is set, since isBookShown() is then false even with a book
// named.
std::vector<settingsfile::Bookmark> MainWindow::bookmarksOfBook()
{
    if (!isBookShown())
        return {};
    return bookmarkStore().of(QFileInfo(state.book).absoluteFilePath());
}

// The list given becomes the book's whole list, so callers pass the marks that stay as well.
void MainWindow::keepBookmarks(std::vector<settingsfile::Bookmark> marks, const QString& message)
{
    bookmarkStore().set(QFileInfo(state.book).absoluteFilePath(), std::move(marks),
        QDateTime::currentMSecsSinceEpoch());
    settings::saveBookmarks(bookmarkStore());
    // Read back from the store, since marks has been moved from by now.
    bookmarksPanel->showBookmarks(bookmarksOfBook());
    lastMessage = message;
    updateStatusLine();
}

// The reading place marked, or the bookmark already there taken away.
void MainWindow::toggleBookmark()
{
    if (!isBookShown())
        return;
    const settingsfile::ReadingPlace place = settings::readingPlace(*bookView);
    std::vector<settingsfile::Bookmark> marks = bookmarksOfBook();
    // Only the start is compared, so a mark with the same start counts as this one even if the
    // rest of its place differs.
    const auto there = std::find_if(marks.begin(), marks.end(),
        [&](const settingsfile::Bookmark& mark) { return mark.place.start == place.start; });
    if (there != marks.end()) {
        marks.erase(there);
        return keepBookmarks(std::move(marks), tr("Bookmark removed"));
    }
    // The stored start must become a view position before it can index the text; goToBookmark
    // searches for these words later.
    const QString words = bookView->textBuffer().mid(
        settings::viewFromStored(*bookView, place.start), settingsfile::Bookmarks::wordsKept);
    marks.insert(marks.begin(),
        settingsfile::Bookmark { place, words, QDateTime::currentMSecsSinceEpoch() });
    keepBookmarks(std::move(marks), tr("Bookmark added"));
}

void MainWindow::removeBookmark(const settingsfile::Bookmark& removed)
{
    std::vector<settingsfile::Bookmark> marks = bookmarksOfBook();
    marks.erase(std::remove(marks.begin(), marks.end(), removed), marks.end());
    keepBookmarks(std::move(marks), tr("Bookmark removed"));
}

// A book edited since the mark was made may hold its words elsewhere: the mark goes with them.
void MainWindow::goToBookmark(const settingsfile::Bookmark& mark)
{
    settingsfile::ReadingPlace place = mark.place;
    const qsizetype marked = settings::viewFromStored(*bookView, place.start);
    const qsizetype found = book::findAnchor(bookView->textBuffer(), marked, mark.words);
    // With the mark at 500 and its words found at 620, the start becomes the stored form of 620; a
    // result of -1 or 500 leaves it alone.
    if (found >= 0 && found != marked)
        place.start = settings::storedFromView(*bookView, int(found));
    // Before the view moves, because it records the current place, the one Back returns to.
    recordJump();
    settings::showReadingPlace(*bookView, place);
}
