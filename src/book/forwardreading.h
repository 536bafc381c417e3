// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace book {

class LoadedText;

// One pass through a text from its start to its end, as a search aside makes one: a window of its
// units that only moves forward. A text held whole is read where it holds its units. A text held
// in part has the window's stretches decoded from the book into the reading's own memory, used
// again for every window, so that the text holds none of them and no page of it is given back and
// faulted in again, and no UTF-16 is made of a text held one byte a character. Reads the text
// from the thread it is made on only, as a text held in part is read.
class ForwardReading {
public:
    // A text held whole is decoded in blocks of this many units, each as soon as the window
    // reaches it: a few short lines far apart are decoded with the text about them, at once, as
    // both processors can.
    static constexpr qsizetype wholeBlock = qsizetype(4) << 20;

    explicit ForwardReading(const LoadedText& text, qsizetype block = wholeBlock);

    qsizetype size() const { return length; }
    // Makes the window hold the units from `from` to `to` at least. The window never moves back:
    // from is no less than it was the time before.
    void cover(qsizetype from, qsizetype to);
    // Units within what was last covered.
    QString mid(qsizetype position, qsizetype count) const;
    // A unit within what was last covered, read where it is held: a line's first units are
    // looked at without a copy of the line.
    QChar at(qsizetype position) const
    {
        return narrow ? QChar(uchar(*narrowAt(position))) : QChar(*wideAt(position));
    }
    // Where searched first starts at or after from and ends by to, within what was last covered;
    // -1 for nowhere. Exact and case-sensitive, as QStringView::indexOf.
    qsizetype indexOf(QStringView searched, qsizetype from, qsizetype to) const;

private:
    void coverStretches(size_t first, size_t last);
    // The stretches from first on, decoded after those held.
    void decodeAfter(size_t first, size_t last);
    const char* narrowAt(qsizetype position) const { return narrow + (position - start); }
    const char16_t* wideAt(qsizetype position) const { return wide + (position - start); }

    const LoadedText& text;
    const qsizetype length;
    const bool ownMemory;
    const qsizetype block;
    // The search text as a text of one byte a character holds it, made once a search text.
    mutable QString latin1Of;
    mutable std::optional<QByteArray> latin1;

    // The block of a text held whole last decoded, so as not to be asked for again line by line.
    qsizetype readied = -1;
    // The window: units from start to end, from the stretches first to next (not held).
    qsizetype start = 0;
    qsizetype end = 0;
    size_t first = 0;
    size_t next = 0;
    const char* narrow = nullptr;
    const char16_t* wide = nullptr;
    std::vector<char> ownNarrow;
    std::vector<char16_t> ownWide;
};

} // namespace book
