#pragma once

#include <QString>
#include <QStringList>

class QListWidget;
class QMimeData;

namespace platform {
class Memo;
}

namespace commands {

// Opens a book named from outside the window (the command line, a dropped file) as a
// double-click in the list would: the list is hidden, the book is shown, its folder becomes
// the current folder and refills the list, and the current file becomes that folder, "/" and
// the book's name. A relative path is taken from the working folder. Throws
// platform::FileError when the book cannot be read; the view, both strings and the list's
// items then stay as they were, so the book being read is still the one remembered.
void openBookFromPath(platform::Memo& memo, QListWidget& list, QString& currentFolder,
    QString& currentFile, const QString& path);

// The local files that a drag carries, in its order; empty when it carries none.
QStringList droppedFiles(const QMimeData* data);

} // namespace commands
