// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"

#include <QAccessible>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

namespace bookview {

bool BookView::event(QEvent* event)
{
    // Keys this view handles itself are not shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::Cut || key == QKeySequence::Paste
            || key == QKeySequence::SelectAll || key == QKeySequence::Undo
            || key == QKeySequence::Redo) {
            // An accepted override makes Qt deliver the keys as an ordinary key press, so they
            // reach keyPressEvent instead of triggering a window action with the same shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void BookView::keyPressEvent(QKeyEvent* event)
{
    // Copying and selecting all work whether or not the view is read-only. The last condition does
    // the work as it is tested: the handlers act and return true, and a key none of them took is
    // ignored so that the parent gets it.
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else if (readOnly ? !turnPageByKey(event) && !moveByKey(event) : !editByKey(event))
        event->ignore();
}

// The keys of an editable view: those that change the text, and the moves among them.
bool BookView::editByKey(QKeyEvent* event)
{
    // Moves are tried before typing. Deleting by word without a selection takes the range from
    // moved to the caret: caret at 12 and word start at 7 removes 7 to 12. The last branch takes
    // printable text only, so Tab and Escape fall through to the window.
    if (event == QKeySequence::Cut)
        cut();
    else if (event == QKeySequence::Paste)
        paste();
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
        return false;
    return true;
}

// Space turns the page as in a browser or a reader, Shift+Space turns it back.
bool BookView::turnPageByKey(QKeyEvent* event)
{
    // Shift and the keypad flag are allowed; with Ctrl, Alt or another modifier, Space is left for
    // others.
    if (event->key() != Qt::Key_Space
        || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    // Never selects, since Shift here means backwards rather than extending a selection.
    moveCaret(event->modifiers() & Qt::ShiftModifier ? Move::PreviousPage : Move::NextPage, false);
    return true;
}

void BookView::inputMethodEvent(QInputMethodEvent* event)
{
    if (readOnly) {
        event->ignore();
        return;
    }
    // The commit is handled before the preedit below, so that text still being composed is shown
    // at the caret's new place.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype start = selectionStart();
        qsizetype end = selectionEnd();
        // The replaced range is given relative to the caret and overrides the selection: caret at
        // 20, start -3 and length 3 replace 17 to 20. Both ends are kept within the text.
        if (event->replacementLength() > 0) {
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
        // The caret stands behind the composed text unless the input method names a place in it.
        preeditCursor = int(preedit.size());
        for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
            if (attribute.type == QInputMethodEvent::Cursor)
                preeditCursor = std::clamp(attribute.start, 0, int(preedit.size()));
        }
        // The composed text is laid out with the caret's block, so that layout is dropped to be
        // made again with the new text or without it.
        layouts.erase(blocks.at(cursor));
        viewport()->update();
    }
    event->accept();
}

QVariant BookView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods are told of the caret's block alone, not the whole book; the positions below
    // count from its start to agree with the surrounding text.
    const qsizetype block = blocks.at(cursor);
    const qsizetype start = blocks.start(block);
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly;
    case Qt::ImReadOnly:
        return readOnly;
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(cursor - start);
    case Qt::ImAnchorPosition:
        // An anchor in another block is moved to the nearer edge: for a block at 100 of length 50,
        // an anchor at 30 gives 0 and one at 180 gives 50.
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
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    setCursorPosition(positionAt(event->position().toPoint()), extend);
    // Later mouse moves extend the selection only if the drag began with a press here.
    dragging = true;
}

void BookView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging || !(event->buttons() & Qt::LeftButton))
        return;
    lastDragPoint = event->position().toPoint();
    // The anchor stays where the press put it, so the selection follows the mouse in either
    // direction.
    setCursorPosition(positionAt(lastDragPoint), true);
    // Dragging past the top or bottom edge scrolls on, faster the farther the mouse is.
    if (lastDragPoint.y() < 0 || lastDragPoint.y() >= viewport()->height()) {
        // Started only when idle: starting it again at each mouse move would keep putting off its
        // next tick.
        if (!dragScrollTimer.isActive())
            dragScrollTimer.start(50, this);
    } else {
        dragScrollTimer.stop();
    }
}

void BookView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Also stops the timer, or the view would go on scrolling after the button is up.
        dragging = false;
        dragScrollTimer.stop();
    }
}

void BookView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [from, to] = wordAt(positionAt(event->position().toPoint()));
    setSelection(from, to);
}

void BookView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // The menu looks as its window does (darkened with the night page), never as the page.
    if (window()->testAttribute(Qt::WA_SetPalette))
        menu.setPalette(window()->palette());
    QAction* copying = menu.addAction(tr("&Copy"), this, &BookView::copy);
    copying->setEnabled(hasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &BookView::selectAll);
    if (!extraContextActions.isEmpty()) {
        menu.addSeparator();
        // The menu shows these actions without owning them, so they outlive it and can be shown
        // again.
        menu.addActions(extraContextActions);
    }
    // Returns only once the menu has closed, which is why the menu can live on the stack.
    menu.exec(event->globalPos());
}

} // namespace bookview
