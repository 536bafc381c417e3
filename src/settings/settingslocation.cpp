// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingslocation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace settings {

QString chooseSettingsFolder(const QString& executableFolder, const QString& configFolder,
    const std::function<bool(const QString&)>& isWritable)
{
    return isWritable(executableFolder) ? executableFolder : configFolder;
}

QString settingsFilePath()
{
    // QFileInfo asks the system (access()), so a read-only mount counts as not writable even
    // when the permission bits would allow it.
    // Before the application object exists (a book is read ahead at start-up), the system says
    // where the program is, as it tells the application object.
    const QString executableFolder = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString folder = chooseSettingsFolder(executableFolder,
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
        [](const QString& path) { return QFileInfo(path).isWritable(); });
    return folder + QStringLiteral("/Tomelark.ini");
}

} // namespace settings
