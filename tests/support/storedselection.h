// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bookview/bookview.h"
#include "settings/storedpositions.h"

#include <algorithm>

// Collapses the selection to a caret at the position, in the settings file's units, and scrolls
// it into view: how a test or a benchmark puts the caret where the settings file counts.
inline void setStoredSelectionStart(bookview::BookView& view, int stored)
{
    view.setCursorPosition(settings::viewFromStored(view, std::max(0, stored)));
    view.ensureCursorVisible();
}
