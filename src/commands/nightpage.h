// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QColor;
class QWidget;

namespace commands {

// Colours the view as the day page (the design's pale yellow with the reader's text colour) or
// as the night page (light grey on near-black). The night page keeps its own text colour: a
// colour chosen for the pale page, often a dark one, would be unreadable on it. Either way the
// selection stands out as clearly without the focus as with it.
void showPage(QWidget& view, bool night, const QColor& dayTextColor);
QColor nightTextColor();

// Gives the whole window, its menus among them, a dark palette by night; by day it takes the
// desktop's palette again, as if it had never had another. A menu made while the night is on
// is darkened at the next change.
void showWindow(QWidget& window, bool night);

} // namespace commands
