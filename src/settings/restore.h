#pragma once

#include <QString>

class QWidget;

namespace platform {
class Memo;
}

namespace settings {

// Brings back what the last run remembered, line by line, each value applied as soon as its line
// is read: folder and book, the view's font size, the window's place and size, the book itself
// and the reading position. Returns false, having changed nothing, when there is no settings
// file yet (the first run). Throws on anything else that goes wrong, leaving applied what was
// applied before.
bool restore(platform::Memo& memo, QWidget& window, QString& currentFolder, QString& currentFile);

} // namespace settings
