#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The whole content of a regular file. Throws FileError when the path names no readable
// file (missing, a folder, no permission) or the read fails part-way.
QByteArray readWholeFile(const QString& path);

} // namespace platform
