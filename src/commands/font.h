// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QColor;
class QWidget;

namespace commands {

// Font: the chooser opens on the view's font and the given text colour, so that OK without a
// change changes nothing. On OK after a change the view takes a copy of the chosen font and
// textColor the chosen colour, and it returns true. Cancel changes nothing. On the night page the
// colour shown is the night's own, which the reader's colour does not change.
bool chooseFont(QWidget* owner, QWidget& view, QColor& textColor, bool night = false);

} // namespace commands
