// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace book {

// A book's text with where each of its paragraphs starts: 0, then the position after every "\n".
struct BookText {
    QString text;
    std::vector<qsizetype> paragraphStarts;
};

// The text of the book at path, exactly as decodeBook gives it for the file's bytes, with its
// paragraphs indexed. UTF-8 books are decoded piece by piece as they are read, their line
// breaks normalised and indexed while each piece is fresh in the cache, so that the file's
// bytes and its text are never held whole side by side and the text is gone over once; other
// books are read whole. The file is opened once and read from that one open file. Throws
// FileError when the file cannot be read or is no regular file, and BookTooLarge when its text
// would pass the positions that can be remembered.
//
// progress, when given, is told the bytes read and the file's size between pieces, so that a
// window can keep painting while a large book is read.
using ReadProgress = std::function<void(qint64 read, qint64 size)>;
BookText readBook(const QString& path, const ReadProgress& progress = ReadProgress(),
    qsizetype pieceSize = 1 << 18);

} // namespace book
