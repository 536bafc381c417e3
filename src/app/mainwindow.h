// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreading.h"
#include "commands/bookloader.h"
#include "commands/jumphistory.h"
#include "settings/restore.h"
#include "settingsfile/bookchoices.h"
#include "settingsfile/bookmarks.h"
#include "settingsfile/readinghistory.h"
#include "settingsfile/readingstate.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>

class EncodingMenu;
class ContentsPanel;
class FullScreen;
class NormalFrame;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class BookmarksPanel;
class ResultsPanel;
class SidePanel;

namespace bookview {
class BookView;
}

namespace commands {
class ContentsFinder;
class OccurrenceFinder;
class TextLook;
}

// The one window: its design, and a switchboard from its menu and events to the commands.
class MainWindow : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading)
public:
    explicit MainWindow(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    // A book named on the command line: opened right after the restore of the start, in the
    // encoding named with it, which is then remembered for the book.
    void setBookToOpen(const QString& path, const QByteArray& encoding = QByteArray());
    // The remembered book as it is read while the window is made, for the restore to take: the
    // program is starting, and the window appears as the reader left it.
    void setReadAhead(QFuture<commands::ReadResult> reading, const QString& path,
        const QByteArray& encoding = QByteArray());
    // The readers' choices per book, as start-up read them for the remembered book: not read
    // again.
    void setBookChoices(settingsfile::BookChoices read) { choices = std::move(read); }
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
    // Whether a book is being read, or the start-up's restore is still under way.
    bool isLoading() const;

signals:
    // A book that was asked for is shown, at its place, or could not be opened: the window
    // waits for nothing more.
    void bookSettled();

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
    void createLoader();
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
    void beginRestore();
    void restoreBook(const book::BookText& text);
    bool finishRestore(bool applyRest);
    void maximizeAsRemembered();
    void saveSettings();
    void saveAll();
    void showCaption();
    bool takeFileDrop(QEvent* event);
    bool takeBookListKey(QEvent* event);

    // Opening a book, by any route: it is read aside, and once it is, what follows a book that
    // opened (its remembered place, the caption, the list's current item).
    enum class Opening { Listed, FromOutside, Restore, Reload };
    void startOpening(const QString& path, Opening opening, bool named = true);
    void showOpenedBook(const QString& path, const book::BookText& text);
    void reportFailedOpen(const QString& path, book::FileError::Reason reason);
    void showReadingProgress(int percent);
    void showBookText(const book::BookText& text);

    // The encoding of the book shown, in mainwindowencoding.cpp: the menu, the reader's choice
    // for each book, and the book read again in it at the same line.
    void createEncodingMenu();
    void chooseEncoding(const QByteArray& encoding);
    void rememberEncoding(const QString& book, const QByteArray& encoding);
    void changeBookChoice(
        const QString& book, const std::function<void(settingsfile::BookChoice&)>& change);
    void showReloadedBook(const book::BookText& text);
    settingsfile::BookChoices& bookChoices();
    EncodingMenu* encodingMenu;
    std::optional<settingsfile::BookChoices> choices;
    book::TextEncoding shownEncoding;
    QByteArray bookToOpenEncoding;
    // Where the reader was, by line and column, while the book is read again in another
    // encoding, or by a scan.
    struct LinePlace {
        qsizetype anchorLine, anchorColumn, cursorLine, cursorColumn, topLine, topColumn;
    };
    LinePlace placeToKeep {};
    void keepLinePlace();
    void releaseHeldPaint();
    void reportUnreadableBook();
    void rescanBook();
    bool isBookShown() const;
    void rememberPlace();
    void keepPlace(const QString& book, const settingsfile::PlaceOnPage& place);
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
    bool saved = false;
    // The start-up, in order: the window is made; the restore begins as the window is first
    // shown, when the remembered book was read ahead (its painting then held until the book is
    // read, or a moment at most, so that its first paint shows the book), else at the first
    // activation; once its book is shown or has failed, the book named on the command line opens.
    enum class StartUp { Made, RestoringAtShow, RestoringAtActivation, Done };
    StartUp startUp = StartUp::Made;
    bool activatedBefore = false;
    // Whether the window, placed before it was first shown, stands where the settings file put
    // it: a place of the program's own is fitted onto the screen again once the frame is known.
    bool placeRemembered = false;
    NormalFrame* normalFrame;
    // What is being read, and for which route.
    commands::BookLoader* loader = nullptr;
    Opening opening = Opening::Listed;
    bool openingNamed = false;
    std::optional<settings::RestoredSettings> restoring;
    QString bookToOpen;
    bool readAhead = false;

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

    // Joining a hand-wrapped book's lines (mainwindowjoining.cpp).
    void createJoinLinesAction();
    // As the reader chose for the book, else as the book's own lines say.
    void joinLinesOf(const QString& book);
    void chooseJoinedLines(bool on);
    void reportNothingJoined();
    QAction* joinLinesAction;
    // The reader pressed Ctrl+J to join the lines, and they are being joined.
    bool joinAsked = false;
    commands::TextLook* textLook;
    FullScreen* fullScreen;

    // The panels beside the text.
    std::array<SidePanel*, 3> sidePanels() const;
    void reopenPanels();
    void rememberOpenPanels();

    // Find, next and previous, searched aside in a large book, in mainwindowfind.cpp.
    void createFinder();
    void showFound(const QString& message);
    void showSearchProgress(int percent);
    void forgetSearch();
    commands::OccurrenceFinder* finder;
    commands::ViewPlace placeBeforeSearch;
    QString searchingMessage;

    // Every result of a search at once, in mainwindowresults.cpp.
    void createResultsPanel();
    ResultsPanel* resultsPanel;
    QAction* findAllAction;

    // Bookmarks, in mainwindowbookmarks.cpp.
    void createBookmarks();
    settingsfile::Bookmarks& bookmarkStore();
    std::vector<settingsfile::Bookmark> bookmarksOfBook();
    void keepBookmarks(std::vector<settingsfile::Bookmark> marks, const QString& message);
    void toggleBookmark();
    void removeBookmark(const settingsfile::Bookmark& removed);
    void goToBookmark(const settingsfile::Bookmark& mark);
    BookmarksPanel* bookmarksPanel;
    QAction* bookmarksAction;
    QAction* toggleBookmarkAction;
    std::optional<settingsfile::Bookmarks> bookmarks;
    // The books last read, from any folder, in mainwindowplaces.cpp.
    void createRecentBooksAction();
    void showRecentBooks();
    QAction* recentBooksAction;

    // The book's chapters in a panel beside the text, in mainwindowcontents.cpp.
    void createContents();
    void startContents(const book::BookText& text);
    void showHeadings();
    void showContents(bool shown);
    void goToHeading(qsizetype position);
    void followTopInContents();
    QString chapterName() const;
    void moveFoundWith(const book::TextEdit& edit);
    ContentsPanel* contentsPanel;
    QAction* contentsAction;
    commands::ContentsFinder* contentsFinder;

    // Back and forward over the jumps in the book shown, in mainwindowjumps.cpp. Whatever
    // jumps (a chapter, Ctrl+Home, a long drag of the scroll bar) first calls recordJump; a
    // search, which may find nothing, calls recordJumpFrom the place it left once it is done.
    void createJumpActions();
    void recordJump();
    void recordJumpFrom(const commands::ViewPlace& left);
    void goBack();
    void goForward();
    commands::ViewPlace viewPlace() const;
    void showViewPlace(const commands::ViewPlace& place);
    void noteJumpKey(QEvent* event);
    void noteScrollBarDrag(bool pressed);
    commands::JumpHistory jumps;
    QAction* backAction;
    QAction* forwardAction;
    commands::ViewPlace placeAtDragStart;
    int dragStartValue = 0;
};
