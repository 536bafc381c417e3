// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreading.h"
#include "book/fileerror.h"

#include <QString>
#include <QStringList>

class QMimeData;

namespace bookview {
class BookView;
}

namespace settingsfile {
struct ReadingState;
}

namespace commands {

// Shows a book as it was read, from its top; the caller brings back its place.
void showBook(bookview::BookView& view, const book::BookText& text);

// A book opened from the list, once it is read: the current book becomes the folder, "/" and its
// name.
void takeListedBook(settingsfile::ReadingState& state, const QString& path);

// A book named from outside the window (the command line, a dropped file), once it is read: its
// folder becomes the current folder, and the current book that folder, "/" and the book's name.
void takeBookFromOutside(settingsfile::ReadingState& state, const QString& path);

// A book named from outside, as the current book names it: a relative path is taken from the
// working folder.
QString bookPathFromOutside(const QString& path);

// What the status line says of a book that could not be opened, and why: "Cannot open NAME:
// no such file".
QString cannotOpenMessage(const QString& path, book::FileError::Reason reason);

// The local files that a drag carries, in its order; empty when it carries none.
QStringList droppedFiles(const QMimeData* data);

} // namespace commands
