#pragma once

#include <QString>

namespace platform {
class Memo;
}

namespace commands {

// The text of the book at path, exactly as decodeBook gives it for the file's bytes. UTF-8 books
// are decoded piece by piece as they are read, so that the file's bytes and its text are never
// held whole side by side; other books are read whole. Throws platform::FileError when the file
// cannot be read.
QString readBook(const QString& path, qsizetype pieceSize = 4 << 20);

// Shows the book at path in the text view. Throws platform::FileError when it cannot be read;
// the view then keeps its text.
void loadBook(platform::Memo& memo, const QString& path);

} // namespace commands
