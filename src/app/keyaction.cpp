// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyaction.h"

#include <QAction>
#include <QWidget>

// Makes an action owned by the window and adds it to the window itself, so its shortcuts need no
// menu to work.
QAction* addKeyAction(
    QWidget& window, const QString& text, const QString& name, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, &window);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutVisibleInContextMenu(true);
    window.addAction(action);
    return action;
}
