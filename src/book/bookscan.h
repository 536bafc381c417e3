// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookfile.h"
#include "book/loadedtext.h"
#include "book/piecedecoding.h"
#include "book/utf8evidence.h"

#include <functional>
#include <vector>

namespace book {

// What the scan of a book's bytes found: the text's units and paragraphs, counted stretch by
// stretch, and, when asked for, how well the bytes read as UTF-8.
struct Counted {
    decoding::UnitCounter counter;
    ParagraphStarts starts { 0 };
    std::vector<Stretch> stretches;
    decoding::Utf8Evidence evidence;
};

// Counts the text of the file's bytes from `from` to its end in that encoding, pieceSize bytes at
// a time read into the same memory and counted while they are in the cache. Each piece read is
// told to readTo, on the calling thread. Throws FileError.
Counted countText(const ReadOnlyFile& file, const decoding::Encoding& encoding, qint64 from,
    qsizetype pieceSize, const std::function<void(qint64 readTo)>& readTo,
    bool countEvidence = false);

} // namespace book
