// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"

#include "bookview/bookviewaccessible.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace bookview {

namespace {

    // Layouts kept for blocks this far from the top of the view; farther ones are dropped.
    constexpr qsizetype layoutsKept = 200;

} // namespace

BookView::BookView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    BookViewAccessible::install();
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    lineCounts.assign({ 1 });
    measureFont();
    syncScrollBar();
    // The selection is the reading position: keep it as visible without the focus as with it.
    QPalette colours = palette();
    for (const auto role : { QPalette::Highlight, QPalette::HighlightedText })
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

BookView::~BookView() = default;

void BookView::setText(TextBuffer text)
{
    buffer = std::move(text);
    firstPaintPending = true;
    joining = false;
    keptTop = {};
    knownWrapping.reset();
    joiningTimer.stop();
    blocks.setJoined({});
    cursor = anchor = 0;
    desiredX = -1;
    topBlock = 0;
    topLine = 0;
    history.clear();
    laidOutWidth = -1;
    countedPerLine = -1;
    relayout();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&changed);
    }
}

bool BookView::replaceText(const QString& text)
{
    if (text == this->text())
        return false;
    setText(text);
    return true;
}

bool BookView::replaceText(TextBuffer text)
{
    if (text == buffer)
        return false;
    setText(std::move(text));
    return true;
}

int BookView::fontSize() const { return font().pointSize(); }

void BookView::setFontSize(int points)
{
    if (points <= 0 || points > largestFontSize || points == fontSize())
        return;
    QFont larger = font();
    larger.setPointSize(points);
    setFont(larger);
}

// A page as a book has it: about a character's width of margin at either side, and lines about
// 1.2 times the font's height apart, as typesetters set body text.
void BookView::measureFont()
{
    const QFontMetricsF metrics(font());
    sideMargin = std::max(margin, std::round(metrics.averageCharWidth()));
    leading = std::round(0.2 * metrics.height());
}

qreal BookView::textWidth() const
{
    return std::max<qreal>(1, viewport()->width() - 2 * sideMargin);
}

qreal BookView::lineHeight() const
{
    return std::max<qreal>(1, QFontMetricsF(font()).height() + leading);
}

int BookView::visibleLines() const { return std::max(1, int(viewport()->height() / lineHeight())); }

qreal BookView::blockHeight(const QTextLayout& layout) const
{
    if (layout.lineCount() == 0)
        return lineHeight();
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height() + leading / 2;
}

// The first line of the text keeps a top margin; once scrolled, lines run to the edge.
qreal BookView::topOffset() const
{
    return topBlock == 0 && topLine == 0 ? std::max(margin, leading) : 0;
}

int BookView::charactersPerLine() const
{
    const qreal average = QFontMetricsF(font()).averageCharWidth();
    return int(std::max<qreal>(1, std::floor(textWidth() / std::max<qreal>(1, average))));
}

QTextLayout& BookView::layoutOf(qsizetype block) const
{
    auto found = layouts.find(block);
    if (found != layouts.end())
        return *found->second;

    auto layout = std::make_unique<QTextLayout>(blocks.blockText(block), font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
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
        line.setPosition(QPointF(0, y + leading / 2));
        y += line.height() + leading;
    }
    layout->endLayout();

    const int lines = std::max(1, layout->lineCount());
    if (lineCounts.count(size_t(block)) != lines) {
        lineCounts.set(size_t(block), lines);
        syncScrollBar();
    }
    if (layouts.size() > size_t(layoutsKept) * 20)
        dropLayoutsFarFrom(block);
    return *layouts.emplace(block, std::move(layout)).first->second;
}

// Laying a block out corrects its estimated line count, and with it, near the end of the book,
// the top that the scroll bar allows, which may then lie in another block: the top is laid out
// until it stays, and its line is then one that the block has.
const QTextLayout& BookView::topLayout() const
{
    qsizetype block = -1;
    for (int tries = 0; block != topBlock && tries < 8; ++tries) {
        block = topBlock;
        layoutOf(block);
    }
    const QTextLayout& layout = layoutOf(block);
    topBlock = block;
    topLine = std::clamp(topLine, 0, std::max(0, layout.lineCount() - 1));
    return layout;
}

void BookView::dropLayoutsFarFrom(qsizetype block) const
{
    for (auto it = layouts.begin(); it != layouts.end();) {
        if (std::abs(it->first - block) > layoutsKept)
            it = layouts.erase(it);
        else
            ++it;
    }
}

void BookView::relayout(qsizetype keptAtTop)
{
    // The text at the top stays at the top, whatever the new wrapping makes of its line.
    qsizetype topText = blocks.start(topBlock);
    if (auto found = layouts.find(topBlock);
        found != layouts.end() && topLine > 0 && topLine < found->second->lineCount())
        topText += found->second->lineAt(topLine).textStart();
    topText = keptAtTop >= 0 ? keptAtTop : wordsAt(topText);
    layouts.clear();
    laidOutWidth = viewport()->width();

    // Every block is counted afresh, by estimate from its length; while as many characters
    // fit on a line as before (a window edge dragged a few pixels), the estimates stand, and
    // blocks correct their own counts as they are laid out again.
    const qsizetype blockCount = blocks.count();
    const int perLine = charactersPerLine();
    if (perLine != countedPerLine || lineCounts.size() != size_t(blockCount)) {
        const book::ParagraphStarts* starts = blocks.startsInOne();
        if (blocks.hasCuts() || !starts) {
            std::vector<int> counts;
            counts.reserve(size_t(blockCount));
            blocks.forEachLength([&counts, perLine](qsizetype length) {
                counts.push_back(estimatedLines(length, perLine));
            });
            lineCounts.assign(std::move(counts));
        } else {
            // Every block a paragraph, none longer than a block: a plain pass over the
            // paragraph starts, each estimate looked up, as a book has a million of them.
            std::vector<quint16> estimates(size_t(document::LayoutBlocks::longestBlock) + 1);
            for (size_t length = 0; length < estimates.size(); ++length)
                estimates[length] = quint16(estimatedLines(qsizetype(length), perLine));
            const book::ParagraphStarts& shown = *starts;
            const qsizetype end = buffer.size() + 1; // as if a break followed the last paragraph
            lineCounts.rebuild(size_t(blockCount), [&](size_t p) {
                const qsizetype next = p + 1 < shown.size() ? shown[p + 1] : end;
                return int(estimates[size_t(next - shown[p] - 1)]);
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
    keptTop = { topText, topPosition() };
}

void BookView::syncScrollBar() const
{
    if (syncingScrollBar)
        return;
    syncingScrollBar = true;
    QScrollBar* bar = verticalScrollBar();
    const int page = visibleLines();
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
        topLine = std::clamp(within, 0, lineCounts.count(size_t(topBlock)) - 1);
        viewport()->update();
    }
    syncingScrollBar = false;
}

void BookView::scrollContentsBy(int, int)
{
    if (!syncingScrollBar)
        scrollToLine(verticalScrollBar()->value());
}

void BookView::scrollToLine(int line)
{
    line = std::clamp(line, 0, std::max(0, lineCounts.total() - 1));
    auto [block, within] = lineCounts.find(line);
    block = std::min(block, size_t(blocks.count() - 1));
    // Laying the block out may correct its count; the line is then kept inside it.
    const int lines = layoutOf(qsizetype(block)).lineCount();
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
    if (viewport()->width() != laidOutWidth)
        relayout();
    else
        syncScrollBar();
}

void BookView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureFont();
        relayout();
    } else if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

void BookView::paintEvent(QPaintEvent* event)
{
    dropLayoutsFarFrom(topBlock);
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));

    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));

    const qreal bottom = viewport()->height();
    const QTextLayout& top = topLayout(); // settles the top that topOffset looks at
    qreal y = topOffset() - lineTop(top.lineAt(topLine));
    const qsizetype caretBlock = blocks.at(cursor);
    for (qsizetype p = topBlock; p < blocks.count() && y < bottom; ++p) {
        const QTextLayout& layout = layoutOf(p);
        const qsizetype start = blocks.start(p);
        const qsizetype end = blocks.end(p);
        QList<QTextLayout::FormatRange> selections;
        if (hasSelection() && selectionStart() <= end && selectionEnd() > start) {
            const qsizetype from = std::max(selectionStart(), start) - start;
            const qsizetype to = std::min(selectionEnd(), end) - start;
            selections.append({ int(from), int(to - from), selected });
        }
        const QPointF origin(sideMargin, y);
        if (!selections.isEmpty())
            fillSelectionLeading(painter, layout, origin, selections.first());
        layout.draw(&painter, origin, selections, event->rect());
        if (caretShown && hasFocus() && p == caretBlock)
            layout.drawCursor(
                &painter, origin, int(cursor - start) + (preedit.isEmpty() ? 0 : preeditCursor), 1);
        y += blockHeight(layout);
    }
    if (std::exchange(firstPaintPending, false)) {
        // The joins still to be found go on at once.
        if (joiningTimer.isActive())
            joiningTimer.start(0, this);
        emit textFirstPainted();
    }
}

// QTextLayout paints a selection over each line's text alone; the leading between the lines is
// filled as well, so that selected lines read as one block rather than as stripes.
void BookView::fillSelectionLeading(QPainter& painter, const QTextLayout& layout,
    const QPointF& origin, const QTextLayout::FormatRange& selection) const
{
    const int from = selection.start;
    const int to = selection.start + selection.length;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        if (lineStart >= to)
            break;
        if (lineEnd <= from)
            continue;
        const qreal left = line.cursorToX(std::max(from, lineStart));
        const qreal right = line.cursorToX(std::min(to, lineEnd));
        painter.fillRect(QRectF(origin.x() + std::min(left, right), origin.y() + lineTop(line),
                             std::abs(right - left), line.height() + leading),
            selection.format.background());
    }
}

void BookView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blinkTimer.timerId()) {
        caretShown = !caretShown;
        viewport()->update(cursorRect().adjusted(-2, 0, 2, 0));
    } else if (event->timerId() == dragScrollTimer.timerId()) {
        const int height = viewport()->height();
        if (lastDragPoint.y() < 0)
            scrollByLines(-1 - (-lastDragPoint.y()) / int(lineHeight()));
        else if (lastDragPoint.y() >= height)
            scrollByLines(1 + (lastDragPoint.y() - height) / int(lineHeight()));
        else
            dragScrollTimer.stop();
        setCursorPosition(positionAt(lastDragPoint), true);
    } else if (event->timerId() == joiningTimer.timerId()) {
        if (firstPaintPending)
            return;
        if (joining)
            joinSomeMore();
        else
            partTheRest();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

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
    blinkTimer.stop();
    viewport()->update();
}

} // namespace bookview
