// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/normalframe.h"

#include "platform/formgeometry.h"

#include <QEvent>
#include <QWidget>

NormalFrame::NormalFrame(QWidget& window)
    : QObject(&window)
    , window(window)
{
    window.installEventFilter(this);
}

void NormalFrame::keep()
{
    kept = QRect(platform::formLeft(window), platform::formTop(window), platform::formWidth(window),
        platform::formHeight(window));
}

// The window manager tells of a new state before the frame that goes with it (openbox does):
// the moves and resizes seen in the normal state are the normal frame's own.
bool NormalFrame::eventFilter(QObject* watched, QEvent* event)
{
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == &window && moved
        && !(window.windowState()
            & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        keep();
    return QObject::eventFilter(watched, event);
}
