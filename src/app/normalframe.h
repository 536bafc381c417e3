// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <optional>

class QWidget;

// The frame (formgeometry's measure) the window last had in its normal state, neither maximized
// nor full screen: while it is maximized, the one to keep for the next start, which maximizes it
// again over that frame, so that the window manager restores it there.
class NormalFrame : public QObject {
    Q_OBJECT
public:
    explicit NormalFrame(QWidget& window);

    // Takes the window's frame as it is now: for the program to call before it maximizes the
    // window itself, when the window may not have told of its place yet.
    void keep();
    // The frame last seen in the normal state, none before the window had one.
    std::optional<QRect> frame() const { return kept; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window;
    std::optional<QRect> kept;
};
