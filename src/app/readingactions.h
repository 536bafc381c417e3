// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class FullScreen;
class QAction;
class QMenu;
class QWidget;

namespace bookview {
class BookView;
}

namespace commands {
class TextLook;
}

namespace reading {
class OpenBook;
}

// The reading comforts and the reading mode, in the View menu and on the window for their keys:
// the text's size, the night page and full screen (in the view's context menu too), the book's
// wrapped lines joined, and reading only.
class ReadingActions : public QObject {
    Q_OBJECT
public:
    ReadingActions(
        QWidget& window, bookview::BookView& view, reading::OpenBook& book, QMenu& viewMenu);

    commands::TextLook& textLook() const { return *look; }
    FullScreen& fullScreen() const { return *full; }
    QAction* joinLines() const { return joinLinesAction; }

signals:
    // The reader chose to read only, or to type again.
    void readOnlyChanged();

private:
    void addTextSizeActions();
    void addJoinLinesAction(reading::OpenBook& book);
    void addReadOnlyAction();

    QWidget& window;
    bookview::BookView& view;
    QMenu& viewMenu;
    commands::TextLook* look;
    FullScreen* full;
    QAction* joinLinesAction;
};
