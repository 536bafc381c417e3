// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formgeometry.h"

#include <QWidget>
#include <algorithm>

namespace platform {

int formLeft(const QWidget& window) { return window.pos().x(); }
int formTop(const QWidget& window) { return window.pos().y(); }
int formWidth(const QWidget& window) { return window.width(); }
int formHeight(const QWidget& window) { return window.height(); }

// move() sets both coordinates of the frame's corner, so the other one is read back from pos();
// geometry() leaves the frame out and would shift the window.
void setFormLeft(QWidget& window, int left) { window.move(left, window.pos().y()); }
void setFormTop(QWidget& window, int top) { window.move(window.pos().x(), top); }
void setFormWidth(QWidget& window, int width)
{
    // A width of -5 becomes 0.
    window.resize(std::max(0, width), window.height());
}
void setFormHeight(QWidget& window, int height)
{
    window.resize(window.width(), std::max(0, height));
}

} // namespace platform
