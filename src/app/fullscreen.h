// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <optional>

class QAction;
class QWidget;

// Full screen and back for the window. While full screen the window remembers its normal
// frame, which is the one to keep for the next start.
class FullScreen : public QObject {
    Q_OBJECT
public:
    // The window's actions: one that toggles (checked while full screen) and one that only
    // leaves, enabled only while full screen so that its key works as usual elsewhere.
    FullScreen(QWidget& window, QAction* toggleAction, QAction* leaveAction);

    void toggle();
    void leave();
    // The frame (formgeometry's measure) the window had before it went full screen, while it
    // is full screen.
    std::optional<QRect> normalFrame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();

    QWidget& window;
    QAction* toggleAction;
    QAction* leaveAction;
    std::optional<QRect> frameBefore;
};
