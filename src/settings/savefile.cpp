// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/savefile.h"

#include "book/fileerror.h"
#include "book/wholefile.h"

#include <QDir>
#include <QFileInfo>

namespace settings {

bool isReplaceable(const QString& path)
{
    const QFileInfo file(path);
    // isSymLink() is asked as well because exists() follows a link: one whose target is gone would
    // otherwise count as nothing there.
    return !file.isSymLink() && (!file.exists() || file.isFile());
}

void saveWholeFile(const QString& path, const QByteArray& bytes)
{
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw book::FileError("Cannot create the folder of \"" + path.toStdString() + "\"");
    book::replaceWholeFile(path, bytes, book::Keeping::UserFile);
}

} // namespace settings
