// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path with bytes in one step: written whole beside it, then renamed over
// it, so a failure at any point leaves the old file as it was. Creates the folder when it is
// missing. Throws book::FileError.
void saveWholeFile(const QString& path, const QByteArray& bytes);

} // namespace platform
