#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Names of the entries of a folder matching "*.txt" (any letter case), directories excluded,
// hidden files included, in the file system's own order. A missing or unreadable folder lists
// nothing.
QStringList listTextFiles(const QString& folder);

} // namespace platform
