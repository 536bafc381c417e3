/*
 * Shows and edits a long plain text, laying out only the blocks asked for and estimating the line
 * counts of the rest. Positions are offsets into the whole buffer; blocks maps them to block
 * numbers, lineCounts maps those to wrapped lines, and topBlock with topLine marks the scroll
 * position. User changes pass through edit, which records an undo step and lets replaceRange bring
 * buffer, blocks, counts and layouts into step. Though const, layoutOf can correct a count and,
 * through syncScrollBar, shift the top of the view, so line numbers held across it may go stale.
 */
#include "platform/bookview.h"

#include "platform/bookviewaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

    // Space between the text and the view's edges, as a plain text editor leaves it.
    constexpr qreal margin = 4;
    // Layouts kept for blocks this far from the top of the view; farther ones are dropped.
    constexpr qsizetype layoutsKept = 200;

} // namespace

BookView::BookView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // With this bar always present, the viewport keeps its width, and so its wrapping, when the
    // text grows past one page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    BookViewAccessible::install();
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // An empty text is still one block with one line; syncScrollBar reads the count of topBlock,
    // so the entry has to exist first.
    lineCounts.assign({ 1 });
    syncScrollBar();
}

BookView::~BookView() = default;

// ---- text and layout -------------------------------------------------------------------------

void BookView::setText(TextBuffer text)
{
    buffer = std::move(text);
    blocks.reset();
    cursor = anchor = 0;
    desiredX = -1;
    topBlock = 0;
    // With topLine at 0, relayout does not ask the cached layouts, which still belong to the old
    // text, where the top line starts.
    topLine = 0;
    undoStack.clear();
    redoStack.clear();
    laidOutWidth = -1;
    // charactersPerLine is at least 1, so -1 never matches it and relayout must count every block
    // of the new text.
    countedPerLine = -1;
    relayout();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&changed);
    }
}

qreal BookView::textWidth() const { return std::max<qreal>(1, viewport()->width() - 2 * margin); }

qreal BookView::lineHeight() const { return std::max<qreal>(1, QFontMetricsF(font()).height()); }

// Whole lines only: a viewport 400 high with lines of 18 gives 22. The result is at least 1, so
// paging moves on even in a tiny view.
int BookView::visibleLines() const { return std::max(1, int(viewport()->height() / lineHeight())); }

// The first line of the text keeps the top margin; once scrolled, lines run to the edge.
qreal BookView::topOffset() const { return topBlock == 0 && topLine == 0 ? margin : 0; }

// An average used for estimates, not for wrapping: a text width of 800 and an average character of
// 7.5 give 106. The lower bounds keep the divisor and the result at 1 or more.
int BookView::charactersPerLine() const
{
    const qreal average = QFontMetricsF(font()).averageCharWidth();
    return int(std::max<qreal>(1, std::floor(textWidth() / std::max<qreal>(1, average))));
}

// Returns the cached layout of a block or builds it, replacing the block's estimated line count
// with the real one. The reference lasts until the entry is dropped by an edit, a relayout or a
// later call that trims the cache, so callers should not keep it for long.
QTextLayout& BookView::layoutOf(qsizetype block) const
{
    auto found = layouts.find(block);
    if (found != layouts.end())
        return *found->second;

    auto layout = std::make_unique<QTextLayout>(blocks.blockText(block), font(), viewport());
    QTextOption option;
    // There is no horizontal scrolling, so a word wider than the view has to break inside itself.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // Text being composed exists only in the layout of the caret's block; the buffer and its
    // positions know nothing of it. inputMethodEvent erases this layout when the composition
    // changes.
    if (!preedit.isEmpty() && blocks.at(cursor) == block) {
        const int at = int(cursor - blocks.start(block));
        layout->setPreeditArea(at, preedit);
        QTextCharFormat composing;
        composing.setFontUnderline(true);
        layout->setFormats({ { at, int(preedit.size()), composing } });
    }
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(textWidth());
        // Lines are stacked from 0 within the block. Painting and hit testing rely on this when
        // they subtract the y of topLine to find where the block starts.
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();

    const int lines = std::max(1, layout->lineCount());
    // A changed count alters the total and the lines before later blocks, so the scroll bar is
    // brought into step at once. This can move topBlock and topLine if the end of the text came
    // closer.
    if (lineCounts.count(size_t(block)) != lines) {
        lineCounts.set(size_t(block), lines);
        syncScrollBar();
    }
    // Trimming starts above 200 * 20 = 4000 layouts and keeps those within 200 blocks of the one
    // requested, so references to near neighbours survive it.
    if (layouts.size() > size_t(layoutsKept) * 20)
        dropLayoutsFarFrom(block);
    return *layouts.emplace(block, std::move(layout)).first->second;
}

void BookView::dropLayoutsFarFrom(qsizetype block) const
{
    // For block 1000 this leaves blocks 800 to 1200. Line counts are kept elsewhere, so a dropped
    // layout loses none of the corrections it made.
    for (auto it = layouts.begin(); it != layouts.end();) {
        if (std::abs(it->first - block) > layoutsKept)
            it = layouts.erase(it);
        else
            ++it;
    }
}

// Rebuilds the wrapping after a change of width, font or text. The first character of the top line
// is remembered as a text position, because line numbers mean nothing once the wrapping differs.
void BookView::relayout()
{
    // The text at the top stays at the top, whatever the new wrapping makes of its line.
    qsizetype topText = blocks.start(topBlock);
    if (auto found = layouts.find(topBlock); found != layouts.end() && topLine > 0)
        topText += found->second->lineAt(topLine).textStart();
    // Must come after the lookup above, which needs the old layout to learn where the top line
    // began.
    layouts.clear();
    laidOutWidth = viewport()->width();

    // Every block is counted afresh, by estimate from its length; while as many characters
    // fit on a line as before (a window edge dragged a few pixels), the estimates stand, and
    // blocks correct their own counts as they are laid out again.
    const qsizetype blockCount = blocks.count();
    const int perLine = charactersPerLine();
    if (perLine != countedPerLine || lineCounts.size() != size_t(blockCount)) {
        if (blocks.hasCuts()) {
            std::vector<int> counts;
            counts.reserve(size_t(blockCount));
            // Blocks cut from long paragraphs do not match the paragraph starts, so their lengths
            // come from blocks itself.
            blocks.forEachLength([&counts, perLine](qsizetype length) {
                counts.push_back(estimatedLines(length, perLine));
            });
            lineCounts.assign(std::move(counts));
        } else {
            // Every block a paragraph: a plain pass over the paragraph starts.
            const std::vector<qsizetype>& starts = buffer.paragraphStarts();
            const qsizetype end = buffer.size() + 1; // as if a break followed the last paragraph
            lineCounts.rebuild(size_t(blockCount), [&](size_t p) {
                // The 1 taken off is the line break. For "hello\nabcd" the starts are 0 and 6 and
                // end is 11, which gives lengths 5 and 4.
                const qsizetype next = p + 1 < starts.size() ? starts[p + 1] : end;
                return estimatedLines(next - starts[p] - 1, perLine);
            });
        }
        countedPerLine = perLine;
    }

    topBlock = std::clamp<qsizetype>(topBlock, 0, blockCount - 1);
    const QTextLayout& top = layoutOf(topBlock);
    topLine = top.lineForTextPosition(int(topText - blocks.start(topBlock))).lineNumber();
    topLine = std::max(0, topLine);
    syncScrollBar();
    viewport()->update();
}

// Sets the bar's range and value from the line counts and the top of the view. It is const because
// layoutOf calls it, yet it may change topBlock and topLine.
void BookView::syncScrollBar() const
{
    // Setting the range or value makes the bar call scrollContentsBy, which would scroll and come
    // back here. The flag stops that loop, so it must be cleared again at the end.
    if (syncingScrollBar)
        return;
    syncingScrollBar = true;
    QScrollBar* bar = verticalScrollBar();
    const int page = visibleLines();
    // The maximum is the top line of the last page: 100 lines with 30 visible allow values 0 to
    // 70. A top of 80 is pulled back to 70 and then looked up again below.
    bar->setRange(0, std::max(0, lineCounts.total() - page));
    bar->setPageStep(page);
    bar->setSingleStep(1);
    const int top = lineCounts.linesBefore(size_t(topBlock)) + topLine;
    bar->setValue(top);
    // Fewer lines than the view had counted on (near the end, or after a deletion): the view's
    // top follows the bar, so that the last page ends at the last line.
    if (bar->value() != top) {
        const auto [block, within] = lineCounts.find(bar->value());
        topBlock = std::min(qsizetype(block), blocks.count() - 1);
        // The count may still be an estimate, so the line is kept inside what lineCounts holds for
        // the block.
        topLine = std::clamp(within, 0, lineCounts.count(size_t(topBlock)) - 1);
        viewport()->update();
    }
    syncingScrollBar = false;
}

// The distances are ignored: the bar counts wrapped lines, not pixels, so its value alone says
// where to go. Changes made by syncScrollBar itself are skipped.
void BookView::scrollContentsBy(int, int)
{
    if (!syncingScrollBar)
        scrollToLine(verticalScrollBar()->value());
}

// Makes the given line of the whole text the top one. Out-of-range values are clamped here, and
// syncScrollBar then pulls back a line that lies beyond the last full page.
void BookView::scrollToLine(int line)
{
    line = std::clamp(line, 0, std::max(0, lineCounts.total() - 1));
    auto [block, within] = lineCounts.find(line);
    block = std::min(block, size_t(blocks.count() - 1));
    // Laying the block out may correct its count; the line is then kept inside it.
    const int lines = layoutOf(qsizetype(block)).lineCount();
    // Assigned only after the layout is made, since layoutOf may run syncScrollBar, which reads
    // and can rewrite the top.
    topBlock = qsizetype(block);
    topLine = std::clamp(within, 0, std::max(0, lines - 1));
    syncScrollBar();
    viewport()->update();
}

void BookView::scrollByLines(int lines)
{
    scrollToLine(std::min(lineCounts.linesBefore(size_t(topBlock)) + topLine + lines,
        verticalScrollBar()->maximum()));
}

void BookView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only the width affects wrapping. A new height leaves the layouts valid but changes the page
    // size, which the scroll bar has to learn.
    if (viewport()->width() != laidOutWidth)
        relayout();
    else
        syncScrollBar();
}

void BookView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font invalidates every layout, even if the number of characters per line stays the
    // same; relayout clears them in either case.
    if (event->type() == QEvent::FontChange)
        relayout();
    else if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

// ---- painting --------------------------------------------------------------------------------

void BookView::paintEvent(QPaintEvent* event)
{
    // Trimming once per paint keeps the cache small while scrolling, well before the limit in
    // layoutOf is reached.
    dropLayoutsFarFrom(topBlock);
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));

    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));

    const qreal bottom = viewport()->height();
    qreal y = topOffset() - layoutOf(topBlock).lineAt(topLine).y();
    const qsizetype caretBlock = blocks.at(cursor);
    for (qsizetype p = topBlock; p < blocks.count() && y < bottom; ++p) {
        const QTextLayout& layout = layoutOf(p);
        const qsizetype start = blocks.start(p);
        const qsizetype end = blocks.end(p);
        QList<QTextLayout::FormatRange> selections;
        // The selection is clipped to the block and made relative to it. For a block from 100 to
        // 150 and a selection from 120 to 400, from is 20, to is 50 and 30 characters are marked.
        if (hasSelection() && selectionStart() <= end && selectionEnd() > start) {
            const qsizetype from = std::max(selectionStart(), start) - start;
            const qsizetype to = std::min(selectionEnd(), end) - start;
            selections.append({ int(from), int(to - from), selected });
        }
        const QPointF origin(margin, y);
        layout.draw(&painter, origin, selections, event->rect());
        // During composition the layout contains the preedit text at the caret, so the drawn caret
        // is moved on by its place within that text.
        if (caretShown && hasFocus() && p == caretBlock)
            layout.drawCursor(
                &painter, origin, int(cursor - start) + (preedit.isEmpty() ? 0 : preeditCursor), 1);
        y += layout.boundingRect().height();
    }
}

void BookView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blinkTimer.timerId()) {
        caretShown = !caretShown;
        // Only the caret's surroundings are repainted, two pixels wider on each side, so that a
        // blink does not redraw the page.
        viewport()->update(cursorRect().adjusted(-2, 0, 2, 0));
    } else if (event->timerId() == dragScrollTimer.timerId()) {
        const int height = viewport()->height();
        // Each tick scrolls one line plus one for every full line height beyond the edge: 45 above
        // the top with lines of 20 gives -1 - 2 = -3. lineHeight is at least 1, so the divisor is
        // not zero.
        if (lastDragPoint.y() < 0)
            scrollByLines(-1 - (-lastDragPoint.y()) / int(lineHeight()));
        else if (lastDragPoint.y() >= height)
            scrollByLines(1 + (lastDragPoint.y() - height) / int(lineHeight()));
        else
            dragScrollTimer.stop();
        // The mouse may be at rest while the text moves under it, so the end of the selection is
        // found again from the last point.
        setCursorPosition(positionAt(lastDragPoint), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// Shows the caret at once and starts a fresh blink period, so it stays visible while the user
// types or moves. A flash time of 1000 switches it every 500 ms; a time of 0 leaves it shown
// steadily.
void BookView::restartBlinking()
{
    caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
        blinkTimer.start(flash / 2, this);
    else
        blinkTimer.stop();
}

void BookView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlinking();
    viewport()->update();
}

void BookView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The caret needs no hiding here, because paintEvent draws it only with focus; the repaint
    // removes it.
    blinkTimer.stop();
    viewport()->update();
}

// ---- geometry of positions -------------------------------------------------------------------

// The wrapped line of the whole text on which the position stands.
int BookView::lineOfPosition(qsizetype position) const
{
    const qsizetype block = blocks.at(position);
    // Laying out the block gives the real line within it, but blocks above that have not been laid
    // out yet still count by estimate. The result can therefore change as they are measured.
    const QTextLayout& layout = layoutOf(block);
    const int line = layout.lineForTextPosition(int(position - blocks.start(block))).lineNumber();
    return lineCounts.linesBefore(size_t(block)) + std::max(0, line);
}

QRect BookView::cursorRect() const { return cursorRect(cursor); }

// Gives the caret's rectangle in viewport coordinates, exact when its block is at or just below
// the top and approximate farther away. The approximation spares laying out everything between the
// view and a distant caret.
QRect BookView::cursorRect(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, buffer.size());
    const qsizetype block = blocks.at(position);
    const int local = int(position - blocks.start(block));
    // Taken from the layout at once: laying out the blocks above may drop it from the cache.
    const QTextLine line = layoutOf(block).lineForTextPosition(local);
    if (!line.isValid())
        return QRect();
    const QRectF caret(margin + line.cursorToX(local), line.y(), 1, line.height());

    // Lines between the top of the view and the position; positions far below the view are put
    // just below it, positions above it at whole line heights.
    const qreal far = 4 * viewport()->height();
    qreal y = topOffset() - layoutOf(topBlock).lineAt(topLine).y();
    if (block >= topBlock) {
        // Stops once four view heights are passed, so a caret at the end of a huge text costs only
        // a few screens of layout.
        for (qsizetype p = topBlock; p < block && y < far; ++p)
            y += layoutOf(p).boundingRect().height();
        y = std::min(y, far);
    } else {
        // Going up uses counts instead of layouts: if 5 lines lie between the two block starts and
        // a line is 18 high, the block is placed 90 higher.
        y -= (lineCounts.linesBefore(size_t(topBlock)) - lineCounts.linesBefore(size_t(block)))
            * lineHeight();
    }
    return caret.translated(0, y).toAlignedRect();
}

// Finds the position nearest to a viewport point by walking down from the top block. Points below
// the text fall to the last block, points left or right of a line to its ends.
qsizetype BookView::positionAt(const QPoint& point) const
{
    qreal y = topOffset() - layoutOf(topBlock).lineAt(topLine).y();
    const qsizetype last = blocks.count() - 1;
    for (qsizetype p = topBlock; p <= last; ++p) {
        const QTextLayout& layout = layoutOf(p);
        const qreal height = layout.boundingRect().height();
        if (point.y() < y + height || p == last) {
            const qreal within = point.y() - y;
            int number = 0;
            while (number + 1 < layout.lineCount() && layout.lineAt(number + 1).y() <= within)
                ++number;
            const QTextLine line = layout.lineAt(number);
            return blocks.start(p) + line.xToCursor(point.x() - margin);
        }
        y += height;
    }
    return buffer.size();
}

// ---- caret and selection ---------------------------------------------------------------------

QString TextCursor::selectedText() const
{
    QString text = view->textBuffer().mid(selectionStart(), selectionEnd() - selectionStart());
    // Paragraphs are separated by U+2029 here, as in QTextCursor::selectedText, whereas
    // BookView::selectedText keeps the newlines.
    text.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    return text;
}

// Changes only this copy; the view follows when it is handed to setTextCursor. With KeepAnchor the
// anchor stays, which extends the selection.
void TextCursor::setPosition(int position, QTextCursor::MoveMode mode)
{
    cursorAt = std::clamp<qsizetype>(position, 0, view->textBuffer().size());
    if (mode == QTextCursor::MoveAnchor)
        anchorAt = cursorAt;
}

// The copy points back to the view to read its text, so it must not outlive the view. Its
// positions are not adjusted when the text is edited later.
TextCursor BookView::textCursor() const
{
    TextCursor copy;
    copy.view = this;
    copy.anchorAt = anchor;
    copy.cursorAt = cursor;
    return copy;
}

void BookView::setTextCursor(const TextCursor& copy)
{
    setSelection(copy.anchorAt, copy.cursorAt);
    ensureCursorVisible();
}

QString BookView::selectedText() const
{
    return buffer.mid(selectionStart(), selectionEnd() - selectionStart());
}

// Clamps the position into the text and reports the move, but does not scroll. Callers that want
// the caret in view call ensureCursorVisible afterwards.
void BookView::setCursorPosition(qsizetype position, bool keepAnchor)
{
    cursor = std::clamp<qsizetype>(position, 0, buffer.size());
    if (!keepAnchor)
        anchor = cursor;
    cursorChanged();
}

void BookView::setSelection(qsizetype anchorAt, qsizetype cursorAt)
{
    // The anchor is set first, so that the one notification sent by setCursorPosition already
    // describes the new selection. The anchor may lie behind the cursor.
    anchor = std::clamp<qsizetype>(anchorAt, 0, buffer.size());
    setCursorPosition(cursorAt, true);
}

void BookView::selectAll() { setSelection(0, buffer.size()); }

void BookView::cursorChanged()
{
    // Any move forgets the column kept for vertical movement; moveByKey puts it back after this
    // call when the move was vertical.
    desiredX = -1;
    restartBlinking();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(cursor));
        QAccessible::updateAccessibility(&moved);
        QAccessibleTextSelectionEvent selection(this, int(selectionStart()), int(selectionEnd()));
        QAccessible::updateAccessibility(&selection);
    }
}

// Scrolls as little as needed: a caret above the view becomes the top line, one below it the
// bottom line, and one inside leaves the view alone.
void BookView::ensureCursorVisible()
{
    const int line = lineOfPosition(cursor);
    const int top = lineCounts.linesBefore(size_t(topBlock)) + topLine;
    if (line < top) {
        scrollToLine(line);
        return;
    }
    // Lay out the screen above the caret first, so that the lines counted back are real ones.
    const qsizetype block = blocks.at(cursor);
    int above = 0;
    for (qsizetype p = block; p >= 0 && above < visibleLines(); --p)
        above += layoutOf(p).lineCount();
    // Line and top are both read again, since the layouts made above may have corrected counts and
    // moved the view.
    const int exact = lineOfPosition(cursor);
    const int newTop = lineCounts.linesBefore(size_t(topBlock)) + topLine;
    if (exact >= newTop + visibleLines())
        scrollToLine(exact - visibleLines() + 1);
    else if (exact < newTop)
        scrollToLine(exact);
}

// Returns start and end of the word around a position, as positions in the whole text. An empty
// block gives an empty range.
std::pair<qsizetype, qsizetype> BookView::wordAt(qsizetype position) const
{
    const qsizetype block = blocks.at(position);
    const qsizetype start = blocks.start(block);
    const QString text = layoutOf(block).text();
    if (text.isEmpty())
        return { position, position };
    // A position behind the last character is moved onto it, so a double click past the end of a
    // line still picks something.
    qsizetype local = std::min<qsizetype>(position - start, text.size() - 1);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(local);
    // In "red fox" with local 5 the previous boundary is 4 and the next is 7, which selects "fox".
    // The finder returns -1 when it has no boundary, hence the bounds below.
    const qsizetype from = words.isAtBoundary() ? local : words.toPreviousBoundary();
    words.setPosition(local);
    const qsizetype to = words.toNextBoundary();
    return { start + std::max<qsizetype>(0, from), start + (to < 0 ? text.size() : to) };
}

// Works out where a move leads without changing the caret, so deletion can use it too. Moves at
// the edge of the text return the position they started from or the edge itself.
qsizetype BookView::moved(qsizetype from, Move move) const
{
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
        // At the end of a block the layout has nothing further to offer, so the step goes on to
        // the next block; elsewhere the layout steps over whole characters, surrogate pairs
        // included.
        if (local >= length)
            return block < last ? from + 1 : from;
        return start
            + layout.nextCursorPosition(local,
                move == Move::NextWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    case Move::PreviousCharacter:
    case Move::PreviousWord:
        // At the start of a block the step leads back over the break, to the end of the previous
        // paragraph; a word move stops there as well.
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
        // A line that starts at 40 and is 12 long ends at 52, which already belongs to the next
        // line; the caret goes to 51 instead.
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
        // The remembered column wins over the actual one, so passing through a short line does not
        // pull the caret to the left for good. Both x and number are read before the loops, as the
        // layouts made there may push this one out.
        const qreal x = desiredX >= 0 ? desiredX : line.cursorToX(local);
        qsizetype target = block;
        int number = line.lineNumber() + step;
        while (number < 0 && target > 0)
            number += layoutOf(--target).lineCount();
        while (number >= layoutOf(target).lineCount() && target < last)
            number -= layoutOf(target++).lineCount();
        const QTextLayout& there = layoutOf(target);
        if (number < 0)
            return 0;
        if (number >= there.lineCount())
            return buffer.size();
        return blocks.start(target) + there.lineAt(number).xToCursor(x);
    }
    }
    return from;
}

// Runs the first binding that matches the key and returns whether there was one; keyPressEvent
// tries other meanings only after false.
bool BookView::moveByKey(QKeyEvent* event)
{
    struct Binding {
        QKeySequence::StandardKey key;
        Move move;
        bool select;
    };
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
        if (!event->matches(binding.key))
            continue;
        // Without Shift, Left and Right first collapse a selection to its side.
        qsizetype target;
        if (!binding.select && hasSelection() && binding.move == Move::NextCharacter)
            target = selectionEnd();
        else if (!binding.select && hasSelection() && binding.move == Move::PreviousCharacter)
            target = selectionStart();
        else
            target = moved(cursor, binding.move);

        const bool vertical = binding.move == Move::NextLine || binding.move == Move::PreviousLine
            || binding.move == Move::NextPage || binding.move == Move::PreviousPage;
        // Taken before the caret moves, because setCursorPosition resets desiredX. The first of a
        // run of vertical moves sets the column, the following ones reuse it, and other moves
        // store -1.
        const qreal keptX = vertical ? (desiredX >= 0 ? desiredX : cursorRect().x() - margin) : -1;
        setCursorPosition(target, binding.select);
        desiredX = keptX;
        // The view pages along with the caret, which thus keeps its height in the window;
        // ensureCursorVisible corrects what remains at the ends of the text.
        if (binding.move == Move::NextPage)
            scrollByLines(visibleLines());
        else if (binding.move == Move::PreviousPage)
            scrollByLines(-visibleLines());
        ensureCursorVisible();
        return true;
    }
    return false;
}

// ---- editing ---------------------------------------------------------------------------------

void BookView::replaceRange(qsizetype start, qsizetype end, const QString& inserted)
{
    // Everything from here to the removal describes the old text and cannot be recovered once the
    // buffer has changed.
    const qsizetype firstParagraph = buffer.paragraphAt(start);
    const qsizetype lastParagraph = buffer.paragraphAt(end);
    const qsizetype from = buffer.paragraphStart(firstParagraph);
    const qsizetype oldEnd = buffer.paragraphEnd(lastParagraph);
    const qsizetype firstBlock = blocks.firstOf(firstParagraph);
    const qsizetype lastBlock = blocks.at(oldEnd);
    const qsizetype paragraphsBefore = buffer.paragraphCount();
    const QString removed = buffer.mid(start, end - start);

    buffer.remove(start, end - start);
    buffer.insert(start, inserted);
    // Negative when breaks were removed. Joining paragraphs 4 to 6 gives -2, so the last edited
    // paragraph is then 6 - 2 = 4.
    const qsizetype added = buffer.paragraphCount() - paragraphsBefore;
    blocks.edited(
        from, oldEnd, inserted.size() - (end - start), firstParagraph, lastParagraph + added);
    const qsizetype addedBlocks = blocks.at(buffer.paragraphEnd(lastParagraph + added)) - lastBlock;

    const int perLine = charactersPerLine();
    if (addedBlocks == 0) {
        // The block numbers still fit, so only the edited blocks lose their layouts and go back to
        // estimated counts, which layoutOf corrects when they are shown.
        for (qsizetype b = firstBlock; b <= lastBlock; ++b) {
            layouts.erase(b);
            lineCounts.set(size_t(b), estimatedLines(blocks.length(b), perLine));
        }
    } else {
        // Block numbers behind the edit move: their counts and layouts move with them.
        std::vector<int> fresh;
        for (qsizetype b = firstBlock; b <= lastBlock + addedBlocks; ++b)
            fresh.push_back(estimatedLines(blocks.length(b), perLine));
        // Splitting block 4 replaces its one count with two fresh ones. Layouts up to 3 keep their
        // number, that of 4 is dropped, and 5 becomes 6.
        lineCounts.replace(size_t(firstBlock), size_t(lastBlock - firstBlock + 1), fresh);
        decltype(layouts) kept;
        for (auto& [block, layout] : layouts) {
            if (block < firstBlock)
                kept.emplace(block, std::move(layout));
            else if (block > lastBlock)
                kept.emplace(block + addedBlocks, std::move(layout));
        }
        layouts = std::move(kept);
        // A top behind the edit keeps showing the same text under its new number. A top inside the
        // edited blocks goes back to the first of them, since its old block may be gone.
        if (topBlock > lastBlock)
            topBlock += addedBlocks;
        else if (topBlock > firstBlock)
            topBlock = firstBlock;
    }
    topBlock = std::clamp<qsizetype>(topBlock, 0, blocks.count() - 1);
    // The top block may have fewer lines than before, and painting asks its layout for line
    // topLine.
    topLine = std::min(topLine, layoutOf(topBlock).lineCount() - 1);
    syncScrollBar();
    // Sent only now, when the buffer and blocks already hold the new text that a listener may
    // query.
    notifyAccessibility(start, removed, inserted);
    viewport()->update();
}

// The way in for user changes: refuses them when read-only, records them for undo and puts the
// caret behind the inserted text. An empty replacement of an empty range is dropped, so it leaves
// no undo step.
void BookView::edit(qsizetype start, qsizetype end, const QString& inserted, bool typing)
{
    if (readOnly || (start == end && inserted.isEmpty()))
        return;
    // The removed text has to be copied before replaceRange takes it out of the buffer.
    Edit record { start, buffer.mid(start, end - start), inserted, typing };
    replaceRange(start, end, inserted);
    // A new change makes the undone ones unusable, because their positions refer to a text that no
    // longer follows.
    redoStack.clear();
    // Typing a run of characters undoes as one step, as in any editor.
    if (!undoStack.empty() && typing && record.removed.isEmpty()) {
        Edit& last = undoStack.back();
        // Typing "a" at 3 and then "b" at 4 fits, as 3 + 1 = 4, and leaves one step "ab". A caret
        // moved in between, a replaced selection or a line break on either side starts a new step.
        if (last.typing && last.removed.isEmpty() && last.position + last.inserted.size() == start
            && !last.inserted.contains(QLatin1Char('\n'))
            && !inserted.contains(QLatin1Char('\n'))) {
            last.inserted += inserted;
            setCursorPosition(start + inserted.size());
            return;
        }
    }
    undoStack.push_back(std::move(record));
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
        qsizetype from = cursor - 1;
        // An emoji takes two UTF-16 units; with the caret behind it at 7, from becomes 5, so no
        // lone half is left in the text.
        if (from > 0 && buffer.at(from).isLowSurrogate() && buffer.at(from - 1).isHighSurrogate())
            --from;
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

// Swaps the inserted text back for the removed one and selects what came back. It calls
// replaceRange directly, since edit would record a new step and clear the redo stack.
void BookView::undo()
{
    if (undoStack.empty())
        return;
    Edit last = std::move(undoStack.back());
    undoStack.pop_back();
    replaceRange(last.position, last.position + last.inserted.size(), last.removed);
    setSelection(last.position, last.position + last.removed.size());
    redoStack.push_back(std::move(last));
    ensureCursorVisible();
}

void BookView::redo()
{
    if (redoStack.empty())
        return;
    Edit next = std::move(redoStack.back());
    redoStack.pop_back();
    replaceRange(next.position, next.position + next.removed.size(), next.inserted);
    setCursorPosition(next.position + next.inserted.size());
    // A redone step is closed: characters typed after it start their own step instead of joining
    // it.
    next.typing = false;
    undoStack.push_back(std::move(next));
    ensureCursorVisible();
}

void BookView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void BookView::cut()
{
    if (!hasSelection())
        return;
    // Copies first, as the edit below takes the selection away.
    copy();
    edit(selectionStart(), selectionEnd(), QString(), false);
    ensureCursorVisible();
}

void BookView::paste()
{
    QString pasted = QGuiApplication::clipboard()->text();
    // Pairs are converted before single carriage returns; the other way round, "\r\n" would turn
    // into two line breaks.
    pasted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    pasted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (pasted.isEmpty())
        return;
    edit(selectionStart(), selectionEnd(), pasted, false);
    ensureCursorVisible();
}

void BookView::notifyAccessibility(qsizetype start, const QString& removed, const QString& inserted)
{
    if (!QAccessible::isActive())
        return;
    // A replacement is reported as a removal followed by an insertion at the same start, which is
    // the order in which the buffer changed.
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent gone(this, int(start), removed);
        QAccessible::updateAccessibility(&gone);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent come(this, int(start), inserted);
        QAccessible::updateAccessibility(&come);
    }
}

// ---- input -----------------------------------------------------------------------------------

bool BookView::event(QEvent* event)
{
    // Keys this view handles itself are not shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::Cut || key == QKeySequence::Paste
            || key == QKeySequence::SelectAll || key == QKeySequence::Undo
            || key == QKeySequence::Redo) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// The order of the tests matters: moveByKey acts as part of its condition, and plain text comes
// last, after keys with a meaning of their own. Without a selection, selectionStart and
// selectionEnd both equal the cursor, which the word deletions use as their fixed end. Unused keys
// are ignored, so they pass on to the parent.
void BookView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::Cut)
        cut();
    else if (event == QKeySequence::Paste)
        paste();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else if (event == QKeySequence::Undo)
        undo();
    else if (event == QKeySequence::Redo)
        redo();
    else if (moveByKey(event))
        ;
    else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        deleteBackward();
    else if (event == QKeySequence::Delete)
        deleteForward();
    else if (event == QKeySequence::DeleteStartOfWord)
        edit(hasSelection() ? selectionStart() : moved(cursor, Move::PreviousWord), selectionEnd(),
            QString(), false);
    else if (event == QKeySequence::DeleteEndOfWord)
        edit(selectionStart(), hasSelection() ? selectionEnd() : moved(cursor, Move::NextWord),
            QString(), false);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        insertText(QStringLiteral("\n"));
    else if (!event->text().isEmpty() && event->text().at(0).isPrint()
        && !(event->modifiers() & Qt::ControlModifier))
        insertText(event->text());
    else
        event->ignore();
}

// Takes committed text from an input method as typing, then updates the composition still in
// progress. One event can carry both.
void BookView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype start = selectionStart();
        qsizetype end = selectionEnd();
        if (event->replacementLength() > 0) {
            // The replacement start counts from the cursor: with the cursor at 10, a start of -3
            // and a length of 3 replace 7 to 10. Both ends are clamped to the text.
            start = std::clamp<qsizetype>(cursor + event->replacementStart(), 0, buffer.size());
            end = std::clamp<qsizetype>(start + event->replacementLength(), 0, buffer.size());
        }
        edit(start, end, event->commitString(), true);
        ensureCursorVisible();
    }
    // The text being composed is shown at the caret, underlined, until the input method
    // commits it; it is not part of the text.
    if (event->preeditString() != preedit || !preedit.isEmpty()) {
        preedit = event->preeditString();
        preeditCursor = int(preedit.size());
        for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
            if (attribute.type == QInputMethodEvent::Cursor)
                preeditCursor = std::clamp(attribute.start, 0, int(preedit.size()));
        }
        // Erased after the commit has moved the cursor, so that the block which now holds the
        // caret is laid out with the new composition.
        layouts.erase(blocks.at(cursor));
        viewport()->update();
    }
    event->accept();
}

// The input method sees the caret's block as its surrounding text, so cursor and anchor are given
// relative to the start of that block.
QVariant BookView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const qsizetype block = blocks.at(cursor);
    const qsizetype start = blocks.start(block);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(cursor - start);
    case Qt::ImAnchorPosition:
        // An anchor in another block is clamped to the edge: with a block starting at 500, an
        // anchor at 480 is reported as 0.
        return int(std::clamp(anchor - start, qsizetype(0), blocks.length(block)));
    case Qt::ImSurroundingText:
        return blocks.blockText(block);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void BookView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // With Shift the old anchor stays and the click extends the selection; a plain click starts a
    // new one from here.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    setCursorPosition(positionAt(event->position().toPoint()), extend);
    dragging = true;
}

void BookView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging || !(event->buttons() & Qt::LeftButton))
        return;
    lastDragPoint = event->position().toPoint();
    setCursorPosition(positionAt(lastDragPoint), true);
    // Dragging past the top or bottom edge scrolls on, faster the farther the mouse is.
    if (lastDragPoint.y() < 0 || lastDragPoint.y() >= viewport()->height()) {
        // A running timer is left alone; starting it anew on each mouse move would keep putting
        // off the next tick.
        if (!dragScrollTimer.isActive())
            dragScrollTimer.start(50, this);
    } else {
        dragScrollTimer.stop();
    }
}

void BookView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = false;
        dragScrollTimer.stop();
    }
}

void BookView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [from, to] = wordAt(positionAt(event->position().toPoint()));
    // This handler leaves dragging false, so moving the mouse before the release does not change
    // the selected word.
    setSelection(from, to);
}

void BookView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copying = menu.addAction(tr("&Copy"), this, &BookView::copy);
    copying->setEnabled(hasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &BookView::selectAll);
    // exec returns only when the menu is closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

} // namespace platform
