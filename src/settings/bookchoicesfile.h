// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/bookchoices.h"

#include <QString>

namespace settings {

// The choices this user made for each book (an encoding, joined lines): a file of its own beside
// the reading places, so that the nine-line settings file stays as it always was.
QString bookChoicesFilePath();

// The choices as their file holds them; a missing, unreadable or damaged file gives what can be
// read of it.
settingsfile::BookChoices loadBookChoices();

// Merges the choices with the file as another window may have saved it meanwhile, newest choice
// of each book winning, and replaces the file in one step; a failure passes silently.
void saveBookChoices(settingsfile::BookChoices& choices);

} // namespace settings
