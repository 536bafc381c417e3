// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/historyfile.h"

#include "book/fileerror.h"
#include "settings/storefile.h"

#include <QStandardPaths>

namespace settings {

QString historyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/reading-places.json");
}

settingsfile::ReadingHistory loadHistory()
{
    try {
        return settingsfile::ReadingHistory::fromBytes(readStoreFile(historyFilePath()));
    } catch (const book::FileError&) {
        return settingsfile::ReadingHistory();
    }
}

void saveHistory(settingsfile::ReadingHistory& history)
{
    try {
        saveMergedStore(historyFilePath(), [&history](const QByteArray& onDisk) {
            bool whole = true;
            history.mergeWith(settingsfile::ReadingHistory::fromBytes(onDisk, &whole));
            return MergedStore { history.toBytes(), whole };
        });
    } catch (const book::FileError&) {
    }
}

} // namespace settings
