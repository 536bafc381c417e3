// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands: the menu bar, the View menu, and the keys that have no menu entry.
#include "app/encodingmenu.h"
#include "app/fullscreen.h"
#include "app/mainwindow.h"
#include "app/recentbooksmenu.h"
#include "bookview/bookview.h"
#include "commands/about.h"
#include "commands/find.h"
#include "commands/textlook.h"
#include "commands/textsize.h"
#include "platform/standardkeys.h"
#include "reading/openbook.h"
#include "settings/preferences.h"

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

// The actions live on the window, for their keys even with the menu bar out of sight or a
// panel holding the keyboard.
QAction* MainWindow::addKeyAction(
    const QString& text, const QString& name, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
    return action;
}

// Find next and previous have keys, not menu entries: the menu bar keeps to its few commands.
void MainWindow::createFindActions()
{
    QAction* next = addKeyAction(tr("Find next"), QStringLiteral("findNextAction"),
        platform::keysWith(QKeySequence::FindNext,
            { QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_G) }));
    connect(next, &QAction::triggered, this, [this] { findAgain(true); });
    QAction* previous = addKeyAction(tr("Find previous"), QStringLiteral("findPreviousAction"),
        platform::keysWith(QKeySequence::FindPrevious,
            { QKeySequence(Qt::SHIFT | Qt::Key_F3),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G) }));
    connect(previous, &QAction::triggered, this, [this] { findAgain(false); });
}

void MainWindow::chooseFont() { textLook->chooseFont(this); }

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

// Text size, night page and full screen are also offered in the view's context menu, where the
// keys are shown beside them.
void MainWindow::createReadingActions()
{
    textLook = new commands::TextLook(*bookView, *this);
    new commands::TextSizeWheel(*bookView);

    // Ctrl+= as well: on many keyboards Plus needs Shift, and = shares its key.
    QAction* larger = addKeyAction(tr("Larger text"), QStringLiteral("largerTextAction"),
        platform::keysWith(QKeySequence::ZoomIn,
            { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) }));
    connect(larger, &QAction::triggered, this, [this] { commands::makeTextLarger(*bookView); });
    QAction* smaller = addKeyAction(tr("Smaller text"), QStringLiteral("smallerTextAction"),
        platform::keysWith(QKeySequence::ZoomOut, { QKeySequence(Qt::CTRL | Qt::Key_Minus) }));
    connect(smaller, &QAction::triggered, this, [this] { commands::makeTextSmaller(*bookView); });
    QAction* normal = addKeyAction(tr("Normal size"), QStringLiteral("normalSizeAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_0) });
    connect(normal, &QAction::triggered, this, [this] { commands::resetTextSize(*bookView); });

    QAction* night = addKeyAction(tr("Night page"), QStringLiteral("nightPageAction"),
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N) });
    night->setCheckable(true);
    night->setChecked(textLook->isNight());
    connect(night, &QAction::toggled, textLook, &commands::TextLook::setNight);

    QAction* full = addKeyAction(tr("Full screen"), QStringLiteral("fullScreenAction"),
        platform::keysWith(QKeySequence::FullScreen, { QKeySequence(Qt::Key_F11) }));
    QAction* leave = addKeyAction(tr("Leave full screen"), QStringLiteral("leaveFullScreenAction"),
        { QKeySequence(Qt::Key_Escape) });
    fullScreen = new FullScreen(*this, full, leave);

    bookView->setExtraContextActions({ larger, smaller, normal, night, full });
    viewMenu->addActions({ larger, smaller, normal });
    viewMenu->addSeparator();
    viewMenu->addActions({ night, full });
    viewMenu->addSeparator();

    // Ctrl+J: the book's line breaks inside paragraphs shown as spaces, or as the file has them.
    joinLinesAction = addKeyAction(tr("Join Wrapped Lines"), QStringLiteral("joinLinesAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_J) });
    joinLinesAction->setCheckable(true);
    viewMenu->addAction(joinLinesAction);
    connect(joinLinesAction, &QAction::triggered, current, &reading::OpenBook::chooseJoinedLines);
    connect(current, &reading::OpenBook::joinedLinesShown, joinLinesAction, &QAction::setChecked);

    // Typing stays possible unless the reader chooses to read only, which gives Space to
    // turning the page; the choice is remembered. The key is that of the editing-mode switch in
    // office programs.
    QAction* readOnly = addKeyAction(tr("&Read Only"), QStringLiteral("readOnlyAction"),
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M) });
    readOnly->setCheckable(true);
    viewMenu->addAction(readOnly);
    readOnly->setChecked(settings::loadPreferences().readOnly);
    bookView->setReadOnly(readOnly->isChecked());
    connect(readOnly, &QAction::toggled, this, &MainWindow::setReadOnly);
}

void MainWindow::setReadOnly(bool on)
{
    bookView->setReadOnly(on);
    settings::saveReadOnly(on);
    updateStatusLine();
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

    QAction* recent = addKeyAction(tr("Recent books"), QStringLiteral("recentBooksAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_R) });
    connect(recent, &QAction::triggered, this, &MainWindow::showRecentBooks);

    backAction = addKeyAction(tr("Back"), QStringLiteral("backAction"),
        platform::keysWith(QKeySequence::Back, { QKeySequence(Qt::ALT | Qt::Key_Left) }));
    connect(backAction, &QAction::triggered, current, &reading::OpenBook::goBack);
    forwardAction = addKeyAction(tr("Forward"), QStringLiteral("forwardAction"),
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
    joinLinesAction->setEnabled(shown);
    toggleBookmarkAction->setEnabled(shown);
    encodingMenu->setEnabled(shown);
}
