// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/linebreaks.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <vector>

// Telling a book whose lines were wrapped by hand at a common width (most public-domain
// archive books) from one whose line ends mean something (verse, scripture a verse a line,
// lists, code), and which of its line breaks lie inside a paragraph and may be shown as spaces.
namespace book {

// What the joining of wrapped lines looks at in one line of a book.
struct LineShape {
    qsizetype length = 0; // in UTF-16 units, its line break left out
    bool blank = false; // nothing but white space, or nothing at all
    qsizetype indent = 0; // the white space it begins with
    // The length of its first word, white space before it left out: one character where it
    // starts with Chinese or Japanese, written without spaces between words.
    qsizetype firstWord = 0;
    bool lowerCaseStart = false; // its first word begins with a lower-case letter
    // Ends with . ! ? : ; or their Chinese and Japanese kin 。！？：；…, closing quotes and
    // brackets aside, or with a CJK closing quote 」』 or ” after Chinese, which ends dialogue.
    bool endsSentence = false;

    bool indented() const { return indent > 0; }
};

LineShape shapeOf(QStringView line);
// As much of a line as shapeOf needs of it to tell all but whether it ends a sentence.
constexpr qsizetype headLooked = 128;
// The shape of a line of `length` units of which only the head (its first units) was read.
LineShape shapeOfHead(QStringView head, qsizetype length);
// As much of a line's end as tells whether it ends a sentence: the spaces, closing quotes and
// brackets after a sentence's last mark are a few.
constexpr qsizetype tailLooked = 32;
// Whether the line, or the end of one, ends a sentence.
bool endsSentence(QStringView lineEnd);

// Whether a book is shown with its wrapped lines joined, and the width it was wrapped at (or
// would have been, for a book not joined: the reader may still ask for its lines joined).
struct Wrapping {
    bool joined = false;
    qsizetype width = 0;
    // Most of its lines end a sentence (scripture a verse a line, a list): not joined, and where
    // the reader asks for its lines joined, only a sentence going on over a line end is.
    bool sentenceALine = false;
    // Most of its lines are indented and follow a line that is not blank: each is a paragraph of
    // its own (a web novel), not joined, and where the reader asks for its lines joined, no
    // indented line is joined to the one before it. An indent on every line of a book whose
    // paragraphs are told apart by blank lines is a margin instead.
    bool indentedParagraphs = false;
};

// The decision for a book from a sample of its lines (its start and a part of its middle are
// enough): joined when most of its long lines end within a few characters of one width, its
// paragraphs are told apart by blank lines or indented first lines, no more than half of its
// lines end a sentence, and no more than half are indented lines after a line.
Wrapping wrappingOf(const std::vector<LineShape>& sample);

// Whether the line break between two lines of a book wrapped at the width is inside a paragraph.
// Never after a blank line or before one, never before an indented line that follows one that
// is not, nor before any indented line in a book of indented paragraphs, never after a short line
// (a line of verse, a list's item, a heading), and never where the next line's first word would
// have fitted on the line: the line ended its paragraph. In a book of a sentence a line, never
// after a line that ends a sentence, nor before one that does not go on in lower case.
bool joinsNext(const LineShape& line, const LineShape& next, const Wrapping& wrapping);

// Whether two lines, one after the other, are lines of one indented block (a quotation, a
// list's item, a notice): both indented alike.
bool inOneIndentedBlock(const LineShape& line, const LineShape& next);
// A run of more lines indented alike is a book's or a chapter's indented text rather than a
// block: its breaks are each judged alone.
constexpr qsizetype longestIndentedBlock = 64;

// The breaks inside paragraphs among consecutive lines: the line numbers i, from `from` to
// `to` - 1, whose break to line i + 1 joinsNext joins, appended in order; the breaks of an
// indented block are joined all or none instead, all where most of them would be joined alone.
// The lines given must hold each block that the breaks from `from` to `to` lie in, or
// longestIndentedBlock lines of it beyond them.
void appendJoinedBreaks(const std::vector<LineShape>& lines, const Wrapping& wrapping, size_t from,
    size_t to, std::vector<size_t>& into);

// A joined line break is shown as a space, one unit for its one; where it parts the halves of a
// word broken at a hyphen (a letter or digit, a hyphen, the break, a letter or digit) as a
// zero-width space instead, so that the word reads whole with its hyphen, as the file has it;
// and so too between Chinese or Japanese characters (or such a character and a punctuation
// mark), which are written without spaces between them.
constexpr char16_t joinedWordBreak = u'\u200B';
// Shows the joined breaks among the text's units from position on: those just before these
// paragraph starts (increasing), each as the units either side of it in `units` say.
void showJoins(QString& units, qsizetype position, const ParagraphStarts& joined);

// The text's units from position on, count of them, as they are shown with the breaks just
// before these paragraph starts joined; with a few units more read either side, so that a break
// at the edge is shown as the words about it say.
template <typename Text>
QString shownUnits(
    const Text& text, qsizetype position, qsizetype count, const ParagraphStarts& joined)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    count = std::clamp<qsizetype>(count, 0, text.size() - position);
    const qsizetype from = std::max<qsizetype>(0, position - 2);
    const qsizetype to = std::min(text.size(), position + count + 1);
    QString units = text.mid(from, to - from);
    showJoins(units, from, joined);
    units.truncate(position - from + count);
    units.remove(0, position - from);
    return units;
}

} // namespace book
