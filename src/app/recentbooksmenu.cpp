// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recentbooksmenu.h"

#include <QDir>
#include <QFileInfo>

RecentBooksMenu::RecentBooksMenu(const QStringList& books, QWidget* parent)
    : QMenu(tr("Recent books"), parent)
{
    setObjectName(QStringLiteral("RecentBooks"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (qsizetype i = 0; i < books.size(); ++i) {
        const QString& path = books[i];
        const QFileInfo file(path);
        // 1 to 9, then 0 for the tenth, as the number keys lie.
        const QString number = QString::number((i + 1) % 10);
        const QString name = file.fileName().replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = addAction(QStringLiteral("&%1  %2").arg(number, name));
        action->setToolTip(QDir::toNativeSeparators(file.absolutePath()));
        connect(action, &QAction::triggered, this, [this, path] { emit bookChosen(path); });
    }
    if (books.isEmpty())
        addAction(tr("No books read yet"))->setEnabled(false);
    setToolTipsVisible(true);
}
