// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/linebreaks.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace book {

class LoadedText;

// Where a heading stands in a book's contents: a volume (a part of the book: "Book II", "Part
// Three", "Volume 2", "Том 2", "第一卷", "ACT III") holds the chapters after it, up to the next.
enum class HeadingLevel { Volume, Chapter };

// A line of a book that starts a chapter or a volume, and where its first character is.
struct Heading {
    qsizetype position = 0;
    QString title;
    HeadingLevel level = HeadingLevel::Chapter;
    // The number it counts by (5 for "Chapter 5", "第五章", "ГЛАВА V", "Book Five", "005."); none
    // for "Prologue", "序章", a line in capitals or a line of the reader's pattern without one.
    std::optional<int> number;

    bool operator==(const Heading& other) const
    {
        return position == other.position && title == other.title && level == other.level
            && number == other.number;
    }
};

// What a line may be: a heading by its words ("Chapter 3", "CHAPTER XII. THE PIT", "Ch. 12",
// "Prologue", "Глава 3", "第十二章 风雪", "序章", "제5장"); a number alone or before a title ("12",
// "001. The Gate"); a short line in capitals, which heads chapters only in a book with no heading
// of the other kinds; or none of these.
enum class HeadingKind { None, Chapter, Capitals, Number };

// A line read as a heading may be.
struct HeadingLine {
    HeadingKind kind = HeadingKind::None;
    HeadingLevel level = HeadingLevel::Chapter;
    std::optional<int> number;
    // Whether it ends as a title may where it stands among paragraphs: not with a sentence's
    // end (。，, ; : … or a full stop after a small letter), nor with a quotation closed after one.
    bool endsAsTitle = false;
};
HeadingLine readHeadingLine(QStringView line);
inline HeadingKind headingKind(QStringView line) { return readHeadingLine(line).kind; }

// The number a heading's numeral says: Arabic or full-width digits, Roman, Chinese ("一百二十三",
// "两千零五"), or a number's English word ("Twelve", "the First", "twenty-one"); none for
// anything else.
std::optional<int> numeralValue(QStringView numeral);

// The headings of a text, in order.
//
// A line is looked at when it is short, no longer than a heading can be (a hundred characters,
// its white space left out). Standing alone (the text's start or a blank line before, a blank
// line after), a line of the kind Chapter is a heading, as it always was. Among paragraphs, with
// no blank line about it, a line of the kind Chapter that ends as a title (endsAsTitle, and the
// next line does not go on in small letters after sixteen spaces at most, as the rest of a
// paragraph would) is a heading when the book's numbers run in order: at least three of its such
// lines have a number one more than one of the two numbers before of their level, or one less than
// one of the two after, and those are two in three of its numbered such lines. Then each of them
// whose number runs in order is a heading, and each without a number ("Prologue", "序章"); a line
// whose number does not
// ("第三章说的是那一天" between chapters five and six) is none. A line followed at once by another
// line of its kind is an entry of a list of chapters, not a heading, save a volume followed by
// its first chapter. Volumes count apart from chapters, and where no chapter follows a volume,
// the volumes are chapters.
//
// A book with no numbered heading of the kind Chapter has as headings its lines of the kind
// Number that end as titles, wherever they stand, when at least five of them run in order, two
// in three of them, and their numbers only grow; else its lines in capitals, or of the kind
// Chapter without a number, standing alone.
//
// A pattern given (the reader's own rule, neither empty nor invalid) replaces all of these: each
// short line it matches anywhere, its white space about it left out, is a heading; a volume
// where the match has a group named "volume", else a chapter, numbered by a group named
// "number" where the match has one.
//
// The paragraph starts say which lines are short enough; only those, and the short lines about
// them, are read, from the text's start on, through a reading of its own (ForwardReading), and
// of them only the first few units unless they start as a heading does. Looks whether to stop a
// window of lines at a time, and returns what was found so far when stop says so.
std::vector<Heading> findHeadings(const LoadedText& text, const ParagraphStarts& starts,
    const std::function<bool()>& stop = {}, const QRegularExpression& pattern = {});

// The heading of the chapter or volume that holds the position, in headings found by
// findHeadings: the last at or before it; none before the first.
const Heading* headingAt(const std::vector<Heading>& headings, qsizetype position);

// The volume a chapter of headings found by findHeadings comes under: the last volume before it;
// none for a volume, nor for a chapter before the first volume.
const Heading* volumeOf(const std::vector<Heading>& headings, const Heading& chapter);

} // namespace book
