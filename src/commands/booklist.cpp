// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/booklist.h"

#include "platform/folderchooser.h"
#include "platform/folderlisting.h"
#include "platform/waitcursor.h"
#include "settingsfile/readingstate.h"

#include <QListWidget>

namespace commands {

void chooseFolder(QWidget* owner, QListWidget& list, settingsfile::ReadingState& state)
{
    const QString chosen = platform::chooseFolder(owner, state.folder);
    if (!chosen.isEmpty()) {
        state.folder = chosen;
        // Made after the dialog has closed, so the wait cursor spans only the listing.
        const platform::WaitCursor waiting;
        fillBookList(list, state.folder);
    }
    showBooks(list);
}

void fillBookList(QListWidget& list, const QString& folder)
{
    // addItems() appends: without this the names of the last folder would stay.
    list.clear();
    list.addItems(platform::listTextFiles(folder));
}

void showBooks(QListWidget& list)
{
    // An empty list is not hidden here: one already visible stays visible.
    if (list.count() > 0)
        list.setVisible(true);
}

} // namespace commands
