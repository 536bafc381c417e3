/*
 * Reads a regular file into memory in one go and turns a failed check, open or read into a
 * FileError.
 */
#include "platform/bookfile.h"

#include "platform/fileerror.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

QByteArray readWholeFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw FileError("Cannot open file \"" + path.toStdString() + "\"");

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString().toStdString());

    QByteArray bytes = file.readAll();
    // readAll has no error result, so a partial read shows up only here.
    if (file.error() != QFileDevice::NoError)
        throw FileError(file.errorString().toStdString());
    return bytes;
}

} // namespace platform
