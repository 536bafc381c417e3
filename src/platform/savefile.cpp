// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savefile.h"

#include "book/fileerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool isReplaceable(const QString& path)
{
    const QFileInfo file(path);
    return !file.isSymLink() && (!file.exists() || file.isFile());
}

void saveWholeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile would write to a link's target, and rename over a device or a pipe.
    if (!isReplaceable(path))
        throw book::FileError("Not a regular file: \"" + path.toStdString() + "\"");
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw book::FileError("Cannot create the folder of \"" + path.toStdString() + "\"");
    QSaveFile file(path);
    // QSaveFile buffers what is written and renames over the old file at commit() even when
    // writing the buffer out failed (a full disk): the flush is checked first, so that a failed
    // write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit())
        throw book::FileError(file.errorString().toStdString());
}

} // namespace platform
