// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bookmarkspanel.h"

#include "reading/openbook.h"

#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>

// Shows a book's bookmarks in a list and turns clicks, activation and the Delete key into signals
// that carry the bookmark meant. The panel changes no bookmark itself: follow sends the signals to
// the book, and the book's own signals bring the new marks back to showBookmarks. The list's rows
// and the vector `shown` are filled in the same order, so a row number finds its bookmark.
BookmarksPanel::BookmarksPanel(QWidget* parent)
    : SidePanel(tr("Bookmarks"), parent)
{
    setObjectName(QStringLiteral("BookmarksPanel"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("BookmarksList"));
    list->setAccessibleName(tr("Bookmarks"));
    takeKeysOf(list);
    setWidget(list);
    connect(list, &QListWidget::itemActivated, this, &BookmarksPanel::chooseCurrent);
    connect(list, &QListWidget::itemClicked, this, &BookmarksPanel::chooseCurrent);
}

// Meant to be called once for a book: a second call would connect everything again, and each
// choice would then be sent twice.
void BookmarksPanel::follow(reading::OpenBook& book)
{
    connect(this, &BookmarksPanel::chosen, &book, &reading::OpenBook::goToBookmark);
    connect(this, &BookmarksPanel::removed, &book, &reading::OpenBook::removeBookmark);
    const auto update = [this, &book] { showBookmarks(book.bookmarks()); };
    connect(&book, &reading::OpenBook::settled, this, update);
    connect(&book, &reading::OpenBook::bookmarksChanged, this, update);
}

void BookmarksPanel::showBookmarks(const std::vector<settingsfile::Bookmark>& marks)
{
    // Read before the list is cleared, which loses the current row; with no current row it is -1,
    // taken here as 0.
    const int row = std::max(0, list->currentRow());
    shown = marks;
    // Marks of equal time keep the order they came in.
    std::stable_sort(shown.begin(), shown.end(),
        [](const settingsfile::Bookmark& a, const settingsfile::Bookmark& b) {
            return a.time > b.time;
        });
    list->clear();
    for (const settingsfile::Bookmark& mark : shown) {
        QString words = mark.words;
        words.replace(u'\n', u' ');
        list->addItem(words.trimmed().isEmpty() ? tr("(an empty line)") : words.trimmed());
    }
    // The same row stays current, or the last one if the list got shorter: with row 2 of three
    // removed, min(2, 1) selects row 1.
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
}

void BookmarksPanel::showAndFocus()
{
    show();
    raise();
    list->setFocus(Qt::ShortcutFocusReason);
}

void BookmarksPanel::chooseCurrent()
{
    const int row = list->currentRow();
    if (row >= 0 && row < int(shown.size()))
        emit chosen(shown[size_t(row)]);
}

bool BookmarksPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const int row = list->currentRow();
        if (row >= 0 && row < int(shown.size()))
            emit removed(shown[size_t(row)]);
        // Delete is swallowed even when no row is current, so the list itself does not handle it.
        return true;
    }
    return SidePanel::eventFilter(watched, event);
}
