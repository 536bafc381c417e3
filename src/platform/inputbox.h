// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace platform {

// A modal one-line prompt: a title, a label, an entry field, OK and Cancel. Returns the field's
// text on OK, the default on Cancel or when the prompt is closed. The main window has the focus
// again when it returns.
QString inputBox(
    QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText);

} // namespace platform
