// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/encodings.h"
#include "book/loadedtext.h"

#include <functional>
#include <memory>
#include <vector>

namespace book {

class BookIndexes;

// A book's text with where each of its paragraphs starts: 0, then the position after every "\n",
// the length of its longest paragraph, and the encoding it was read in.
struct BookText {
    std::shared_ptr<LoadedText> text;
    ParagraphStarts paragraphStarts;
    qsizetype longestParagraph = -1; // -1: not known
    TextEncoding encoding = {};
};

using ReadProgress = std::function<void(qint64 read, qint64 size)>;
constexpr qsizetype defaultPieceSize = 1 << 18;

// How a book is to be read.
struct ReadOptions {
    // The encoding the reader chose, by any name encodingNamed knows; empty, or a name of none,
    // lets the book say.
    QByteArray encoding;
    // Told the bytes read and the file's size between pieces, so that a window can keep painting
    // while a large book is read.
    ReadProgress progress;
    qsizetype pieceSize = defaultPieceSize;
    // Where a large book read before and unchanged since takes its scan's findings from, instead
    // of its bytes, and where a large book scanned leaves them.
    const BookIndexes* indexes = nullptr;
    // Scans the book even when an index of it is kept, which the scan's findings then replace:
    // for a book whose index proved wrong (LoadedText::indexFailed), which cannot then prove
    // wrong again, should it not be gone.
    bool rescan = false;
};

// The text of the book at path, with its paragraphs indexed.
//
// The encoding comes from a byte-order mark (FF FE: UTF-16 little-endian, FE FF: UTF-16
// big-endian, EF BB BF: UTF-8), and is UTF-8 without one, each byte of an invalid sequence shown
// as "?". A book whose invalid bytes outnumber its valid multi-byte sequences is in some older
// set: the one the detector finds in a sample of it (Cyrillic, Greek, Chinese...), or, when it
// finds none but a Western one, Windows-1252 for an old 8-bit book that holds no valid
// multi-byte sequence at all. An encoding the reader chose is the book's whatever its bytes,
// its mark skipped when it is that encoding's. Bytes that are no character of an older set are
// U+FFFD. Every CR LF, lone LF and lone CR becomes one "\n".
//
// The file is opened once and read whole, a piece at a time, each piece scanned while it is
// fresh in the cache: the scan counts the text's units and finds its paragraphs, so that every
// position in the book is known at once. The text itself is decoded a stretch at a time (what
// one piece held; in a set of two bytes a character, from a line break to a line break), when it
// is first needed or by LoadedText::decodeInBackground. Throws FileError when the file cannot be
// read, is no regular file or changes while it is read, and BookTooLarge when its text would pass
// the positions that can be remembered.
BookText readBook(const QString& path, const ReadOptions& options);
BookText readBook(const QString& path, const ReadProgress& progress = ReadProgress(),
    qsizetype pieceSize = defaultPieceSize, const BookIndexes* indexes = nullptr);

} // namespace book
