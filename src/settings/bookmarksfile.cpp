// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/bookmarksfile.h"

#include "settings/storefile.h"

#include <QStandardPaths>

namespace settings {

// Keeps the bookmarks in a JSON file in the per-user data folder, read and written by the shared
// store functions under the same path.
QString bookmarksFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/bookmarks.json");
}

settingsfile::Bookmarks loadBookmarks()
{
    return loadStore<settingsfile::Bookmarks>(bookmarksFilePath());
}

void saveBookmarks(settingsfile::Bookmarks& bookmarks)
{
    saveStore(bookmarksFilePath(), bookmarks);
}

} // namespace settings
