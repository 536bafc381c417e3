// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fullscreen.h"
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/textlook.h"
#include "commands/textsize.h"

#include <QAction>

// The actions have no menu of their own: they live on the window, for their keys, and in the
// view's context menu, where the keys are shown beside them.
void MainWindow::createReadingActions()
{
    textLook = new commands::TextLook(*bookView, this);
    new commands::TextSizeWheel(*bookView);

    // Ctrl+= as well: on many keyboards Plus needs Shift, and = shares its key.
    largerTextAction = addReadingAction(tr("Larger text"), QStringLiteral("largerTextAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) });
    connect(largerTextAction, &QAction::triggered, this,
        [this] { commands::makeTextLarger(*bookView); });
    smallerTextAction = addReadingAction(tr("Smaller text"), QStringLiteral("smallerTextAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_Minus) });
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

    fullScreenAction = addReadingAction(
        tr("Full screen"), QStringLiteral("fullScreenAction"), { QKeySequence(Qt::Key_F11) });
    leaveFullScreenAction = addReadingAction(tr("Leave full screen"),
        QStringLiteral("leaveFullScreenAction"), { QKeySequence(Qt::Key_Escape) });
    fullScreen = new FullScreen(*this, fullScreenAction, leaveFullScreenAction);

    bookView->setExtraContextActions({ largerTextAction, smallerTextAction, normalSizeAction,
        nightPageAction, fullScreenAction });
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
