// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The one measure in which the window's place and size are read, set and stored:
// Left and Top are the outer (frame) top-left corner on the screen, Width is the client width,
// Height the client height with the menu bar included. For a QMainWindow that is exactly
// pos() and size(), since its menu bar lies inside the widget. All values are Qt's
// device-independent pixels: Qt's own high-dpi scaling does the work of scaling the design
// to the screen, so nothing here multiplies by a resolution.
namespace platform {

int formLeft(const QWidget& window);
int formTop(const QWidget& window);
int formWidth(const QWidget& window);
int formHeight(const QWidget& window);

// Each setter changes one value and keeps the other three; sizes below 0 are taken as 0.
void setFormLeft(QWidget& window, int left);
void setFormTop(QWidget& window, int top);
void setFormWidth(QWidget& window, int width);
void setFormHeight(QWidget& window, int height);

} // namespace platform
