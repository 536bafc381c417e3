// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands: the menu bar, the View menu, and the keys that have no menu entry.
#include "app/encodingmenu.h"
#include "app/keyaction.h"
#include "app/mainwindow.h"
#include "app/readingactions.h"
#include "app/recentbooksmenu.h"
#include "bookview/bookview.h"
#include "commands/about.h"
#include "commands/find.h"
#include "commands/textlook.h"
#include "platform/standardkeys.h"
#include "reading/openbook.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void MainWindow::createMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    menuBar()->setAccessibleName(tr("Menu"));
    addMenuAction(tr("&Folder"), QStringLiteral("folderAction"), &MainWindow::chooseFolder);
    addMenuAction(tr("&Books"), QStringLiteral("booksAction"), &MainWindow::showBookList);
    addMenuAction(tr("F&ont"), QStringLiteral("fontAction"), &MainWindow::chooseFont);
    addMenuAction(tr("Fi&nd"), QStringLiteral("findAction"), &MainWindow::find)
        ->setShortcut(QKeySequence::Find);
    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    addMenuAction(
        tr("&About"), QStringLiteral("aboutAction"), [this] { commands::showAbout(this); });
}

QAction* MainWindow::addMenuAction(
    const QString& text, const QString& name, void (MainWindow::*handler)())
{
    return addMenuAction(text, name, [this, handler] { (this->*handler)(); });
}

QAction* MainWindow::addMenuAction(
    const QString& text, const QString& name, const std::function<void()>& handler)
{
    QAction* action = menuBar()->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// Find next and previous have keys, not menu entries: the menu bar keeps to its few commands.
void MainWindow::createFindActions()
{
    QAction* next = addKeyAction(*this, tr("Find next"), QStringLiteral("findNextAction"),
        platform::keysWith(QKeySequence::FindNext,
            { QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_G) }));
    connect(next, &QAction::triggered, this, [this] { findAgain(true); });
    QAction* previous
        = addKeyAction(*this, tr("Find previous"), QStringLiteral("findPreviousAction"),
            platform::keysWith(QKeySequence::FindPrevious,
                { QKeySequence(Qt::SHIFT | Qt::Key_F3),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G) }));
    connect(previous, &QAction::triggered, this, [this] { findAgain(false); });
}

void MainWindow::chooseFont() { readingActions->textLook().chooseFont(this); }

void MainWindow::find()
{
    const QString asked = commands::askSearchText(this);
    if (!asked.isEmpty())
        current->find(asked);
}

void MainWindow::findAgain(bool forward)
{
    if (current->searchedText().isEmpty())
        return find();
    current->findAgain(forward ? commands::Direction::Next : commands::Direction::Previous);
}

// The encoding, the books last read, and back and forward over the jumps in the book shown.
void MainWindow::createBookActions()
{
    encodingMenu = new EncodingMenu(this);
    viewMenu->addSeparator();
    viewMenu->addMenu(encodingMenu);
    connect(encodingMenu, &EncodingMenu::chosen, this, [this](const QByteArray& encoding) {
        current->chooseEncoding(encoding);
        markShownBook();
    });

    QAction* recent = addKeyAction(*this, tr("Recent books"), QStringLiteral("recentBooksAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_R) });
    connect(recent, &QAction::triggered, this, &MainWindow::showRecentBooks);

    backAction = addKeyAction(*this, tr("Back"), QStringLiteral("backAction"),
        platform::keysWith(QKeySequence::Back, { QKeySequence(Qt::ALT | Qt::Key_Left) }));
    connect(backAction, &QAction::triggered, current, &reading::OpenBook::goBack);
    forwardAction = addKeyAction(*this, tr("Forward"), QStringLiteral("forwardAction"),
        platform::keysWith(QKeySequence::Forward, { QKeySequence(Qt::ALT | Qt::Key_Right) }));
    connect(forwardAction, &QAction::triggered, current, &reading::OpenBook::goForward);
}

// The ten books last read, the one shown first, each opening at its place as a book named from
// outside does.
void MainWindow::showRecentBooks()
{
    auto* menu = new RecentBooksMenu(current->recentBooks(), this);
    connect(menu, &RecentBooksMenu::bookChosen, this, &MainWindow::openBook);
    menu->popup(bookView->mapToGlobal(QPoint(0, 0)));
}

// An action that cannot act is shown so, as the open book stands.
void MainWindow::updateActions()
{
    backAction->setEnabled(current->canGoBack());
    forwardAction->setEnabled(current->canGoForward());
    const bool shown = current->isShown();
    readingActions->joinLines()->setEnabled(shown);
    toggleBookmarkAction->setEnabled(shown);
    encodingMenu->setEnabled(shown);
}
