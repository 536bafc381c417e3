// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreadahead.h"
#include "book/bookreading.h"
#include "book/fileerror.h"

#include <QString>
#include <QStringList>

class QListWidget;
class QMimeData;

namespace bookview {
class BookView;
}

namespace settingsfile {
struct ReadingState;
}

namespace commands {

// Shows the book at path in the view, with the wait cursor while it is read (or, when given,
// while the rest of its reading ahead is waited for). A book equal to the one shown keeps the
// reading position. Throws book::FileError when it cannot be read; the view then keeps its text.
void loadBook(bookview::BookView& view, const QString& path,
    const book::ReadProgress& progress = book::ReadProgress(),
    book::BookReadAhead* readAhead = nullptr);

// Opens the book that a double-click in the list names: the list is hidden, the book is shown,
// and the current book becomes the folder, "/" and the name. Throws book::FileError when it
// cannot be read; the view and the state then stay as they were.
void openListedBook(bookview::BookView& view, QListWidget& list, settingsfile::ReadingState& state,
    const QString& name, const book::ReadProgress& progress = book::ReadProgress());

// Opens a book named from outside the window (the command line, a dropped file) as a
// double-click in the list would: the list is hidden, the book is shown, its folder becomes
// the current folder and refills the list, and the current book becomes that folder, "/" and
// the book's name. A relative path is taken from the working folder. Throws book::FileError
// when the book cannot be read; the view, the state and the list's items then stay as they
// were, so the book being read is still the one remembered.
void openBookFromPath(bookview::BookView& view, QListWidget& list,
    settingsfile::ReadingState& state, const QString& path,
    const book::ReadProgress& progress = book::ReadProgress());

// What the status line says of a book that could not be opened, and why: "Cannot open NAME:
// no such file".
QString cannotOpenMessage(const QString& path, book::FileError::Reason reason);

// The local files that a drag carries, in its order; empty when it carries none.
QStringList droppedFiles(const QMimeData* data);

} // namespace commands
