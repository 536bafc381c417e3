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
        // The folder stands dimmed after a tab, where a menu shows keys: two books of one name
        // are told apart at a glance. A long one keeps its ends.
        const QString folder = QDir::toNativeSeparators(file.absolutePath());
        const QString shownFolder = fontMetrics().elidedText(
            folder, Qt::ElideMiddle, fontMetrics().averageCharWidth() * 40);
        QAction* action = addAction(QStringLiteral("&%1  %2\t%3").arg(number, name, shownFolder));
        action->setToolTip(folder);
        connect(action, &QAction::triggered, this, [this, path] { emit bookChosen(path); });
    }
    if (books.isEmpty())
        addAction(tr("No books read yet"))->setEnabled(false);
    setToolTipsVisible(true);
}
