// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/headings.h"
#include "book/textedit.h"

#include "app/sidepanel.h"

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace reading {
class OpenBook;
}

// The book's chapters, beside the text: the one the reader is in is the current item; Return or
// a click on one asks to go to it. A book of volumes shows them first, each holding its chapters
// a level below, folded and unfolded by Left and Right; a book without lists its chapters alone.
class ContentsPanel : public SidePanel {
    Q_OBJECT
public:
    explicit ContentsPanel(QWidget* parent);

    // Lists the chapters of the book open, as they are found and as the reader edits it; a
    // chapter chosen is where the book goes.
    void follow(reading::OpenBook& book);

    // Before the chapters are known, the panel says it is looking for them.
    void showSearching();
    void setHeadings(std::vector<book::Heading> found);
    // The book was edited: each chapter listed starts where the edit moved it.
    void moveWith(const book::TextEdit& edit);
    // Makes the chapter that holds the position current, with no jump.
    void showPosition(qsizetype position);
    // Gives the keyboard to the list.
    void takeFocus();

signals:
    void headingChosen(qsizetype position);
    // The reader closed the panel by its own button.
    void closedByReader();

protected:
    void chooseCurrent() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showNote(const QString& note);
    void choose(const QTreeWidgetItem* item);

    QTreeWidget* list;
    std::vector<book::Heading> headings;
    // The item of each heading, by its index in headings.
    std::vector<QTreeWidgetItem*> items;
};
