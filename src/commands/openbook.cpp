#include "commands/openbook.h"

#include "commands/booklist.h"
#include "book/bookreading.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

namespace commands {

void openBookFromPath(platform::Memo& memo, QListWidget& list, QString& currentFolder,
    QString& currentFile, const QString& path)
{
    const QFileInfo book(path);
    const QString folder = book.absolutePath();
    const QString file = folder + QLatin1Char('/') + book.fileName();

    list.setVisible(false);
    // Loading first: a book that cannot be read must not replace the remembered one.
    loadBook(memo, file);
    currentFolder = folder;
    currentFile = file;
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
