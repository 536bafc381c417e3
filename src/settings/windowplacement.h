#pragma once

class QWidget;

namespace settings {

struct ParsedSettings;

// Applies the window's top, left, height and width lines, each one that was read and holds a
// value greater than 1, in that order, so a bad line further on leaves the earlier ones applied.
// The window keeps its position when the frame it would get could not be reached on any screen;
// the size is applied all the same.
void restoreWindowPlacement(QWidget& window, const ParsedSettings& parsed);

} // namespace settings
