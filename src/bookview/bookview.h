// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/textedit.h"
#include "book/wrappedlines.h"
#include "document/edithistory.h"
#include "document/layoutblocks.h"
#include "document/linecounts.h"
#include "document/showntext.h"
#include "document/textbuffer.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace bookview {

// What the view hands out of its text, named as the view's.
using document::ShownText;
using document::TextBuffer;

// A word-wrapped, editable view of a whole book that stays quick on books of hundreds of
// megabytes: the text is held once (TextBuffer), and only the blocks near the view are laid out
// (LayoutBlocks: the paragraphs, long ones cut). The vertical scroll bar counts wrapped lines;
// blocks not yet laid out count by an estimate from their length, corrected as they are laid
// out.
//
// Positions count UTF-16 code units of the text, one unit for each "\n". Lines always wrap at the
// view's width, and Tab moves the focus on.
class BookView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit BookView(QWidget* parent);
    ~BookView() override;

    QString text() const { return buffer.text(); }
    const TextBuffer& textBuffer() const { return buffer; }
    // Replaces the whole text: the top of the new text is shown, with the caret at its start;
    // undo starts afresh.
    void setText(QString text) { setText(TextBuffer(std::move(text))); }
    void setText(TextBuffer text);
    // The same, except that a text equal to the one shown changes nothing (caret, selection and
    // scrolling stay); returns whether the text was replaced.
    bool replaceText(const QString& text);
    bool replaceText(TextBuffer text);

    // A book wrapped by hand may be shown with the line breaks inside its paragraphs as spaces,
    // so that its paragraphs flow to the view's width; every position stays the text's own.
    // How the book was wrapped, told from a sample of its lines the first time it is asked.
    book::Wrapping wrapping() const;
    bool linesJoined() const { return joining; }
    // Joins the lines, or takes the joins back, keeping the reader at the same words. On a large
    // book the lines near the reading place are joined or parted at once; the rest are joined a
    // part at a time while the window is idle, or parted in one idle moment, and the view is
    // then laid out afresh at the same words.
    void setLinesJoined(bool on);
    // Whether lines are still being joined, or parted, while the window is idle.
    bool isJoiningPending() const { return joiningTimer.isActive(); }
    // The text as shown (joined breaks as spaces), for searching it. A search sees the whole
    // book as it is to be shown: joins still waiting are found first (in the first second after
    // a large book is joined, a wait of as long), and lines waiting to be parted are parted.
    ShownText shownText()
    {
        findWaitingJoins();
        return shownNow();
    }
    // The paragraph starts whose line break before them is joined, increasing; those still
    // waiting are found first.
    const book::ParagraphStarts& joinedStarts()
    {
        static const book::ParagraphStarts none;
        findWaitingJoins();
        return joining ? blocks.joinedStarts() : none;
    }

    int fontSize() const;
    // A size of 0 or below would leave the text unreadable, and one above 400 points would put
    // hardly a word on a screen while laying out takes minutes: the view then keeps the size it
    // has.
    static constexpr int largestFontSize = 400;
    void setFontSize(int points);

    qsizetype cursorPosition() const { return cursor; }
    qsizetype anchorPosition() const { return anchor; }
    qsizetype selectionStart() const { return std::min(cursor, anchor); }
    qsizetype selectionEnd() const { return std::max(cursor, anchor); }
    bool hasSelection() const { return cursor != anchor; }
    QString selectedText() const;
    // Moves the caret; with keepAnchor the selection runs from the anchor to it. Scrolls nothing.
    void setCursorPosition(qsizetype position, bool keepAnchor = false);
    void setSelection(qsizetype anchorAt, qsizetype cursorAt);
    // Scrolls as little as needed to show the caret's line whole.
    void ensureCursorVisible();
    // The first character of the view's top line, which the view always shows whole.
    qsizetype topPosition() const;
    // Whether the line that holds the position is wholly on screen.
    bool isLineOnScreen(qsizetype position) const;
    // Unless the position's line is wholly on screen already, scrolls it to the top of the view
    // with `context` lines of the text before it above it, so that the reader sees what was
    // asked for, not what leads up to it.
    void showNearTop(qsizetype position, int context);
    // Scrolls the position's line to the top of the view, wherever it is: a jump to a heading
    // or back to a page left shows it as it was.
    void showAtTop(qsizetype position);
    // The caret's rectangle in viewport coordinates.
    QRect cursorRect() const;
    QRect cursorRect(qsizetype position) const;
    qsizetype positionAt(const QPoint& viewportPoint) const;

    // A read-only view takes no typing, pasting, cutting, deleting, undo or redo, and no input
    // method; moving, selecting and copying are as ever, and Space and Shift+Space turn a page
    // forward and back as Page Down and Page Up do.
    bool isReadOnly() const { return readOnly; }
    void setReadOnly(bool on);

    // Replaces the selection with the text, as typing does; nothing in a read-only view.
    void insertText(const QString& inserted);
    void selectAll();
    void copy() const;
    void cut();
    void paste();
    void undo();
    void redo();
    // Whether the text shown differs from the one given, by edits not undone.
    bool isEdited() const { return history.canUndo(); }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Actions of the view's owner, offered below the view's own in its context menu.
    void setExtraContextActions(const QList<QAction*>& actions) { extraContextActions = actions; }

signals:
    // A new text was painted for the first time: whoever gave it may now put the processors to
    // other work on it without delaying its first screen.
    void textFirstPainted();
    // The reader edited the text (typing, a cut, a paste, undo or redo).
    void textEdited(const book::TextEdit& edit);
    // The lines that setLinesJoined joins or parts are all joined or parted now: at once in a
    // book of few lines, after the idle joining of the rest in a large one.
    void joiningDone();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The least space between the text and the view's edges.
    static constexpr qreal margin = 4;

    enum class Move {
        NextCharacter,
        PreviousCharacter,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        NextPage,
        PreviousPage,
        StartOfLine,
        EndOfLine,
        StartOfText,
        EndOfText,
    };

    QTextLayout& layoutOf(qsizetype block) const;
    // The top block's layout, with the top line settled inside it.
    const QTextLayout& topLayout() const;
    void dropLayoutsFarFrom(qsizetype block) const;
    int charactersPerLine() const;
    static int estimatedLines(qsizetype blockLength, int perLine)
    {
        return blockLength <= perLine ? 1 : int((blockLength + perLine - 1) / perLine);
    }
    // Measures the page's air for the font: side margins and the space between lines.
    void measureFont();
    qreal textWidth() const;
    qreal lineHeight() const;
    // Where a line's share of the view starts: half the leading above its text.
    qreal lineTop(const QTextLine& line) const { return line.y() - leading / 2; }
    qreal blockHeight(const QTextLayout& layout) const;
    void fillSelectionLeading(QPainter& painter, const QTextLayout& layout, const QPointF& origin,
        const QTextLayout::FormatRange& selection) const;
    int visibleLines() const;
    qreal topOffset() const;
    // Lays everything out afresh for the current width and font, keeping the top line's text,
    // or the position keptAtTop when one is given (and topBlock already holds it).
    void relayout(qsizetype keptAtTop = -1);
    // After the blocks changed whole: everything counted and laid out afresh, the position
    // at the top's line.
    void relayoutKeeping(qsizetype top);
    // The words a reflow keeps at the top: those the last one kept, if the view has not moved.
    qsizetype wordsAt(qsizetype top) const { return top == keptTop.topAfter ? keptTop.kept : top; }
    void changeJoins(qsizetype top);
    std::pair<qsizetype, qsizetype> linesNear(qsizetype position) const;
    void changeJoinsNear(qsizetype first, qsizetype last, qsizetype top);
    void waitForTheRest(qsizetype first, qsizetype last);
    void joinNearAfresh(qsizetype position);
    void joinSomeMore();
    void findWaitingJoins();
    void partTheRest();
    ShownText shownNow() const { return ShownText(&buffer, joining ? &blocks : nullptr); }
    void syncScrollBar() const;
    void scrollToLine(int line);
    void scrollByLines(int lines);
    void scrollLineToTop(qsizetype position, int context);
    int lineOfPosition(qsizetype position) const;
    qsizetype moved(qsizetype from, Move move) const;
    bool moveByKey(QKeyEvent* event);
    void moveCaret(Move move, bool select);
    bool editByKey(QKeyEvent* event);
    bool turnPageByKey(QKeyEvent* event);
    std::pair<qsizetype, qsizetype> editedParagraphs(qsizetype start, qsizetype end) const;
    void replaceRange(qsizetype start, qsizetype end, const QString& inserted);
    void replaceAndTell(qsizetype start, qsizetype end, const QString& inserted);
    // An edit that replaced the text from start to end, making it delta units longer.
    struct EditedRange {
        qsizetype start;
        qsizetype end;
        qsizetype delta;
    };
    void relayoutEdited(const std::vector<std::pair<qsizetype, qsizetype>>& bounds,
        qsizetype firstBlock, qsizetype addedBlocks, const EditedRange& edit);
    void edit(qsizetype start, qsizetype end, const QString& inserted, bool typing);
    void deleteBackward();
    void deleteForward();
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;
    void cursorChanged();
    void restartBlinking();
    void notifyAccessibility(qsizetype start, const QString& removed, const QString& inserted);

    TextBuffer buffer;
    bool firstPaintPending = false;
    // What is laid out: the paragraphs, long ones cut into blocks.
    document::LayoutBlocks blocks { &buffer };
    qsizetype cursor = 0;
    qsizetype anchor = 0;
    qreal desiredX = -1;

    // The view's top: a block and one of its wrapped lines.
    mutable qsizetype topBlock = 0;
    mutable int topLine = 0;

    mutable document::LineCounts lineCounts;
    mutable std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> layouts;
    qreal laidOutWidth = -1;
    qreal sideMargin = margin;
    qreal leading = 0;
    int countedPerLine = -1;
    mutable bool syncingScrollBar = false;

    bool readOnly = false;
    document::EditHistory history;

    QString preedit;
    int preeditCursor = 0;

    QBasicTimer blinkTimer;
    bool caretShown = true;
    QBasicTimer dragScrollTimer;
    QPoint lastDragPoint;
    bool dragging = false;

    QList<QAction*> extraContextActions;

    bool joining = false;
    // The words the last reflow kept at the view's top, and the top it left: reflows one after
    // another with no move between them (a window edge dragged, Ctrl+J pressed again) keep the
    // same words rather than the start of the line they landed on, which would creep up a line
    // at a time.
    struct KeptTop {
        qsizetype kept = -1;
        qsizetype topAfter = -1;
    } keptTop;
    mutable std::optional<book::Wrapping> knownWrapping;
    // Joins being found a part at a time: the paragraphs before those joined near the reading
    // place, then those after them; what is found goes in order after those found before. While
    // lines are parted, only those near the reading place are parted yet.
    QBasicTimer joiningTimer;
    struct PendingJoins {
        qsizetype nearFrom = 0;
        qsizetype nearTo = 0;
        qsizetype next = 0;
        book::ParagraphStarts found;
    } pendingJoins;
};

} // namespace bookview
