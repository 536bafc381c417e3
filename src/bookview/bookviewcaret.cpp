// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"

#include "book/wrappedlines.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace bookview {

// The wrapped line of the whole text on which the position stands.
int BookView::lineOfPosition(qsizetype position) const
{
    // The number is the lines of all blocks before this one plus the line within it. Blocks not
    // yet laid out count by estimate, so the same position may get another number once they are.
    const qsizetype block = blocks.at(position);
    const QTextLayout& layout = layoutOf(block);
    // Never below 0: a position for which the layout has no line counts as standing on the block's
    // first line.
    const int line = layout.lineForTextPosition(int(position - blocks.start(block))).lineNumber();
    return lineCounts.linesBefore(size_t(block)) + std::max(0, line);
}

QRect BookView::cursorRect() const { return cursorRect(cursor); }

QRect BookView::cursorRect(qsizetype position) const
{
    // Any position may be asked for; those outside the text are taken as its start or end.
    position = std::clamp<qsizetype>(position, 0, buffer.size());
    const qsizetype block = blocks.at(position);
    const int local = int(position - blocks.start(block));
    // Taken from the layout at once: laying out the blocks above may drop it from the cache.
    const QTextLine line = layoutOf(block).lineForTextPosition(local);
    if (!line.isValid())
        return QRect();
    const QRectF caret(sideMargin + line.cursorToX(local), line.y(), 1, line.height());

    // Lines between the top of the view and the position; positions far below the view are put
    // just below it, positions above it at whole line heights.
    const qreal far = 4 * viewport()->height();
    const QTextLayout& top = topLayout(); // settles the top that topOffset looks at
    // Where the top block begins in the viewport, usually above it: with topOffset 0 and a top
    // line that starts 40 down its block, y is -40.
    qreal y = topOffset() - lineTop(top.lineAt(topLine));
    if (block >= topBlock) {
        // Going down, real heights are added, which lays out each block on the way. Stopping at
        // far, 3200 for a viewport 800 high, keeps a position thousands of blocks away from laying
        // out everything before it.
        for (qsizetype p = topBlock; p < block && y < far; ++p)
            y += blockHeight(layoutOf(p));
        y = std::min(y, far);
    } else {
        // Going up, nothing is laid out: the difference in line counts is enough. With 120 lines
        // before the top block and 100 before this one, at a line height of 20, the block is
        // placed 400 above the top one.
        y -= (lineCounts.linesBefore(size_t(topBlock)) - lineCounts.linesBefore(size_t(block)))
            * lineHeight();
    }
    // The caret was measured from its block's top; y moves it into the viewport.
    return caret.translated(0, y).toAlignedRect();
}

qsizetype BookView::positionAt(const QPoint& point) const
{
    const QTextLayout& top = topLayout(); // settles the top that topOffset looks at
    qreal y = topOffset() - lineTop(top.lineAt(topLine));
    const qsizetype last = blocks.count() - 1;
    for (qsizetype p = topBlock; p <= last; ++p) {
        const QTextLayout& layout = layoutOf(p);
        const qreal height = blockHeight(layout);
        // The last block takes whatever lies below it, so a point under the text falls on its last
        // line.
        if (point.y() < y + height || p == last) {
            const qreal within = point.y() - y;
            int number = 0;
            while (number + 1 < layout.lineCount() && lineTop(layout.lineAt(number + 1)) <= within)
                ++number;
            const QTextLine line = layout.lineAt(number);
            // The layout knows nothing of the side margin, so it is taken off here just as
            // cursorRect adds it.
            return blocks.start(p) + line.xToCursor(point.x() - sideMargin);
        }
        y += height;
    }
    // Reached only if the loop had no block to look at.
    return buffer.size();
}

// As shown: a joined break as a space, and none at all inside a word joined at a hyphen, where
// it is shown as nothing.
QString BookView::selectedText() const
{
    // The shown text and the buffer are read with the same start and count, as they match
    // character for character; only the copy made here gets shorter.
    const qsizetype start = selectionStart();
    const qsizetype count = selectionEnd() - start;
    QString shown = shownNow().mid(start, count);
    if (!shown.contains(QChar(book::joinedWordBreak)))
        return shown;
    const QString text = buffer.mid(start, count);
    qsizetype kept = 0;
    // Closes the gaps in place: kept falls behind at by one for each character left out. The
    // buffer must have a line break at that spot, so the same character standing in the book
    // itself is kept.
    for (qsizetype at = 0; at < shown.size(); ++at) {
        if (shown[at] != QChar(book::joinedWordBreak) || text[at] != u'\n')
            shown[kept++] = shown[at];
    }
    shown.truncate(kept);
    return shown;
}

void BookView::setCursorPosition(qsizetype position, bool keepAnchor)
{
    // Everything that moves the caret in this file comes through here, so cursor stays between 0
    // and the length of the text.
    cursor = std::clamp<qsizetype>(position, 0, buffer.size());
    if (!keepAnchor)
        anchor = cursor;
    cursorChanged();
}

void BookView::setSelection(qsizetype anchorAt, qsizetype cursorAt)
{
    // The anchor has to be set first, since setCursorPosition reports the selection to
    // accessibility at once, from both its ends.
    anchor = std::clamp<qsizetype>(anchorAt, 0, buffer.size());
    setCursorPosition(cursorAt, true);
}

void BookView::selectAll() { setSelection(0, buffer.size()); }

void BookView::cursorChanged()
{
    // Any move forgets the column kept for vertical moves; moveCaret puts it back afterwards where
    // it should last.
    desiredX = -1;
    restartBlinking();
    viewport()->update();
    // The events are built only while an assistive tool is listening. The caret is reported before
    // the selection.
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(cursor));
        QAccessible::updateAccessibility(&moved);
        QAccessibleTextSelectionEvent selection(this, int(selectionStart()), int(selectionEnd()));
        QAccessible::updateAccessibility(&selection);
    }
}

void BookView::ensureCursorVisible()
{
    const int line = lineOfPosition(cursor);
    const int top = lineCounts.linesBefore(size_t(topBlock)) + topLine;
    // Above the top no layout is needed first: the caret's line simply becomes the top one.
    if (line < top) {
        scrollToLine(line);
        return;
    }
    // Lay out the screen above the caret first, so that the lines counted back are real ones.
    const qsizetype block = blocks.at(cursor);
    int above = 0;
    // Goes up from the caret's block until a screenful of lines is laid out or the text begins.
    for (qsizetype p = block; p >= 0 && above < visibleLines(); --p)
        above += layoutOf(p).lineCount();
    // Both numbers are worked out again, because laying out replaced estimates with real counts
    // and may have shifted them.
    const int exact = lineOfPosition(cursor);
    const int newTop = lineCounts.linesBefore(size_t(topBlock)) + topLine;
    if (exact >= newTop + visibleLines())
        scrollToLine(exact - visibleLines() + 1);
    else if (exact < newTop)
        scrollToLine(exact);
}

qsizetype BookView::topPosition() const
{
    // Must come before topBlock and topLine are read, as it may settle them anew.
    const QTextLayout& top = topLayout();
    return blocks.start(topBlock) + top.lineAt(topLine).textStart();
}

bool BookView::isLineOnScreen(qsizetype position) const
{
    const int line = lineOfPosition(position);
    const int top = lineCounts.linesBefore(size_t(topBlock)) + topLine;
    return line >= top && line < top + visibleLines();
}

void BookView::showNearTop(qsizetype position, int context)
{
    position = std::clamp<qsizetype>(position, 0, buffer.size());
    // A position already on screen leaves the view still; showAtTop scrolls regardless.
    if (!isLineOnScreen(position))
        scrollLineToTop(position, context);
}

void BookView::showAtTop(qsizetype position)
{
    scrollLineToTop(std::clamp<qsizetype>(position, 0, buffer.size()), 0);
}

void BookView::scrollLineToTop(qsizetype position, int context)
{
    qsizetype block = blocks.at(position);
    int line = std::max(
        0, layoutOf(block).lineForTextPosition(int(position - blocks.start(block))).lineNumber());
    // Counted back line by line over laid-out blocks, so that no estimate moves the target; a
    // view of few lines shows the position rather than its context.
    context = std::min(context, visibleLines() - 1);
    for (int back = 0; back < context && (block > 0 || line > 0); ++back) {
        if (line > 0) {
            --line;
        } else {
            --block;
            line = layoutOf(block).lineCount() - 1;
        }
    }
    topBlock = block;
    topLine = line;
    // The top was set directly rather than through the scroll bar, so the bar has to be brought
    // into line with it.
    syncScrollBar();
    viewport()->update();
}

std::pair<qsizetype, qsizetype> BookView::wordAt(qsizetype position) const
{
    const qsizetype block = blocks.at(position);
    const qsizetype start = blocks.start(block);
    const QString text = layoutOf(block).text();
    if (text.isEmpty())
        return { position, position };
    // A position at the block's end belongs to its last character, so that a click behind the last
    // word still finds it.
    qsizetype local = std::min<qsizetype>(position - start, text.size() - 1);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(local);
    // On a boundary the word starts right here; looking back from it would find the word before.
    // In "to be", position 4 goes back to 3 and on to 5.
    const qsizetype from = words.isAtBoundary() ? local : words.toPreviousBoundary();
    // The search backwards moved the finder, so it starts again from the same place.
    words.setPosition(local);
    const qsizetype to = words.toNextBoundary();
    // The finder answers -1 when it finds no boundary; the block's own start or end stands in for
    // it.
    return { start + std::max<qsizetype>(0, from), start + (to < 0 ? text.size() : to) };
}

qsizetype BookView::moved(qsizetype from, Move move) const
{
    // Only works out where a move would lead; the caret stays, so the editing keys also use it to
    // find what to delete.
    const qsizetype block = blocks.at(from);
    const qsizetype start = blocks.start(block);
    const QTextLayout& layout = layoutOf(block);
    const int local = int(from - start);
    const int length = int(blocks.length(block));
    const QTextLine line = layout.lineForTextPosition(local);
    const qsizetype last = blocks.count() - 1;

    switch (move) {
    case Move::NextCharacter:
    case Move::NextWord:
        // The layout ends with its block, so from there a step goes one position on into the next
        // block, for a word move too. At the end of the text it stays put.
        if (local >= length)
            return block < last ? from + 1 : from;
        // The layout steps over whole characters as the reader sees them, so the caret never lands
        // inside a surrogate pair or between a letter and its combining mark.
        return start
            + layout.nextCursorPosition(local,
                move == Move::NextWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    case Move::PreviousCharacter:
    case Move::PreviousWord:
        if (local == 0)
            return block > 0 ? from - 1 : from;
        return start
            + layout.previousCursorPosition(local,
                move == Move::PreviousWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    case Move::StartOfLine:
        return start + line.textStart();
    case Move::EndOfLine: {
        int end = line.textStart() + line.textLength();
        // A wrapped line ends with the space at which it wrapped, and a block cut from a long
        // paragraph with the space before the cut; the caret stays before it, on this line.
        const bool wrapsOn = line.lineNumber() + 1 < layout.lineCount()
            || (block < last && !blocks.endsWithBreak(block));
        // A line from 20 of length 30 that wraps gives 49, not 50, which would be the start of the
        // next line. An empty line has nothing to step back over.
        if (wrapsOn && end > line.textStart())
            --end;
        return start + end;
    }
    case Move::StartOfText:
        return 0;
    case Move::EndOfText:
        return buffer.size();
    case Move::NextLine:
    case Move::PreviousLine:
    case Move::NextPage:
    case Move::PreviousPage: {
        const int step = move == Move::NextLine ? 1
            : move == Move::PreviousLine        ? -1
            : move == Move::NextPage            ? visibleLines()
                                                : -visibleLines();
        // The column of the first of several vertical moves is used for all, so passing a short
        // line does not pull the caret left. It is read now, as laying out other blocks may drop
        // this layout from the cache.
        const qreal x = desiredX >= 0 ? desiredX : line.cursorToX(local);
        qsizetype target = block;
        int number = line.lineNumber() + step;
        while (number < 0 && target > 0)
            number += layoutOf(--target).lineCount();
        while (number >= layoutOf(target).lineCount() && target < last)
            number -= layoutOf(target++).lineCount();
        const QTextLayout& there = layoutOf(target);
        // Still negative means the text began before enough lines were found, so the caret goes to
        // its very start; running out below leads to the very end.
        if (number < 0)
            return 0;
        if (number >= there.lineCount())
            return buffer.size();
        return blocks.start(target) + there.lineAt(number).xToCursor(x);
    }
    }
    return from;
}

bool BookView::moveByKey(QKeyEvent* event)
{
    struct Binding {
        QKeySequence::StandardKey key;
        Move move;
        bool select;
    };
    // Each move is listed twice, without and with selecting. Standard keys are matched rather than
    // key codes, so the platform's own bindings apply.
    static const Binding bindings[] = {
        { QKeySequence::MoveToNextChar, Move::NextCharacter, false },
        { QKeySequence::MoveToPreviousChar, Move::PreviousCharacter, false },
        { QKeySequence::MoveToNextWord, Move::NextWord, false },
        { QKeySequence::MoveToPreviousWord, Move::PreviousWord, false },
        { QKeySequence::MoveToNextLine, Move::NextLine, false },
        { QKeySequence::MoveToPreviousLine, Move::PreviousLine, false },
        { QKeySequence::MoveToNextPage, Move::NextPage, false },
        { QKeySequence::MoveToPreviousPage, Move::PreviousPage, false },
        { QKeySequence::MoveToStartOfLine, Move::StartOfLine, false },
        { QKeySequence::MoveToEndOfLine, Move::EndOfLine, false },
        { QKeySequence::MoveToStartOfDocument, Move::StartOfText, false },
        { QKeySequence::MoveToEndOfDocument, Move::EndOfText, false },
        { QKeySequence::SelectNextChar, Move::NextCharacter, true },
        { QKeySequence::SelectPreviousChar, Move::PreviousCharacter, true },
        { QKeySequence::SelectNextWord, Move::NextWord, true },
        { QKeySequence::SelectPreviousWord, Move::PreviousWord, true },
        { QKeySequence::SelectNextLine, Move::NextLine, true },
        { QKeySequence::SelectPreviousLine, Move::PreviousLine, true },
        { QKeySequence::SelectNextPage, Move::NextPage, true },
        { QKeySequence::SelectPreviousPage, Move::PreviousPage, true },
        { QKeySequence::SelectStartOfLine, Move::StartOfLine, true },
        { QKeySequence::SelectEndOfLine, Move::EndOfLine, true },
        { QKeySequence::SelectStartOfDocument, Move::StartOfText, true },
        { QKeySequence::SelectEndOfDocument, Move::EndOfText, true },
    };
    for (const Binding& binding : bindings) {
        // A match counts as handled even when the caret has nowhere to go, as at the end of the
        // text.
        if (event->matches(binding.key)) {
            moveCaret(binding.move, binding.select);
            return true;
        }
    }
    return false;
}

void BookView::moveCaret(Move move, bool select)
{
    // Without Shift, Left and Right first collapse a selection to its side.
    qsizetype target;
    // With 5 to 9 selected, Right goes to 9 and Left to 5, wherever the caret is; other moves
    // start from the caret.
    if (!select && hasSelection() && move == Move::NextCharacter)
        target = selectionEnd();
    else if (!select && hasSelection() && move == Move::PreviousCharacter)
        target = selectionStart();
    else
        target = moved(cursor, move);

    const bool vertical = move == Move::NextLine || move == Move::PreviousLine
        || move == Move::NextPage || move == Move::PreviousPage;
    // Must be read before the caret moves: cursorRect would then give the new place, and
    // setCursorPosition resets desiredX. Moves along the line store -1, which means no column is
    // kept.
    const qreal keptX = vertical ? (desiredX >= 0 ? desiredX : cursorRect().x() - sideMargin) : -1;
    setCursorPosition(target, select);
    desiredX = keptX;
    // The view scrolls by as many lines as the caret moved, so the caret keeps its height on the
    // screen where the text allows; the call below corrects the rest.
    if (move == Move::NextPage)
        scrollByLines(visibleLines());
    else if (move == Move::PreviousPage)
        scrollByLines(-visibleLines());
    ensureCursorVisible();
}

} // namespace bookview
