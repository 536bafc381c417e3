#pragma once

#include <QList>
#include <QRect>

namespace settings {

// Whether a window frame shows enough of itself on some screen (at least 50 x 50 pixels of one
// screen's available area) for the user to grab it. A remembered position that fails this,
// say after a monitor was unplugged, would strand the window off-screen.
bool isReachable(const QRect& frame, const QList<QRect>& availableAreas);

} // namespace settings
