// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fullscreen.h"

#include "platform/formgeometry.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

// Switches a window in and out of full screen, holding its earlier frame meanwhile. Both the
// actions and the window's own state events end in showState, which matches the actions to the
// window and drops the frame once it is no longer full screen.
FullScreen::FullScreen(QWidget& window, QAction* toggleAction, QAction* leaveAction)
    : QObject(&window)
    , window(window)
    , toggleAction(toggleAction)
    , leaveAction(leaveAction)
{
    toggleAction->setCheckable(true);
    connect(toggleAction, &QAction::triggered, this, &FullScreen::toggle);
    connect(leaveAction, &QAction::triggered, this, &FullScreen::leave);
    window.installEventFilter(this);
    showState();
}

void FullScreen::toggle()
{
    if (window.isFullScreen()) {
        leave();
        return;
    }
    // Measured before the state changes, while the window still has its normal frame.
    frameBefore = QRect(platform::formLeft(window), platform::formTop(window),
        platform::formWidth(window), platform::formHeight(window));
    // Only the full-screen bit is added, so a maximized window is still marked so when leave
    // removes it.
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    showState();
}

void FullScreen::leave()
{
    if (!window.isFullScreen())
        return;
    window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
    showState();
}

std::optional<QRect> FullScreen::normalFrame() const
{
    return window.isFullScreen() ? frameBefore : std::nullopt;
}

bool FullScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager may change the state too.
    if (watched == &window && event->type() == QEvent::WindowStateChange)
        showState();
    return QObject::eventFilter(watched, event);
}

void FullScreen::showState()
{
    if (!window.isFullScreen())
        frameBefore.reset();
    // A triggered action has already flipped its own check mark; this sets it by the window.
    // setChecked emits no triggered, so toggle is not called again.
    toggleAction->setChecked(window.isFullScreen());
    leaveAction->setEnabled(window.isFullScreen());
}
