// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/loadedtext.h"

#include <functional>
#include <memory>
#include <vector>

namespace book {

class BookIndexes;

// A book's text with where each of its paragraphs starts: 0, then the position after every "\n",
// and the length of its longest paragraph.
struct BookText {
    std::shared_ptr<LoadedText> text;
    ParagraphStarts paragraphStarts;
    qsizetype longestParagraph = -1; // -1: not known
};

// The text of the book at path, with its paragraphs indexed. The encoding comes from a
// byte-order mark (FF FE: UTF-16 little-endian, FE FF: UTF-16 big-endian, EF BB BF: UTF-8), and
// is UTF-8 without one, each byte of an invalid sequence shown as "?". Old 8-bit books, which
// hold no valid multi-byte UTF-8 sequence at all, are read as Windows-1252. Every CR LF, lone LF
// and lone CR becomes one "\n". The file is opened once and read whole, pieceSize bytes at a time,
// each piece scanned while it is fresh in the cache: the scan counts the text's units and finds its
// paragraphs without decoding a character, so that every position in the book is known at once.
// The text itself is decoded a stretch (what one piece held) at a time, when it is first needed or
// by LoadedText::decodeInBackground. Throws FileError when the file cannot be read, is no regular
// file or changes while it is read, and BookTooLarge when its text would pass the positions that
// can be remembered.
//
// progress, when given, is told the bytes read and the file's size between pieces, so that a
// window can keep painting while a large book is read.
//
// With indexes, a large book read before and unchanged since takes its scan's findings from its
// index instead of its bytes, and a large book scanned leaves its index there.
using ReadProgress = std::function<void(qint64 read, qint64 size)>;
constexpr qsizetype defaultPieceSize = 1 << 18;
BookText readBook(const QString& path, const ReadProgress& progress = ReadProgress(),
    qsizetype pieceSize = defaultPieceSize, const BookIndexes* indexes = nullptr);

} // namespace book
