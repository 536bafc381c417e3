// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/bookmarks.h"

#include "app/sidepanel.h"

#include <vector>

class QListWidget;

namespace reading {
class OpenBook;
}

// The Bookmarks panel beside the text: the bookmarks of the book, newest first, each with the
// first words at its place. Return or a click asks to go there, Delete to remove it.
class BookmarksPanel : public SidePanel {
    Q_OBJECT
public:
    explicit BookmarksPanel(QWidget* parent);

    // Lists the bookmarks of the book open, as they change; one chosen is where the book goes.
    void follow(reading::OpenBook& book);

    void showBookmarks(const std::vector<settingsfile::Bookmark>& marks);
    // Shows the panel with the keyboard in its list.
    void showAndFocus();

signals:
    void chosen(const settingsfile::Bookmark& mark);
    void removed(const settingsfile::Bookmark& mark);

protected:
    void chooseCurrent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QListWidget* list;
    std::vector<settingsfile::Bookmark> shown;
};
