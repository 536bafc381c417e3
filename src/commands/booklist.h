// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QListWidget;
class QWidget;

namespace settingsfile {
struct ReadingState;
}

namespace commands {

// Folder: lets the reader choose a folder, opening where the reader is, then lists its books;
// the list is shown when it holds any, also after Cancel.
void chooseFolder(QWidget* owner, QListWidget& list, settingsfile::ReadingState& state);

// Replaces the list's items with the names of the folder's books, unselected.
void fillBookList(QListWidget& list, const QString& folder);

// Books: shows the list when it holds any.
void showBooks(QListWidget& list);

} // namespace commands
