// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/bookopening.h"

#include "bookview/bookview.h"
#include "settingsfile/readingstate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace commands {

// A book opened again is shown afresh even when its text is the same: whoever follows the shown
// text (its chapters, the rest of its decoding, the watch on its file) starts again with it.
void showBook(bookview::BookView& view, const book::BookText& text)
{
    view.setText(document::TextBuffer(text));
}

void takeListedBook(settingsfile::ReadingState& state, const QString& path)
{
    state.book = path;
    // A place kept for the former book must not be applied to this one.
    state.keptPlace.reset();
}

void takeBookFromOutside(settingsfile::ReadingState& state, const QString& path)
{
    state.folder = QFileInfo(path).absolutePath();
    // The path is stored as given, so it should already have the form bookPathFromOutside() makes:
    // with a relative one the folder would be absolute but the book not.
    takeListedBook(state, path);
}

QString bookPathFromOutside(const QString& path)
{
    const QFileInfo book(path);
    // With /home/books as the working folder, "a/b.txt" becomes "/home/books/a/b.txt".
    return book.absolutePath() + QLatin1Char('/') + book.fileName();
}

QString cannotOpenMessage(const QString& path, book::FileError::Reason reason)
{
    using Reason = book::FileError::Reason;
    QString why;
    // A reason without a case here would leave the message ending after its colon.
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
    // Both values go into one arg() call, so a "%2" inside a file name stays as it is; chained
    // calls would put the reason there.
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
        // Other links, such as web addresses, are skipped: toLocalFile() would give an empty
        // string for them.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace commands
