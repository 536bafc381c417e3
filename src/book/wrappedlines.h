// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <vector>

// Telling a book whose lines were wrapped by hand at a common width (most public-domain
// archive books) from one whose line ends mean something (verse, scripture a verse a line,
// lists, code), and which of its line breaks lie inside a paragraph and may be shown as spaces.
namespace book {

// What the joining of wrapped lines looks at in one line of a book.
struct LineShape {
    qsizetype length = 0; // in UTF-16 units, its line break left out
    bool blank = false; // nothing but white space, or nothing at all
    bool indented = false; // begins with white space
    qsizetype firstWord = 0; // the length of its first word, white space before it left out
    bool endsSentence = false; // ends with . ! ? : or ;, closing quotes and brackets aside
};

LineShape shapeOf(QStringView line);
// As much of a line as shapeOf needs of it to tell all but whether it ends a sentence.
constexpr qsizetype headLooked = 128;
// The shape of a line of `length` units of which only the head (its first units) was read.
LineShape shapeOfHead(QStringView head, qsizetype length);

// Whether a book is shown with its wrapped lines joined, and the width it was wrapped at (or
// would have been, for a book not joined: the reader may still ask for its lines joined).
struct Wrapping {
    bool joined = false;
    qsizetype width = 0;
};

// The decision for a book from a sample of its lines (its start and a part of its middle are
// enough): joined when most of its long lines end within a few characters of one width, its
// paragraphs are told apart by blank lines or indented first lines, and no more than half of
// its lines end a sentence.
Wrapping wrappingOf(const std::vector<LineShape>& sample);

// Whether the line break between two lines of a book wrapped at `width` is inside a paragraph.
// Never after a blank line or before one, never before an indented line that follows one that
// is not, never after a short line (a line of verse, a list's item, a heading), and never where
// the next line's first word would have fitted on the line: the line ended its paragraph.
bool joinsNext(const LineShape& line, const LineShape& next, qsizetype width);

} // namespace book
