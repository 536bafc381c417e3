// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/booklist.h"

#include "platform/folderchooser.h"
#include "platform/folderlisting.h"
#include "platform/waitcursor.h"
#include "settingsfile/readingstate.h"

#include <QDialog>
#include <QListWidget>

namespace commands {

void chooseFolder(QWidget* owner, QListWidget& list, settingsfile::ReadingState& state)
{
    platform::FolderChooser chooser(owner, state.folder);
    if (chooser.exec() == QDialog::Accepted) {
        state.folder = chooser.folder();
        const platform::WaitCursor waiting;
        fillBookList(list, state.folder);
    }
    showBooks(list);
}

void fillBookList(QListWidget& list, const QString& folder)
{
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
