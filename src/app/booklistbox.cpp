// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/booklistbox.h"

#include <QKeyEvent>
#include <QMouseEvent>

BookListBox::BookListBox(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListBox"));
    setAccessibleName(tr("Books"));
    setGeometry(5, 0, 240, 51);
    QFont segoe(QStringLiteral("Segoe UI"));
    segoe.setStyleHint(QFont::SansSerif);
    segoe.setPixelSize(14);
    setFont(segoe);
    // Every row has the one font, so the list need not measure thousands of names to show them.
    setUniformItemSizes(true);
}

void BookListBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QListWidgetItem* current = currentItem();
        emit bookChosen(current ? current->text() : QString());
    } else if (key == Qt::Key_Escape) {
        setVisible(false);
        emit closedByKey();
    } else {
        QListWidget::keyPressEvent(event);
    }
}

// The name under the pointer: below the last name there is none, and nothing opens.
void BookListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QListWidgetItem* item = itemAt(event->position().toPoint());
        emit bookChosen(item ? item->text() : QString());
    }
    QListWidget::mouseDoubleClickEvent(event);
}
