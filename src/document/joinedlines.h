// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/wrappedlines.h"
#include "document/textbuffer.h"

#include <utility>
#include <vector>

namespace document {

// How many lines of a book its wrapping is told from: this many at its start and as many in its
// middle, read before its first screen.
constexpr qsizetype wrappingSampleLines = 2000;

// Whether the text's lines were wrapped by hand, told from a sample of them; the width is the
// one its lines were wrapped at, or would have been, even when they are not to be joined.
book::Wrapping wrappingOfText(const TextBuffer& text);

// The paragraph starts, among those of the paragraphs first to last - 1 of the text and the one
// after them, whose line break before them is inside a paragraph of a book wrapped as given:
// appended to `into` in order. Reads the first units of each line only, and its last in a book of
// a sentence a line; and the lines of an indented block that the breaks lie in beyond them.
void appendJoinedStarts(const TextBuffer& text, const book::Wrapping& wrapping, qsizetype first,
    qsizetype last, book::ParagraphStarts& into);

// The lines first to last widened to the whole of the indented blocks that they begin and end
// in: the lines whose breaks are judged with theirs.
std::pair<qsizetype, qsizetype> joinedTogether(
    const TextBuffer& text, qsizetype first, qsizetype last);

} // namespace document
