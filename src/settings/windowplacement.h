// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace settingsfile {
struct ParsedSettings;
}

namespace settings {

// Applies the window's top, left, height and width lines, each one that was read and holds a
// value greater than 1. The place they give is kept as it is, partly off the screen included,
// where both its left and its top were applied, the frame could be reached on a screen and is no
// larger than its screen. Otherwise the program places the frame itself, wholly on its screen:
// the window's current left or top stands for one not applied, and its current place for one
// that could not be reached, and the frame is moved onto its screen, shrunk where it is larger.
// Returns whether the remembered place was kept: a frame the program placed before its title
// bar and borders were known is to be fitted again once they are.
bool restoreWindowPlacement(QWidget& window, const settingsfile::ParsedSettings& parsed);

// Shrinks and moves the window's frame, title bar included, onto its screen where it sticks
// out: the design's first frame on a small or strongly scaled screen. This and the next leave a
// maximized or full-screen window to the window manager.
void fitWindowToScreen(QWidget& window);

// Shrinks and moves the frame onto its screen where it is larger than that screen's available
// area, as restoring it does: for a window placed before it was first shown, when its title bar
// and borders were not known yet.
void fitWindowLargerThanItsScreen(QWidget& window);

} // namespace settings
