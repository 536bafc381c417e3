// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace settings {

// The settings file lives beside the executable, where earlier versions kept it, as long as
// that folder can be written; an installed copy in a system folder keeps it in the user's
// configuration folder instead. Restore and save ask the same question, so they agree.
QString chooseSettingsFolder(const QString& executableFolder, const QString& configFolder,
    const std::function<bool(const QString&)>& isWritable);

// The full path of Tomelark.ini for this run.
QString settingsFilePath();

} // namespace settings
