#pragma once

class QWidget;

namespace settings {

class SettingsReader;

// Reads the window's top, left, height and width lines and applies each value greater than 1
// as soon as its line is read, so a bad line further on leaves the earlier ones applied. The
// window keeps its position when the frame it would get could not be reached on any screen;
// the size is applied all the same. Throws InvalidNumber.
void restoreWindowPlacement(QWidget& window, SettingsReader& file);

} // namespace settings
