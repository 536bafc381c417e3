// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/historyfile.h"

#include "settings/storefile.h"

#include <QStandardPaths>

namespace settings {

// Keeps the reading history in a JSON file in the per-user data folder, with the shared store
// functions loading and saving it at one path.
QString historyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/reading-places.json");
}

settingsfile::ReadingHistory loadHistory()
{
    return loadStore<settingsfile::ReadingHistory>(historyFilePath());
}

void saveHistory(settingsfile::ReadingHistory& history) { saveStore(historyFilePath(), history); }

} // namespace settings
