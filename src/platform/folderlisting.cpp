#include "platform/folderlisting.h"

#include <QDirIterator>

namespace platform {

QStringList listTextFiles(const QString& folder)
{
    // QDir treats an empty path as the working folder; a "/*.txt" pattern means the root.
    const QString where = folder.isEmpty() ? QStringLiteral("/") : folder;
    QDirIterator entries(where, { QStringLiteral("*.txt") },
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList names;
    while (entries.hasNext()) {
        entries.next();
        names.append(entries.fileName());
    }
    return names;
}

} // namespace platform
