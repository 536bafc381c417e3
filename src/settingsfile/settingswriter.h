// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/storedsettings.h"

#include <QByteArray>

namespace settingsfile {

// The file's nine lines: UTF-8 text and plain decimal integers, each line ended by CR LF. A
// folder or book whose path holds a CR, an LF or a byte 26 is written as an empty line.
QByteArray settingsFileBytes(const StoredSettings& values);

} // namespace settingsfile
