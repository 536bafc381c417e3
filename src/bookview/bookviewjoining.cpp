// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"

#include "bookview/joinedlines.h"

#include <QElapsedTimer>
#include <algorithm>

namespace bookview {

namespace {

    // A book of up to this many lines has all its joins found at once: a few milliseconds.
    constexpr qsizetype joinedAtOnce = qsizetype(1) << 16;
    // Lines either side of the reading place joined at once in a larger book: thirty screens
    // and more each way, for the moment until the rest are joined.
    constexpr qsizetype joinedNear = 1024;
    // Lines looked at in one go, and how long the looking may go on in one idle moment: the
    // window answers between the moments, and a line's first look decodes it, which on a slow
    // machine or a book in an older set takes several times as long.
    constexpr qsizetype joinedAtATime = qsizetype(1) << 11;
    constexpr qint64 idleMoment = 8'000'000; // nanoseconds
    // How often the joining looks whether the book's first screen is painted yet, in ms.
    constexpr int waitingForPaint = 15;

} // namespace

book::Wrapping BookView::wrapping() const
{
    if (!knownWrapping)
        knownWrapping = wrappingOfText(buffer);
    return *knownWrapping;
}

void BookView::setLinesJoined(bool on)
{
    if (on == joining)
        return;
    const qsizetype top = topPosition();
    joining = on;
    joiningTimer.stop();
    if (!on) {
        blocks.setJoined({});
        relayoutKeeping(top);
        return;
    }
    // Every block a line of the text, each counted for the width the view has: joining the
    // lines about the reader changes only their counts.
    const bool countsStand = !blocks.hasCuts() && !blocks.hasJoins()
        && countedPerLine == charactersPerLine() && lineCounts.size() == size_t(blocks.count());
    joinNear(top);
    // A large book has only the lines about the reader joined yet, the rest waiting.
    if (countsStand && !blocks.hasCuts() && joiningTimer.isActive())
        recountJoinedNear(top);
    else
        relayoutKeeping(top);
}

// The lines from nearFrom to nearTo, each a block before, are now the fewer blocks of their
// joined paragraphs; the blocks before them are as they were, and those after them move up.
void BookView::recountJoinedNear(qsizetype top)
{
    const qsizetype oldFirst = pendingJoins.nearFrom;
    const qsizetype oldLast = std::min(pendingJoins.nearTo, buffer.paragraphCount() - 1);
    const qsizetype newFirst = blocks.at(buffer.paragraphStart(oldFirst));
    const qsizetype newLast = blocks.at(buffer.paragraphEnd(oldLast));
    const int perLine = charactersPerLine();
    std::vector<int> fresh;
    fresh.reserve(size_t(newLast - newFirst + 1));
    for (qsizetype b = newFirst; b <= newLast; ++b)
        fresh.push_back(estimatedLines(blocks.length(b), perLine));
    lineCounts.replace(size_t(oldFirst), size_t(oldLast - oldFirst + 1), fresh);
    layouts.clear();
    topBlock = blocks.at(top);
    topLine = 0;
    relayout(top);
}

void BookView::joinNear(qsizetype position)
{
    joiningTimer.stop();
    const qsizetype width = wrapping().width;
    const qsizetype count = buffer.paragraphCount();
    book::ParagraphStarts near;
    if (count <= joinedAtOnce) {
        appendJoinedStarts(buffer, width, 0, count, near);
        blocks.setJoined(std::move(near));
        return;
    }
    const qsizetype paragraph = buffer.paragraphAt(position);
    pendingJoins = {};
    pendingJoins.nearFrom = std::max<qsizetype>(0, paragraph - joinedNear);
    pendingJoins.nearTo = std::min(count, paragraph + joinedNear);
    appendJoinedStarts(buffer, width, pendingJoins.nearFrom, pendingJoins.nearTo, near);
    blocks.setJoined(std::move(near));
    // The first screen of a book comes before the rest of its joins: until it is painted, the
    // timer only looks in now and then.
    joiningTimer.start(firstPaintPending ? waitingForPaint : 0, this);
}

// The paragraphs before the reading place, then those joined near it, then those after it, in
// the order of the text, so that all the joins are found in place; once all are looked at, the
// view is laid out afresh with every join, at the words it shows.
void BookView::joinSomeMore()
{
    PendingJoins& pending = pendingJoins;
    const qsizetype width = wrapping().width;
    const qsizetype count = buffer.paragraphCount();
    QElapsedTimer moment;
    moment.start();
    bool looked = false;
    while (pending.next < count - 1 && !(looked && moment.nsecsElapsed() > idleMoment)) {
        if (pending.next < pending.nearFrom) {
            const qsizetype to = std::min(pending.nearFrom, pending.next + joinedAtATime);
            appendJoinedStarts(buffer, width, pending.next, to, pending.found);
            pending.next = to;
        } else {
            if (pending.next < pending.nearTo) {
                const book::ParagraphStarts& near = blocks.joinedStarts();
                pending.found.insert(pending.found.end(), near.begin(), near.end());
                pending.next = pending.nearTo;
            }
            const qsizetype to = std::min(count - 1, pending.next + joinedAtATime);
            appendJoinedStarts(buffer, width, pending.next, to, pending.found);
            pending.next = std::max(pending.next, to);
        }
        looked = true;
    }
    if (looked)
        return;
    joiningTimer.stop();
    const qsizetype top = topPosition();
    blocks.setJoined(std::move(pending.found));
    pending = {};
    relayoutKeeping(top);
}

void BookView::relayoutKeeping(qsizetype top)
{
    layouts.clear();
    countedPerLine = -1;
    topBlock = blocks.at(top);
    topLine = 0;
    relayout(top);
}

} // namespace bookview
