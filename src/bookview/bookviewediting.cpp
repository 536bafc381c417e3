// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"

#include "book/linebreaks.h"
#include "book/textpositions.h"
#include "document/joinedlines.h"

#include <QAccessible>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <algorithm>

namespace bookview {

// The laid-out paragraphs that an edit from start to end touches, from the start of the first
// to the end of the last. With lines joined, also those of the lines either side of it, whose
// breaks to the edited lines may join or part now: the rule looks at the lines on both sides,
// and at the whole of an indented block.
std::pair<qsizetype, qsizetype> BookView::editedParagraphs(qsizetype start, qsizetype end) const
{
    if (joining) {
        const auto [first, last] = document::joinedTogether(buffer,
            std::max<qsizetype>(0, buffer.paragraphAt(start) - 1),
            std::min(buffer.paragraphCount() - 1, buffer.paragraphAt(end) + 1));
        start = buffer.paragraphStart(first);
        end = buffer.paragraphEnd(last);
    }
    return { blocks.paragraphStart(blocks.paragraphAt(start)),
        blocks.paragraphEnd(blocks.paragraphAt(end)) };
}

void BookView::replaceRange(qsizetype start, qsizetype end, const QString& inserted)
{
    keptTop = {}; // the words kept at the top may have moved
    if (joining && joiningTimer.isActive()) {
        // Joins still being found were counted by lines that an edit moves: found afresh, and
        // all laid out afresh. Only in the first moments after a large book is joined.
        const qsizetype top = topPosition();
        buffer.remove(start, end - start);
        buffer.insert(start, inserted);
        joinNearAfresh(std::min(top, buffer.size()));
        relayoutKeeping(std::min(top, buffer.size()));
        return;
    }
    // The edit is made to the text as the reader chose to see it, every line parted.
    if (!joining && joiningTimer.isActive())
        partTheRest();
    blocks.holdStartsInOne();
    const auto [from, oldEnd] = editedParagraphs(start, end);
    const qsizetype firstParagraph = blocks.paragraphAt(from);
    const qsizetype lastParagraph = blocks.paragraphAt(oldEnd);
    const qsizetype firstBlock = blocks.firstOf(firstParagraph);
    const qsizetype lastBlock = blocks.at(oldEnd);
    std::vector<std::pair<qsizetype, qsizetype>> bounds;
    for (qsizetype b = firstBlock; b <= lastBlock; ++b)
        bounds.emplace_back(blocks.start(b), blocks.end(b));
    const qsizetype paragraphsBefore = blocks.paragraphCount();
    const QString removed = buffer.mid(start, end - start);
    const qsizetype delta = inserted.size() - (end - start);
    // The top's words, where the top lies among the edited blocks but the first.
    const qsizetype topText = topBlock > firstBlock && topBlock <= lastBlock ? topPosition() : -1;

    buffer.remove(start, end - start);
    buffer.insert(start, inserted);
    if (joining) {
        book::ParagraphStarts found;
        document::appendJoinedStarts(buffer, wrapping(), buffer.paragraphAt(from),
            buffer.paragraphAt(oldEnd + delta), found);
        blocks.editedJoined(from, oldEnd, delta, found);
    }
    const qsizetype added = blocks.paragraphCount() - paragraphsBefore;
    if (!joining)
        blocks.edited(from, oldEnd, delta, firstParagraph, lastParagraph + added);
    const qsizetype addedBlocks = blocks.at(blocks.paragraphEnd(lastParagraph + added)) - lastBlock;

    relayoutEdited(bounds, firstBlock, addedBlocks, { start, end, delta });

    if (topText >= 0) {
        // Kept at its words, or where they were if the edit took them.
        const qsizetype kept = topText < start ? topText : std::max(start, topText + delta);
        topBlock = blocks.at(kept);
        const int at = int(kept - blocks.start(topBlock));
        topLine = std::max(0, layoutOf(topBlock).lineForTextPosition(at).lineNumber());
    }
    topBlock = std::clamp<qsizetype>(topBlock, 0, blocks.count() - 1);
    topLine = std::min(topLine, layoutOf(topBlock).lineCount() - 1);
    syncScrollBar();
    notifyAccessibility(start, removed, inserted);
    viewport()->update();
}

// The blocks from firstBlock on whose bounds were those given (before the edit) became
// addedBlocks more. Those at either end whose text and joins stayed as they were (the lines
// beside the edit that a join might have reached) keep their layouts and line counts; the others
// count by estimate until laid out again, and the blocks behind them keep their counts and
// layouts.
void BookView::relayoutEdited(const std::vector<std::pair<qsizetype, qsizetype>>& bounds,
    qsizetype firstBlock, qsizetype addedBlocks, const EditedRange& edit)
{
    const auto unchanged = [&](size_t old, qsizetype block, qsizetype moved) {
        return blocks.start(block) == bounds[old].first + moved
            && blocks.end(block) == bounds[old].second + moved;
    };
    const size_t count = bounds.size();
    const size_t most = std::min(count, size_t(qsizetype(count) + addedBlocks));
    size_t front = 0;
    while (front < most && bounds[front].second < edit.start
        && unchanged(front, firstBlock + qsizetype(front), 0))
        ++front;
    size_t back = 0;
    const qsizetype lastAfter = firstBlock + qsizetype(count) - 1 + addedBlocks;
    while (front + back < most && bounds[count - 1 - back].first > edit.end
        && unchanged(count - 1 - back, lastAfter - qsizetype(back), edit.delta))
        ++back;
    firstBlock += qsizetype(front);
    const qsizetype lastBlock = firstBlock - qsizetype(front) + qsizetype(count - 1 - back);

    const int perLine = charactersPerLine();
    if (addedBlocks == 0) {
        for (qsizetype b = firstBlock; b <= lastBlock; ++b) {
            layouts.erase(b);
            lineCounts.set(size_t(b), estimatedLines(blocks.length(b), perLine));
        }
        return;
    }
    std::vector<int> fresh;
    for (qsizetype b = firstBlock; b <= lastBlock + addedBlocks; ++b)
        fresh.push_back(estimatedLines(blocks.length(b), perLine));
    lineCounts.replace(size_t(firstBlock), size_t(lastBlock - firstBlock + 1), fresh);
    decltype(layouts) kept;
    for (auto& [block, layout] : layouts) {
        if (block < firstBlock)
            kept.emplace(block, std::move(layout));
        else if (block > lastBlock)
            kept.emplace(block + addedBlocks, std::move(layout));
    }
    layouts = std::move(kept);
    if (topBlock > lastBlock)
        topBlock += addedBlocks;
    else if (topBlock >= firstBlock)
        topBlock = firstBlock;
}

// Whoever found something in the text before the edit (chapters, results) moves it with the edit.
void BookView::replaceAndTell(qsizetype start, qsizetype end, const QString& inserted)
{
    const qsizetype linesBefore = buffer.paragraphCount();
    replaceRange(start, end, inserted);
    emit textEdited({ start, end - start, inserted.size(), buffer.paragraphCount() - linesBefore });
}

void BookView::setReadOnly(bool on)
{
    if (on == readOnly)
        return;
    readOnly = on;
    setAttribute(Qt::WA_InputMethodEnabled, !on);
    if (on && !preedit.isEmpty()) {
        preedit.clear();
        layouts.erase(blocks.at(cursor));
        viewport()->update();
    }
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImReadOnly);
}

void BookView::edit(qsizetype start, qsizetype end, const QString& inserted, bool typing)
{
    if (readOnly || (start == end && inserted.isEmpty()))
        return;
    document::Edit record { start, buffer.mid(start, end - start), inserted, typing };
    replaceAndTell(start, end, inserted);
    history.record(std::move(record));
    setCursorPosition(start + inserted.size());
}

void BookView::insertText(const QString& inserted)
{
    edit(selectionStart(), selectionEnd(), inserted, true);
    ensureCursorVisible();
}

void BookView::deleteBackward()
{
    if (hasSelection()) {
        edit(selectionStart(), selectionEnd(), QString(), false);
    } else if (cursor > 0) {
        // One character: both halves of a pair outside the Basic Multilingual Plane.
        const qsizetype from = book::startOfCharacter(
            cursor - 1, [this](qsizetype position) { return buffer.at(position); });
        edit(from, cursor, QString(), false);
    }
    ensureCursorVisible();
}

void BookView::deleteForward()
{
    if (hasSelection())
        edit(selectionStart(), selectionEnd(), QString(), false);
    else if (cursor < buffer.size())
        edit(cursor, moved(cursor, Move::NextCharacter), QString(), false);
    ensureCursorVisible();
}

void BookView::undo()
{
    if (readOnly || !history.canUndo())
        return;
    document::Edit last = history.takeToUndo();
    replaceAndTell(last.position, last.position + last.inserted.size(), last.removed);
    setSelection(last.position, last.position + last.removed.size());
    history.undone(std::move(last));
    ensureCursorVisible();
}

void BookView::redo()
{
    if (readOnly || !history.canRedo())
        return;
    document::Edit next = history.takeToRedo();
    replaceAndTell(next.position, next.position + next.removed.size(), next.inserted);
    setCursorPosition(next.position + next.inserted.size());
    history.redone(std::move(next));
    ensureCursorVisible();
}

void BookView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void BookView::cut()
{
    if (readOnly || !hasSelection())
        return;
    copy();
    edit(selectionStart(), selectionEnd(), QString(), false);
    ensureCursorVisible();
}

void BookView::paste()
{
    QString pasted = QGuiApplication::clipboard()->text();
    book::normaliseLineBreaks(pasted);
    if (pasted.isEmpty())
        return;
    edit(selectionStart(), selectionEnd(), pasted, false);
    ensureCursorVisible();
}

void BookView::notifyAccessibility(qsizetype start, const QString& removed, const QString& inserted)
{
    if (!QAccessible::isActive())
        return;
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent gone(this, int(start), removed);
        QAccessible::updateAccessibility(&gone);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent come(this, int(start), inserted);
        QAccessible::updateAccessibility(&come);
    }
}

} // namespace bookview
