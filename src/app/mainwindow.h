// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreadahead.h"
#include "book/bookreading.h"
#include "settingsfile/readinghistory.h"
#include "settingsfile/readingstate.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <optional>

class FullScreen;
class QAction;
class QLabel;
class QListWidget;
class QMenu;

namespace bookview {
class BookView;
}

namespace commands {
class TextLook;
}

// The one window: its design, and a switchboard from its menu and events to the commands.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    // A book named on the command line: opened right after the restore of the start.
    void setBookToOpen(const QString& path);
    // The remembered book as it is read while the window is made, for the restore to take: the
    // program is starting, and the window appears as the reader left it.
    void setReadAhead(book::BookReadAhead* book);
    // Opens a book named from outside the list (a dropped file, the command line) as a
    // double-click in the list would.
    void openBook(const QString& path);

    // Ends the program as a close through the window manager does, saving the reader's place,
    // with any dialog that is open closed first: a logout or a kill asks for it.
    void closeFromOutside();
    // Saves what a close would, when the program ends without one.
    void saveBeforeExit();

    // Where the reader is, for tests.
    const settingsfile::ReadingState& readingState() const { return state; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createBookView(QWidget* client);
    void createBookList(QWidget* client);
    void createStatusLine();
    void createActions();
    void createFindAgainActions();
    QAction* addMenuAction(const QString& text, const QString& name, void (MainWindow::*handler)());
    void placeWindow();
    void layoutChildren();

    void chooseFolder();
    void showBookList();
    void hideBookList();
    void chooseFont();
    void find();
    void findNext();
    void findPrevious();
    void about();
    void openSelectedBook(const QString& name);
    void restoreSettings();
    void restoreOnce();
    void saveSettings();
    void showCaption();
    bool takeFileDrop(QEvent* event);
    bool takeBookListKey(QEvent* event);

    // Opening a book, by any route: the file work under the guard, then what follows a book
    // that opened (its remembered place, the caption, the list's current item).
    void openWith(const QString& path, const std::function<void(const book::ReadProgress&)>& open);
    bool readBook(const std::function<void(const book::ReadProgress&)>& work,
        bool windowPainted = true, const QString& path = QString());
    void keepWindowPainting(qint64 read, qint64 size);
    void reportUnreadableBook();
    bool isBookShown() const;
    void rememberPlace();
    settingsfile::ReadingHistory& history();
    void markShownBook();
    void updateStatusLine();
    void clearMessageOnNavigation(QEvent* event);

    bookview::BookView* bookView;
    QListWidget* bookList;
    QAction* folderAction;
    QAction* booksAction;
    QAction* fontAction;
    QAction* findAction;
    // The view's settings: the reading comforts and the reading mode. A menu added to it is made
    // before createReadingActions, so that a night page remembered darkens it from the start.
    QMenu* viewMenu;
    QAction* aboutAction;
    QAction* findNextAction;
    QAction* findPreviousAction;
    QLabel* statusLine;

    settingsfile::ReadingState state;
    std::optional<settingsfile::ReadingHistory> readingHistory;
    QString searchText;
    QString lastMessage;
    QString readingMessage;
    bool loading = false;
    QElapsedTimer sinceLastPaint;
    bool closeWhenLoaded = false;
    bool restoringAtStart = false;
    bool restored = false;
    bool activatedBefore = false;
    bool saved = false;
    QString bookToOpen;
    book::BookReadAhead* readAhead = nullptr;

    // Comfort in reading, in mainwindowreading.cpp: text size, night page, full screen, also
    // offered in the view's context menu, and the reading mode.
    void createReadingActions();
    void createReadOnlyAction();
    void setReadOnly(bool on);
    QAction* addReadingAction(
        const QString& text, const QString& name, const QList<QKeySequence>& keys);
    QAction* largerTextAction;
    QAction* smallerTextAction;
    QAction* normalSizeAction;
    QAction* nightPageAction;
    QAction* fullScreenAction;
    QAction* leaveFullScreenAction;
    QAction* readOnlyAction;
    commands::TextLook* textLook;
    FullScreen* fullScreen;
};
