// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"

#include "document/joinedlines.h"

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
        knownWrapping = document::wrappingOfText(buffer);
    return *knownWrapping;
}

void BookView::setLinesJoined(bool on)
{
    if (on == joining)
        return;
    joining = on;
    changeJoins(wordsAt(topPosition()));
}

void BookView::changeJoins(qsizetype top)
{
    const bool restPending = joiningTimer.isActive();
    joiningTimer.stop();
    const qsizetype count = buffer.paragraphCount();
    if (count <= joinedAtOnce) {
        book::ParagraphStarts joins;
        if (joining)
            document::appendJoinedStarts(buffer, wrapping(), 0, count, joins);
        blocks.setJoined(std::move(joins));
        relayoutKeeping(top);
        emit joiningDone();
        return;
    }
    if (restPending) {
        // Only the lines about the reader were joined, or parted, a moment ago: only they
        // change back, and nothing is left to do.
        changeJoinsNear(pendingJoins.nearFrom, std::min(pendingJoins.nearTo, count - 1), top);
        pendingJoins = {};
        emit joiningDone();
        return;
    }
    const auto [first, last] = linesNear(top);
    changeJoinsNear(first, last, top);
    waitForTheRest(first, last);
}

// The text's lines about the position, joinedNear each way, widened to whole laid-out paragraphs.
std::pair<qsizetype, qsizetype> BookView::linesNear(qsizetype position) const
{
    const qsizetype line = buffer.paragraphAt(position);
    const qsizetype first = buffer.paragraphStart(std::max<qsizetype>(0, line - joinedNear));
    const qsizetype last
        = buffer.paragraphStart(std::min(buffer.paragraphCount() - 1, line + joinedNear));
    return { buffer.paragraphAt(blocks.paragraphStart(blocks.paragraphAt(first))),
        buffer.paragraphAt(blocks.paragraphEnd(blocks.paragraphAt(last))) };
}

// Joins the text's lines first to last as the rule joins them, or parts them, as the view is
// set to show its lines. While every block is counted for the width the view has, and none is
// cut, only their lines are counted again: the blocks before them keep their counts, and those
// after them move.
void BookView::changeJoinsNear(qsizetype first, qsizetype last, qsizetype top)
{
    book::ParagraphStarts found;
    if (joining)
        document::appendJoinedStarts(buffer, wrapping(), first, last, found);
    const qsizetype from = buffer.paragraphStart(first);
    const qsizetype to = buffer.paragraphEnd(last);
    const bool countsStand = !blocks.hasCuts() && countedPerLine == charactersPerLine()
        && lineCounts.size() == size_t(blocks.count());
    const qsizetype oldFirst = blocks.at(from);
    const qsizetype oldLast = blocks.at(to);
    blocks.joinWithin(first, last, std::move(found));
    if (!countsStand || blocks.hasCuts()) {
        relayoutKeeping(top);
        return;
    }
    const qsizetype newLast = blocks.at(to);
    const int perLine = charactersPerLine();
    std::vector<int> fresh;
    fresh.reserve(size_t(newLast - oldFirst + 1));
    for (qsizetype b = oldFirst; b <= newLast; ++b)
        fresh.push_back(estimatedLines(blocks.length(b), perLine));
    lineCounts.replace(size_t(oldFirst), size_t(oldLast - oldFirst + 1), fresh);
    layouts.clear();
    topBlock = blocks.at(top);
    topLine = 0;
    relayout(top);
}

// The lines from first to last are joined or parted; the rest of the book follows while the
// window is idle, once its first screen is painted.
void BookView::waitForTheRest(qsizetype first, qsizetype last)
{
    pendingJoins = {};
    pendingJoins.nearFrom = first;
    pendingJoins.nearTo = last;
    joiningTimer.start(firstPaintPending ? waitingForPaint : 0, this);
}

// After an edit while the rest of the lines waited to be joined: the lines about the position
// are joined afresh, at their new places, and the rest wait again.
void BookView::joinNearAfresh(qsizetype position)
{
    blocks.setJoined({});
    const auto [first, last] = linesNear(position);
    book::ParagraphStarts found;
    document::appendJoinedStarts(buffer, wrapping(), first, last, found);
    blocks.joinWithin(first, last, std::move(found));
    waitForTheRest(first, last);
}

// The paragraphs before the reading place, then those joined near it, then those after it, in
// the order of the text, so that all the joins are found in place; once all are looked at, the
// view is laid out afresh with every join, at the words it shows.
void BookView::joinSomeMore()
{
    PendingJoins& pending = pendingJoins;
    const book::Wrapping& wrapped = wrapping();
    const qsizetype count = buffer.paragraphCount();
    QElapsedTimer moment;
    moment.start();
    bool looked = false;
    while (pending.next < count - 1 && !(looked && moment.nsecsElapsed() > idleMoment)) {
        if (pending.next < pending.nearFrom) {
            const qsizetype to = std::min(pending.nearFrom, pending.next + joinedAtATime);
            document::appendJoinedStarts(buffer, wrapped, pending.next, to, pending.found);
            pending.next = to;
        } else {
            if (pending.next < pending.nearTo) {
                const book::ParagraphStarts& near = blocks.joinedStarts();
                pending.found.insert(pending.found.end(), near.begin(), near.end());
                pending.next = pending.nearTo;
            }
            const qsizetype to = std::min(count - 1, pending.next + joinedAtATime);
            document::appendJoinedStarts(buffer, wrapped, pending.next, to, pending.found);
            pending.next = std::max(pending.next, to);
        }
        looked = true;
    }
    if (looked)
        return;
    joiningTimer.stop();
    const qsizetype top = wordsAt(topPosition());
    blocks.setJoined(std::move(pending.found));
    pending = {};
    relayoutKeeping(top);
    emit joiningDone();
}

void BookView::findWaitingJoins()
{
    while (joining && joiningTimer.isActive())
        joinSomeMore();
}

// The lines far from the reader, still joined, parted at once: counting the book's lines afresh
// is what a change of the view's width costs.
void BookView::partTheRest()
{
    joiningTimer.stop();
    pendingJoins = {};
    const qsizetype top = wordsAt(topPosition());
    blocks.setJoined({});
    relayoutKeeping(top);
    emit joiningDone();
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
