// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QStringList>

// The books last read, from any folder, as a menu that pops up over the text: each by its file
// name, numbered for the keys, with its folder in its tip. It goes once it is closed.
class RecentBooksMenu : public QMenu {
    Q_OBJECT
public:
    RecentBooksMenu(const QStringList& books, QWidget* parent);

signals:
    void bookChosen(const QString& path);
};
