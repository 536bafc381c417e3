#pragma once

#include "settingsfile/storedsettings.h"

#include <QByteArray>

namespace settings {

// The file's nine lines: UTF-8 text and plain decimal integers, each line ended by CR LF.
QByteArray settingsFileBytes(const StoredSettings& values);

} // namespace settings
