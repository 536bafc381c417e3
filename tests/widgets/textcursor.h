// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bookview/bookview.h"

#include <QTextCursor>
#include <algorithm>

// A copy of a view's caret and selection, in the manner of QTextCursor, for a test that reads
// them, changes the copy and hands it back (setTextCursor).
class TextCursor {
public:
    explicit TextCursor(const bookview::BookView& view)
        : view(&view)
        , anchorAt(view.anchorPosition())
        , cursorAt(view.cursorPosition())
    {
    }

    int position() const { return int(cursorAt); }
    int anchor() const { return int(anchorAt); }
    int selectionStart() const { return int(std::min(cursorAt, anchorAt)); }
    int selectionEnd() const { return int(std::max(cursorAt, anchorAt)); }
    bool hasSelection() const { return cursorAt != anchorAt; }
    // As QTextCursor gives it: each line break as U+2029, the paragraph separator.
    QString selectedText() const
    {
        QString text = view->textBuffer().mid(selectionStart(), selectionEnd() - selectionStart());
        text.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
        return text;
    }
    void setPosition(int position, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor)
    {
        cursorAt = std::clamp<qsizetype>(position, 0, view->textBuffer().size());
        if (mode == QTextCursor::MoveAnchor)
            anchorAt = cursorAt;
    }

private:
    const bookview::BookView* view;
    qsizetype anchorAt;
    qsizetype cursorAt;
};

inline TextCursor textCursor(const bookview::BookView& view) { return TextCursor(view); }

// Gives the view the copy's selection and scrolls its caret into view.
inline void setTextCursor(bookview::BookView& view, const TextCursor& copy)
{
    view.setSelection(copy.anchor(), copy.position());
    view.ensureCursorVisible();
}
