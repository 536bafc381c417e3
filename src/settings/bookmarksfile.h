// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/bookmarks.h"

#include <QString>

namespace settings {

// The bookmarks of this user in every book: a file of their own beside the reading places.
QString bookmarksFilePath();

// The bookmarks as their file holds them; a missing, unreadable or damaged file holds none.
settingsfile::Bookmarks loadBookmarks();

// Merges the bookmarks with the file as another window may have saved it meanwhile, the newer
// bookmarks of each book winning, and replaces the file in one step; a failure passes silently.
// Only a change saves: a damaged file stays as it is until then.
void saveBookmarks(settingsfile::Bookmarks& bookmarks);

} // namespace settings
