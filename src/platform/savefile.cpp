#include "platform/savefile.h"

#include "book/fileerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

void saveWholeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw book::FileError("Cannot create the folder of \"" + path.toStdString() + "\"");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw book::FileError(file.errorString().toStdString());
}

} // namespace platform
