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

ReadingHistory loadHistory()
{
    try {
        return ReadingHistory::fromBytes(readStoreFile(historyFilePath()));
    } catch (const book::FileError&) {
        return ReadingHistory();
    }
}

void saveHistory(ReadingHistory& history)
{
    try {
        saveMergedStore(historyFilePath(), [&history](const QByteArray& onDisk) {
            bool whole = true;
            history.mergeWith(ReadingHistory::fromBytes(onDisk, &whole));
            return MergedStore { history.toBytes(), whole };
        });
    } catch (const book::FileError&) {
    }
}

} // namespace settings
