#include "commands/openbook.h"

#include "book/bookreading.h"
#include "bookview/bookview.h"
#include "commands/booklist.h"
#include "commands/readingstate.h"
#include "platform/waitcursor.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

namespace commands {

void loadBook(bookview::BookView& view, const QString& path)
{
    const platform::WaitCursor waiting;
    book::BookText read = book::readBook(path);
    view.replaceText(bookview::TextBuffer(std::move(read.text), std::move(read.paragraphStarts)));
}

void openListedBook(
    bookview::BookView& view, QListWidget& list, ReadingState& state, const QString& name)
{
    list.setVisible(false);
    state.book = state.folder + QLatin1Char('/') + name;
    loadBook(view, state.book);
}

void openBookFromPath(
    bookview::BookView& view, QListWidget& list, ReadingState& state, const QString& path)
{
    const QFileInfo book(path);
    const QString folder = book.absolutePath();
    const QString file = folder + QLatin1Char('/') + book.fileName();

    list.setVisible(false);
    // Loading first: a book that cannot be read must not replace the remembered one.
    loadBook(view, file);
    state.folder = folder;
    state.book = file;
    fillBookList(list, folder);
}

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace commands
