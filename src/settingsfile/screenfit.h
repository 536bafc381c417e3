// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

namespace settingsfile {

// The frame of a window measured as the settings file remembers it (left, top, and the size
// without the title bar and borders, which extra adds), held within what any screen could show:
// a value of the file, up to 2^31 - 1, then overflows no sum of the frame's arithmetic.
QRect frameFromMeasure(qint64 left, qint64 top, qint64 width, qint64 height, const QSize& extra);

// Whether a window frame shows enough of itself on some screen (at least 50 x 50 pixels of one
// screen's available area) for the user to grab it. A remembered position that fails this,
// say after a monitor was unplugged, would strand the window off-screen.
bool isReachable(const QRect& frame, const QList<QRect>& availableAreas);

// The available area of the frame's screen: the one it overlaps most, the first when it
// overlaps none.
QRect areaOf(const QRect& frame, const QList<QRect>& availableAreas);

// Whether the frame is wider or taller than the available area of its screen.
bool isLargerThanItsScreen(const QRect& frame, const QList<QRect>& availableAreas);

// The frame shrunk to the available area of its screen where it is larger, and moved as little
// as needs be for the whole of it, title bar included, to lie on that screen.
QRect fittedToItsScreen(const QRect& frame, const QList<QRect>& availableAreas);

// Whether a remembered frame is kept as it was: its place was applied (both its left and its
// top), it is no larger than its screen, and enough of it shows for the user to grab it. A frame
// kept may stick out of its screen: the reader may have left it there.
bool isKeptAsRemembered(
    const QRect& remembered, bool placeApplied, const QList<QRect>& availableAreas);

// The frame a window gets from a remembered one: as remembered when it is kept; otherwise a
// frame the program places itself, which lies wholly on its screen: the remembered one (at the
// window's current place where its left or top was not applied, or at that place where it could
// not be reached) moved onto its screen, and shrunk where it is larger.
QRect rememberedPlacement(const QRect& current, const QRect& remembered, bool placeApplied,
    const QList<QRect>& availableAreas);

} // namespace settingsfile
