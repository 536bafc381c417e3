// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QMainWindow>
#include <array>
#include <functional>

class BookListBox;
class BookmarksPanel;
class ContentsPanel;
class EncodingMenu;
class NormalFrame;
class QAction;
class QLabel;
class QMenu;
class ReadingActions;
class ResultsPanel;
class SidePanel;

namespace bookview {
class BookView;
}

namespace commands {
struct ReadResult;
}

namespace reading {
class OpenBook;
}

namespace settings {
class BookStores;
}

// The one window: its widgets, menus, panels and keys, over the open book, which does the work.
class MainWindow : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading)
public:
    explicit MainWindow(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    // The start-up's part: a book named on the command line, opened right after the restore of
    // the start in the encoding named with it; the remembered book as it is read while the
    // window is made, for the restore to take, so that the window appears as the reader left it;
    // the stores as start-up read them for it.
    void setBookToOpen(const QString& path, const QByteArray& encoding = QByteArray());
    void setReadAhead(QFuture<commands::ReadResult> reading, const QString& path,
        const QByteArray& encoding = QByteArray());
    void takeStores(settings::BookStores stores);
    // Opens a book named from outside the list (a dropped file, the command line) as a
    // double-click in the list would.
    void openBook(const QString& path);

    // Ends the program as a close through the window manager does, saving the reader's place,
    // with any dialog that is open closed first: a logout or a kill asks for it.
    void closeFromOutside();
    // Saves what a close would, when the program ends without one.
    void saveBeforeExit();

    // Whether a book is being read, or the start-up's restore is still under way.
    bool isLoading() const;

signals:
    // File work failed (a book, the settings file): the reader heard the failure convention's
    // one beep.
    void fileWorkFailed();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createBookView(QWidget* client);
    void createBookList(QWidget* client);
    void createStatusLine();
    void createOpenBook();
    void createMenu();
    QAction* addMenuAction(const QString& text, const QString& name, void (MainWindow::*handler)());
    QAction* addMenuAction(
        const QString& text, const QString& name, const std::function<void()>& handler);
    void createFindActions();
    void createBookActions();
    void createPanels();
    void placeWindow();
    void layoutChildren();

    void chooseFolder();
    void showBookList();
    void chooseFont();
    void find();
    void findAgain(bool forward);
    void openSelectedBook(const QString& name);
    void showRecentBooks();

    // The start-up, in order: the window is made; the restore begins as the window is first
    // shown, when the remembered book was read ahead (its painting then held until the book is
    // read, or a moment at most, so that its first paint shows the book), else at the first
    // activation; once its book is shown or has failed, the book named on the command line opens.
    enum class StartUp { Made, RestoringAtShow, RestoringAtActivation, Done };
    void beginRestore();
    void finishStartUp();
    void maximizeAsRemembered();
    void releaseHeldPaint();
    void saveAll();

    void fillBookList(const QString& folder);
    void markShownBook();
    void updateStatusLine();
    void updateActions();
    void followTopInContents();
    void showContents(bool shown);
    void chooseChapterLines();
    std::array<SidePanel*, 3> sidePanels() const;
    void reopenPanels();
    void rememberOpenPanels();
    bool takeFileDrop(QEvent* event);
    void noteJumpKey(QEvent* event);
    void clearMessageOnNavigation(QEvent* event);

    bookview::BookView* bookView;
    BookListBox* bookList;
    QLabel* statusLine;
    // The book being read, and all that belongs to it.
    reading::OpenBook* current;
    ReadingActions* readingActions;
    NormalFrame* normalFrame;
    EncodingMenu* encodingMenu;
    ContentsPanel* contentsPanel;
    BookmarksPanel* bookmarksPanel;
    ResultsPanel* resultsPanel;

    // The view's settings: the reading comforts and the reading mode. A menu added to it is made
    // before the reading actions, so that a night page remembered darkens it from the start.
    QMenu* viewMenu;
    QAction* contentsAction;
    QAction* toggleBookmarkAction;
    QAction* backAction;
    QAction* forwardAction;

    StartUp startUp = StartUp::Made;
    bool activatedBefore = false;
    // Whether the window, placed before it was first shown, stands where the settings file put
    // it: a place of the program's own is fitted onto the screen again once the frame is known.
    bool placeRemembered = false;
    bool saved = false;
};
