#pragma once

#include <QString>

namespace settings {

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

} // namespace settings
