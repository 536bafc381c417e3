// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/linebreaks.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace book {

class LoadedText;

// A line of a book that starts a chapter, and where its first character is.
struct Heading {
    qsizetype position = 0;
    QString title;

    bool operator==(const Heading& other) const
    {
        return position == other.position && title == other.title;
    }
};

// What a line standing alone may be: a chapter's heading by its words ("Chapter 3", "CHAPTER
// XII. THE PIT", "Глава 3", "第十二章 风雪"), a short line in capitals, which heads chapters only
// in a book with no heading of the first kind, or neither.
enum class HeadingKind { None, Chapter, Capitals };
HeadingKind headingKind(QStringView line);

// The headings of a text, in order: its lines standing alone (the text's start or a blank line
// before, a blank line after) of the kind Chapter, or, where there is none, of the kind
// Capitals. The paragraph starts say which lines are short enough, and stand where a heading may;
// only those, and the short lines about them, are read, from the text's start on, through a
// reading of its own (ForwardReading). Looks whether to stop a window of lines at a time, and
// returns what was found so far when stop says so.
std::vector<Heading> findHeadings(
    const LoadedText& text, const ParagraphStarts& starts, const std::function<bool()>& stop = {});

// The heading of the chapter that holds the position, in headings found by findHeadings; none
// before the first.
const Heading* headingAt(const std::vector<Heading>& headings, qsizetype position);

} // namespace book
