// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QWidget;

// An action on the window, for its keys even with the menu bar out of sight or a panel holding
// the keyboard; where it is also in a context menu, its keys are shown beside it.
QAction* addKeyAction(
    QWidget& window, const QString& text, const QString& name, const QList<QKeySequence>& keys);
