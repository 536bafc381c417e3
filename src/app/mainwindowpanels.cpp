// SPDX-License-Identifier: GPL-3.0-or-later
// The panels beside the text (Contents, Bookmarks, Results) and the window's events: files
// dropped, the list's keys, and the keys and clicks that move the reader on.
#include "app/booklistbox.h"
#include "app/bookmarkspanel.h"
#include "app/chapterlinesdialog.h"
#include "app/contentspanel.h"
#include "app/keyaction.h"
#include "app/mainwindow.h"
#include "app/resultspanel.h"
#include "bookview/bookview.h"
#include "commands/bookopening.h"
#include "reading/openbook.h"
#include "settings/preferences.h"

#include <QAction>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

void MainWindow::createPanels()
{
    contentsPanel = new ContentsPanel(this);
    contentsPanel->follow(*current);
    addDockWidget(Qt::LeftDockWidgetArea, contentsPanel);
    contentsPanel->hide();
    connect(current, &reading::OpenBook::headingsFound, this, &MainWindow::followTopInContents);
    contentsAction = addKeyAction(*this, tr("Contents"), QStringLiteral("contentsAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_T) });
    contentsAction->setCheckable(true);
    viewMenu->addSeparator();
    viewMenu->addAction(contentsAction);
    QAction* next = addKeyAction(*this, tr("Next Chapter"), QStringLiteral("nextChapterAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_PageDown) });
    connect(next, &QAction::triggered, current, &reading::OpenBook::goToNextChapter);
    QAction* previous = addKeyAction(*this, tr("Previous Chapter"),
        QStringLiteral("previousChapterAction"), { QKeySequence(Qt::CTRL | Qt::Key_PageUp) });
    connect(previous, &QAction::triggered, current, &reading::OpenBook::goToPreviousChapter);
    viewMenu->addActions({ next, previous });
    QAction* chapterLines
        = addKeyAction(*this, tr("Chapter Lines…"), QStringLiteral("chapterLinesAction"), {});
    connect(chapterLines, &QAction::triggered, this, &MainWindow::chooseChapterLines);
    viewMenu->addAction(chapterLines);
    connect(contentsAction, &QAction::toggled, this, &MainWindow::showContents);
    connect(contentsPanel, &ContentsPanel::closedByReader, contentsAction,
        [this] { contentsAction->setChecked(false); });

    bookmarksPanel = new BookmarksPanel(this);
    bookmarksPanel->follow(*current);
    bookmarksPanel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Both lead through the book: they share one side as tabs rather than squeeze the text from
    // both.
    addDockWidget(Qt::LeftDockWidgetArea, bookmarksPanel);
    tabifyDockWidget(contentsPanel, bookmarksPanel);
    bookmarksPanel->hide();
    QAction* bookmarks = addKeyAction(*this, tr("Bookmarks"), QStringLiteral("bookmarksAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_B) });
    connect(bookmarks, &QAction::triggered, bookmarksPanel, [this] {
        bookmarksPanel->showBookmarks(current->bookmarks());
        bookmarksPanel->showAndFocus();
    });
    toggleBookmarkAction = addKeyAction(*this, tr("Add or Remove Bookmark"),
        QStringLiteral("toggleBookmarkAction"), { QKeySequence(Qt::CTRL | Qt::Key_D) });
    connect(toggleBookmarkAction, &QAction::triggered, current, &reading::OpenBook::toggleBookmark);
    viewMenu->addActions({ bookmarks, toggleBookmarkAction });

    resultsPanel = new ResultsPanel(bookView, *current, this);
    resultsPanel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, resultsPanel);
    resultsPanel->hide();
    QAction* findAll = addKeyAction(*this, tr("Find All"), QStringLiteral("findAllAction"),
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F) });
    connect(findAll, &QAction::triggered, resultsPanel, &ResultsPanel::showAndAsk);
    viewMenu->addSeparator();
    viewMenu->addAction(findAll);
}

std::array<SidePanel*, 3> MainWindow::sidePanels() const
{
    return { contentsPanel, bookmarksPanel, resultsPanel };
}

// The panels open when the window last closed come back open, the text keeping the keyboard;
// done with one, the reader is back in the text.
void MainWindow::reopenPanels()
{
    const QStringList open = settings::loadPreferences().openPanels;
    for (SidePanel* panel : sidePanels()) {
        connect(panel, &SidePanel::backToText, bookView, qOverload<>(&QWidget::setFocus));
        panel->setVisible(open.contains(panel->objectName()));
    }
    const QSignalBlocker quiet(contentsAction);
    contentsAction->setChecked(contentsPanel->isVisibleTo(this));
}

void MainWindow::rememberOpenPanels()
{
    QStringList open;
    for (const SidePanel* panel : sidePanels()) {
        if (panel->isVisibleTo(this))
            open.append(panel->objectName());
    }
    settings::saveOpenPanels(open);
}

// Opened, the panel takes the keyboard at the chapter being read; closed, the text has it again.
void MainWindow::showContents(bool shown)
{
    contentsPanel->setVisible(shown);
    if (shown) {
        followTopInContents();
        contentsPanel->takeFocus();
    } else {
        bookView->setFocus();
    }
}

void MainWindow::chooseChapterLines()
{
    if (!current->isShown())
        return;
    ChapterLinesDialog dialog(current->shownText(), current->chapterLines(), this);
    if (dialog.exec() == QDialog::Accepted)
        current->chooseChapterLines(dialog.pattern());
}

void MainWindow::followTopInContents()
{
    if (contentsPanel->isVisible())
        contentsPanel->showPosition(bookView->topPosition());
}

bool MainWindow::takeFileDrop(QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    const QStringList files = commands::droppedFiles(drag->mimeData());
    if (files.isEmpty())
        return false;
    // Copy, never move: the file manager must not take the book away from where it lies.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop)
        openBook(files.first());
    return true;
}

// Ctrl+Home and Ctrl+End leave the page being read for the book's ends.
void MainWindow::noteJumpKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key == QKeySequence::MoveToStartOfDocument || key == QKeySequence::MoveToEndOfDocument
        || key == QKeySequence::SelectStartOfDocument || key == QKeySequence::SelectEndOfDocument)
        current->recordJump();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A file dropped on the text or the list opens as a book instead of being pasted as text.
    if (takeFileDrop(event))
        return true;
    if (watched == bookView || watched == bookView->viewport())
        clearMessageOnNavigation(event);
    if (watched == bookView)
        noteJumpKey(event);
    // A click in the text closes the list over it.
    if (watched == bookView->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        bookList->setVisible(false);
    return QMainWindow::eventFilter(watched, event);
}
