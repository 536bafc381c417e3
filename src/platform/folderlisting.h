// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Names of the regular files of a folder matching "*.txt" (any letter case), links to regular
// files included and hidden files too, sorted as sortAsFileManagersDo sorts. Folders, FIFOs,
// devices, sockets and broken links are left out. A missing or unreadable folder lists nothing.
QStringList listTextFiles(const QString& folder);

// The order of a desktop file manager, which is the order a reader looks for: letter case
// ignored, and numbers in numeric order ("Book 2" before "Book 10").
void sortAsFileManagersDo(QStringList& names);

} // namespace platform
