#include "commands/booklist.h"

#include "platform/folderlisting.h"
#include "platform/folderchooser.h"
#include "platform/waitcursor.h"

#include <QListWidget>

namespace commands {

void chooseFolder(
    platform::SelectDirectoryDialog& chooser, QListWidget& list, QString& currentFolder)
{
    // The chooser opens where the reader is: the remembered folder, or the last choice.
    if (!currentFolder.isEmpty())
        chooser.setInitialDir(currentFolder);
    if (chooser.execute()) {
        currentFolder = chooser.fileName();
        fillBookList(list, currentFolder);
    }
    showBooks(list);
}

void fillBookList(QListWidget& list, const QString& folder)
{
    const platform::WaitCursor waiting;
    list.clear();
    list.addItems(platform::listTextFiles(folder));
}

void showBooks(QListWidget& list)
{
    if (list.count() > 0)
        list.setVisible(true);
}

QString selectedBook(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace commands
