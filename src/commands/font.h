// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QColor;
class QWidget;

namespace commands {

// Font: the chooser opens on the view's font and the given text colour, so that OK without a
// change changes nothing. On OK after a change the view takes a copy of the chosen font and
// textColor the chosen colour, and it returns true. Cancel changes nothing.
bool chooseFont(QWidget* owner, QWidget& view, QColor& textColor);

} // namespace commands
