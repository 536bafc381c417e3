// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sidepanel.h"

#include <QKeyEvent>

// Watches the key events of the widgets handed to takeKeysOf and takeEscapeOf, and ends both a
// choice in the list and a plain Escape in backToText.
SidePanel::SidePanel(const QString& title, QWidget* parent)
    : QDockWidget(title, parent)
{
}

void SidePanel::takeKeysOf(QWidget* list)
{
    keyList = list;
    list->installEventFilter(this);
}

void SidePanel::takeEscapeOf(QWidget* widget) { widget->installEventFilter(this); }

bool SidePanel::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QDockWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Escape passes on, while Return or Enter in the list counts with any modifier held.
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    const bool choice
        = watched == keyList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    if (!escape && !choice)
        return QDockWidget::eventFilter(watched, event);
    // Escape leaves the panel even in full screen, whose leaving it would otherwise be.
    if (type == QEvent::ShortcutOverride) {
        // Accepting claims the key from window shortcuts, so Qt delivers it as a KeyPress, which
        // does the work below.
        event->accept();
        return true;
    }
    if (choice)
        chooseCurrent();
    emit backToText();
    return true;
}
