// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fullscreen.h"
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/textlook.h"
#include "commands/textsize.h"
#include "platform/standardkeys.h"
#include "settings/preferences.h"

#include <QAction>
#include <QMenu>

// The actions live on the window, for their keys even with the menu bar out of sight, in the
// View menu, and in the view's context menu, where the keys are shown beside them.
void MainWindow::createReadingActions()
{
    textLook = new commands::TextLook(*bookView, *this);
    new commands::TextSizeWheel(*bookView);

    // Ctrl+= as well: on many keyboards Plus needs Shift, and = shares its key.
    largerTextAction = addReadingAction(tr("Larger text"), QStringLiteral("largerTextAction"),
        platform::keysWith(QKeySequence::ZoomIn,
            { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) }));
    connect(largerTextAction, &QAction::triggered, this,
        [this] { commands::makeTextLarger(*bookView); });
    smallerTextAction = addReadingAction(tr("Smaller text"), QStringLiteral("smallerTextAction"),
        platform::keysWith(QKeySequence::ZoomOut, { QKeySequence(Qt::CTRL | Qt::Key_Minus) }));
    connect(smallerTextAction, &QAction::triggered, this,
        [this] { commands::makeTextSmaller(*bookView); });
    normalSizeAction = addReadingAction(tr("Normal size"), QStringLiteral("normalSizeAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_0) });
    connect(normalSizeAction, &QAction::triggered, this,
        [this] { commands::resetTextSize(*bookView); });

    nightPageAction = addReadingAction(tr("Night page"), QStringLiteral("nightPageAction"),
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N) });
    nightPageAction->setCheckable(true);
    nightPageAction->setChecked(textLook->isNight());
    connect(nightPageAction, &QAction::toggled, textLook, &commands::TextLook::setNight);

    fullScreenAction = addReadingAction(tr("Full screen"), QStringLiteral("fullScreenAction"),
        platform::keysWith(QKeySequence::FullScreen, { QKeySequence(Qt::Key_F11) }));
    leaveFullScreenAction = addReadingAction(tr("Leave full screen"),
        QStringLiteral("leaveFullScreenAction"), { QKeySequence(Qt::Key_Escape) });
    fullScreen = new FullScreen(*this, fullScreenAction, leaveFullScreenAction);

    bookView->setExtraContextActions({ largerTextAction, smallerTextAction, normalSizeAction,
        nightPageAction, fullScreenAction });
    viewMenu->addActions({ largerTextAction, smallerTextAction, normalSizeAction });
    viewMenu->addSeparator();
    viewMenu->addActions({ nightPageAction, fullScreenAction });
    viewMenu->addSeparator();
    createJoinLinesAction();
    createReadOnlyAction();
}

QAction* MainWindow::addReadingAction(
    const QString& text, const QString& name, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
    return action;
}

// Typing stays possible unless the reader chooses to read only, which gives Space to turning
// the page; the choice is remembered.
void MainWindow::createReadOnlyAction()
{
    readOnlyAction = viewMenu->addAction(tr("&Read Only"));
    readOnlyAction->setObjectName(QStringLiteral("readOnlyAction"));
    // The key of the editing-mode switch in office programs.
    readOnlyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    addAction(readOnlyAction);
    readOnlyAction->setCheckable(true);
    readOnlyAction->setChecked(settings::loadPreferences().readOnly);
    bookView->setReadOnly(readOnlyAction->isChecked());
    updateStatusLine();
    connect(readOnlyAction, &QAction::toggled, this, &MainWindow::setReadOnly);
}

void MainWindow::setReadOnly(bool on)
{
    bookView->setReadOnly(on);
    settings::saveReadOnly(on);
    updateStatusLine();
}
