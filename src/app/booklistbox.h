// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

// The folder's books, listed over the view: Return or a double-click chooses the book named, and
// Escape closes the list.
class BookListBox : public QListWidget {
    Q_OBJECT
public:
    explicit BookListBox(QWidget* parent);

signals:
    // A book chosen by its name; empty below the last name, where there is none.
    void bookChosen(const QString& name);
    // Escape closed the list: the reader is back in the text.
    void closedByKey();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
