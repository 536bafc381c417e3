// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace settingsfile {

// What the settings file remembers, line by line. Positions count UTF-16 code units with
// every line break as two.
struct StoredSettings {
    QString folder;
    QString book;
    int fontSize = 0;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int selStart = 0;
    int selLength = 0;
};

// Whether a remembered place, size or selection is applied: 0 and 1 stand for "nothing
// remembered", as they did in the files of earlier versions.
inline bool isApplied(int storedValue) { return storedValue > 1; }

} // namespace settingsfile
