// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace settingsfile {
struct ParsedSettings;
}

namespace settings {

// Applies the window's top, left, height and width lines, each one that was read and holds a
// value greater than 1. A frame larger than the available area of its screen is shrunk to that
// area and moved onto it whole; otherwise the window keeps its position when the frame it would
// get could not be reached on any screen, and takes the size all the same.
void restoreWindowPlacement(QWidget& window, const settingsfile::ParsedSettings& parsed);

// Shrinks and moves the window's frame, title bar included, onto its screen where it sticks
// out: the design's first frame on a small or strongly scaled screen.
void fitWindowToScreen(QWidget& window);

// Shrinks and moves the frame onto its screen where it is larger than that screen's available
// area, as restoring it does: for a window placed before it was first shown, when its title bar
// and borders were not known yet.
void fitWindowLargerThanItsScreen(QWidget& window);

} // namespace settings
