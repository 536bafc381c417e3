#pragma once

#include "bookview/textbuffer.h"

#include <QString>

namespace platform {
class Memo;
}

namespace commands {

// The text of the book at path, exactly as decodeBook gives it for the file's bytes, with its
// paragraphs indexed. UTF-8 books are decoded piece by piece as they are read, their line
// breaks normalised and indexed while each piece is fresh in the cache, so that the file's
// bytes and its text are never held whole side by side and the text is gone over once; other
// books are read whole. Throws platform::FileError when the file cannot be read.
platform::TextBuffer readBook(const QString& path, qsizetype pieceSize = 1 << 18);

// Shows the book at path in the text view. Throws platform::FileError when it cannot be read;
// the view then keeps its text.
void loadBook(platform::Memo& memo, const QString& path);

} // namespace commands
