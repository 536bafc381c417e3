// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/historyfile.h"

#include "book/bookfile.h"
#include "book/fileerror.h"
#include "platform/savefile.h"

#include <QStandardPaths>

namespace settings {

QString historyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/reading-places.json");
}

ReadingHistory loadHistory()
{
    // A thousand places take some hundred kilobytes; anything far larger is not this file.
    constexpr qint64 largestHistory = 16 << 20;
    try {
        book::ReadOnlyFile file(historyFilePath());
        if (file.size() > largestHistory)
            return ReadingHistory();
        return ReadingHistory::fromBytes(file.readAll());
    } catch (const book::FileError&) {
        return ReadingHistory();
    }
}

void saveHistory(const ReadingHistory& history)
{
    try {
        platform::saveWholeFile(historyFilePath(), history.toBytes());
    } catch (const book::FileError&) {
    }
}

} // namespace settings
