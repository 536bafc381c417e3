// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace settings {

// Whether a save may replace what is at path: nothing, or a regular file that is no symbolic
// link. A save never writes through a link to whatever it names, nor over a device, a pipe or
// a folder.
bool isReplaceable(const QString& path);

// Replaces the file at path with bytes in one step: written whole beside it, then renamed over
// it, so a failure at any point leaves the old file as it was. Creates the folder when it is
// missing. Throws book::FileError, also when the path is not replaceable.
void saveWholeFile(const QString& path, const QByteArray& bytes);

} // namespace settings
