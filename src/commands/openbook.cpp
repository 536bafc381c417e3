// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/openbook.h"

#include "book/bookindexes.h"
#include "book/bookreading.h"
#include "bookview/bookview.h"
#include "commands/booklist.h"
#include "platform/waitcursor.h"
#include "settingsfile/readingstate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

namespace commands {

// The book is read in full while the argument of replaceText is built, so a book::FileError thrown
// by the reading leaves before the view is touched. With readAhead the text comes from its read,
// otherwise from readBook with this user's indexes.
void loadBook(bookview::BookView& view, const QString& path, const book::ReadProgress& progress,
    book::BookReadAhead* readAhead)
{
    platform::WaitCursorOnceNoticed waiting;
    // Wraps the caller's progress so that each report also reaches the wait cursor; progress may
    // be empty, and calling it unchecked would then throw. It holds references to locals, so it is
    // good only during this call.
    const book::ReadProgress reporting = [&waiting, &progress](qint64 read, qint64 size) {
        waiting.stillWaiting();
        if (progress)
            progress(read, size);
    };
    view.replaceText(
        bookview::TextBuffer(readAhead ? readAhead->read(path, reporting)
                                       : book::readBook(path, reporting, book::defaultPieceSize,
                                           &book::BookIndexes::ofThisUser())));
}

void openListedBook(bookview::BookView& view, QListWidget& list, settingsfile::ReadingState& state,
    const QString& name, const book::ReadProgress& progress)
{
    list.setVisible(false);
    // Loading first: a book that cannot be read must not replace the one being read.
    const QString path = state.folder + QLatin1Char('/') + name;
    loadBook(view, path, progress);
    // Reached only when the load did not throw: after a failure the old book and its keptPlace
    // still belong together.
    state.book = path;
    state.keptPlace.reset();
}

void openBookFromPath(bookview::BookView& view, QListWidget& list,
    settingsfile::ReadingState& state, const QString& path, const book::ReadProgress& progress)
{
    // Makes a relative path absolute: with /home/r as the working folder, "books/a.txt" gives the
    // folder /home/r/books and the file /home/r/books/a.txt.
    const QFileInfo book(path);
    const QString folder = book.absolutePath();
    const QString file = folder + QLatin1Char('/') + book.fileName();

    list.setVisible(false);
    // Loading first: a book that cannot be read must not replace the remembered one.
    loadBook(view, file, progress);
    state.folder = folder;
    state.book = file;
    state.keptPlace.reset();
    // Filled last, so that a failed load leaves the old folder's items in the list.
    fillBookList(list, folder);
}

QString cannotOpenMessage(const QString& path, book::FileError::Reason reason)
{
    using Reason = book::FileError::Reason;
    QString why;
    switch (reason) {
    case Reason::NoSuchFile:
        why = QCoreApplication::translate("OpenBook", "no such file");
        break;
    case Reason::PermissionDenied:
        why = QCoreApplication::translate("OpenBook", "permission denied");
        break;
    case Reason::NotRegularFile:
        why = QCoreApplication::translate("OpenBook", "not a regular file");
        break;
    case Reason::TooLarge:
        why = QCoreApplication::translate(
            "OpenBook", "too large, Tomelark reads books of up to 2 GB");
        break;
    case Reason::Unreadable:
        why = QCoreApplication::translate("OpenBook", "it could not be read");
        break;
    }
    // Both values go in with one arg call, which replaces them in a single pass: a file named
    // "50%2.txt" keeps its "%2", where chained calls would put the reason into the name.
    return QCoreApplication::translate("OpenBook", "Cannot open %1: %2")
        .arg(QFileInfo(path).fileName(), why);
}

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        // Links with another scheme, such as https, are skipped, so the list can be empty though
        // the drag has URLs.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace commands
