// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace settings {

// The settings file lives beside the executable, where earlier versions kept it, as long as
// that folder can be written: a build folder, a portable copy. A program installed in a system
// folder (the build's own installed program folder, anything under /usr or /opt) keeps it in the
// user's configuration folder instead, even when run by root, so that removing the package
// leaves nothing behind. Restore and save ask the same question, so they agree.
QString chooseSettingsFolder(const QString& executableFolder, const QString& configFolder,
    const QString& installedFolder, const std::function<bool(const QString&)>& isWritable);

// The full path of Tomelark.ini for this run.
QString settingsFilePath();

} // namespace settings
