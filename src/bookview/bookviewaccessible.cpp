// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookviewaccessible.h"

#include "bookview/bookview.h"

namespace bookview {

namespace {

    // Qt asks its installed factories about an object until one answers, so null here means the
    // object is not a book view and leaves it to the others.
    QAccessibleInterface* bookViewFactory(const QString&, QObject* object)
    {
        if (auto* view = qobject_cast<BookView*>(object))
            return new BookViewAccessible(view); // owned by Qt's accessibility cache
        return nullptr;
    }

} // namespace

BookViewAccessible::BookViewAccessible(BookView* view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

void BookViewAccessible::install()
{
    // The initialiser of a function's static runs once, even with several threads, so later calls
    // add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(bookViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

BookView* BookViewAccessible::view() const { return static_cast<BookView*>(widget()); }

void* BookViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is a second base class and lies at its own address within the object. The
    // cast moves the pointer there before it becomes a void*; returning plain this would hand out
    // the wrong base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString BookViewAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return view()->text();
    return QAccessibleWidget::text(kind);
}

QAccessible::State BookViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !view()->isReadOnly();
    state.readOnly = view()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void BookViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // The view has one selection at most, so index 0 is the sole valid one; for others, or with
    // nothing selected, both offsets stay 0.
    if (selectionIndex == 0 && view()->hasSelection()) {
        *startOffset = int(view()->selectionStart());
        *endOffset = int(view()->selectionEnd());
    }
}

int BookViewAccessible::selectionCount() const { return view()->hasSelection() ? 1 : 0; }

void BookViewAccessible::addSelection(int startOffset, int endOffset)
{
    // With room for a single selection, adding one replaces the one there was.
    view()->setSelection(startOffset, endOffset);
}

void BookViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        view()->setCursorPosition(view()->cursorPosition());
}

void BookViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        view()->setSelection(startOffset, endOffset);
}

int BookViewAccessible::cursorPosition() const { return int(view()->cursorPosition()); }

void BookViewAccessible::setCursorPosition(int position) { view()->setCursorPosition(position); }

QString BookViewAccessible::text(int startOffset, int endOffset) const
{
    // The end is exclusive: offsets 3 and 8 give the five characters at 3 to 7.
    return view()->textBuffer().mid(startOffset, endOffset - startOffset);
}

int BookViewAccessible::characterCount() const { return int(view()->textBuffer().size()); }

QRect BookViewAccessible::characterRect(int offset) const
{
    // A character reaches from its own caret to the pixel before the next: carets at 40 and 49
    // give a right edge of 48, a width of 9. Where the next caret is on another line or not
    // further right, the narrow caret rectangle itself is returned.
    const QRect caret = view()->cursorRect(offset);
    const QRect next = view()->cursorRect(offset + 1);
    QRect character = caret;
    if (next.top() == caret.top() && next.left() > caret.left())
        character.setRight(next.left() - 1);
    // The view measures within its viewport but accessibility wants screen coordinates; only the
    // corner needs mapping, as the size stays the same.
    return QRect(view()->viewport()->mapToGlobal(character.topLeft()), character.size());
}

int BookViewAccessible::offsetAtPoint(const QPoint& point) const
{
    return int(view()->positionAt(view()->viewport()->mapFromGlobal(point)));
}

void BookViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The caret lands at endIndex, so it is the end of the substring that is sure to be scrolled
    // into view. The reader's earlier selection is replaced.
    view()->setSelection(startIndex, endIndex);
    view()->ensureCursorVisible();
}

QString BookViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

} // namespace bookview
