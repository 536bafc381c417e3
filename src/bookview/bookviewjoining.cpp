// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"

#include "bookview/joinedlines.h"

#include <algorithm>

namespace bookview {

namespace {

    // A book of up to this many lines has all its joins found at once: a few milliseconds.
    constexpr qsizetype joinedAtOnce = qsizetype(1) << 16;
    // Lines either side of the reading place joined before the first screen of a larger book.
    constexpr qsizetype joinedNear = 4096;
    // Lines looked at in one idle moment.
    constexpr qsizetype joinedAtATime = qsizetype(1) << 15;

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
    if (on)
        joinNear(top);
    else
        blocks.setJoined({});
    relayoutKeeping(top);
}

void BookView::joinNear(qsizetype position)
{
    joiningTimer.stop();
    const qsizetype width = wrapping().width;
    const qsizetype count = buffer.paragraphCount();
    std::vector<qsizetype> near;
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
    joiningTimer.start(0, this);
}

// The paragraphs before the reading place, then those after it; once all are looked at, the
// view is laid out afresh with every join, at the words it shows.
void BookView::joinSomeMore()
{
    PendingJoins& pending = pendingJoins;
    const qsizetype width = wrapping().width;
    const qsizetype count = buffer.paragraphCount();
    if (pending.next < pending.nearFrom) {
        const qsizetype to = std::min(pending.nearFrom, pending.next + joinedAtATime);
        appendJoinedStarts(buffer, width, pending.next, to, pending.before);
        pending.next = to == pending.nearFrom ? pending.nearTo : to;
        return;
    }
    if (pending.next < count - 1) {
        pending.next = std::max(pending.next, pending.nearTo);
        const qsizetype to = std::min(count - 1, pending.next + joinedAtATime);
        appendJoinedStarts(buffer, width, pending.next, to, pending.after);
        pending.next = to;
        return;
    }
    joiningTimer.stop();
    std::vector<qsizetype> all = std::move(pending.before);
    const std::vector<qsizetype>& near = blocks.joinedStarts();
    all.insert(all.end(), near.begin(), near.end());
    all.insert(all.end(), pending.after.begin(), pending.after.end());
    pending = {};
    const qsizetype top = topPosition();
    blocks.setJoined(std::move(all));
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
