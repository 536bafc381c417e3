// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/bookchoicesfile.h"

#include "settings/storefile.h"

#include <QStandardPaths>

namespace settings {

// Keeps the choices made for books in a JSON file in the per-user data folder, loading and saving
// through the shared store functions on one path.
QString bookChoicesFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/book-choices.json");
}

settingsfile::BookChoices loadBookChoices()
{
    return loadStore<settingsfile::BookChoices>(bookChoicesFilePath());
}

void saveBookChoices(settingsfile::BookChoices& choices)
{
    saveStore(bookChoicesFilePath(), choices);
}

} // namespace settings
