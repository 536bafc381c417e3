// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingslocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace settings {

namespace {

    bool isSystemFolder(const QString& folder, const QString& installedFolder)
    {
        const QString cleaned = QDir::cleanPath(folder);
        const auto isUnder = [&cleaned](const QString& root) {
            return cleaned == root || cleaned.startsWith(root + QLatin1Char('/'));
        };
        return cleaned == QDir::cleanPath(installedFolder) || isUnder(QStringLiteral("/usr"))
            || isUnder(QStringLiteral("/opt"));
    }

} // namespace

QString chooseSettingsFolder(const QString& executableFolder, const QString& configFolder,
    const QString& installedFolder, const std::function<bool(const QString&)>& isWritable)
{
    if (isSystemFolder(executableFolder, installedFolder))
        return configFolder;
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
        QStringLiteral(TOMELARK_INSTALLED_BINDIR),
        [](const QString& path) { return QFileInfo(path).isWritable(); });
    return folder + QStringLiteral("/Tomelark.ini");
}

} // namespace settings
