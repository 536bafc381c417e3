#pragma once

#include <QString>

class QWidget;

namespace platform {
class Memo;
}

namespace settings {

// Remembers the folder, the book, the view's font size, the window's place and size and the
// reading position in the settings file, replacing the whole file in one step. Throws
// platform::FileError when it cannot; the old file then stays as it was.
void save(const platform::Memo& memo, const QWidget& window, const QString& currentFolder,
    const QString& currentFile);

} // namespace settings
