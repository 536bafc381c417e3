// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/sidepanel.h"

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;

namespace bookview {
class BookView;
}

namespace commands {
class ResultsSearch;
}

namespace reading {
class OpenBook;
}

// The Results panel beside the text: a search field, and every occurrence of its text in the
// book, each with its line and the words about it. The first is selected in the book as soon as
// it is found; Return or a click on another selects that one.
class ResultsPanel : public SidePanel {
    Q_OBJECT
public:
    // Lists what the book open finds, shown in view.
    ResultsPanel(bookview::BookView* view, reading::OpenBook& book, QWidget* parent);

    // Shows the panel with the keyboard in its search field, its text ready to be typed over.
    void showAndAsk();
    // Another book is shown: the search of the one before ends, and its results go.
    void forgetBook();

    commands::ResultsSearch* results() const { return search; }

signals:
    // An occurrence is about to be selected in the book: where the reader was is worth going
    // back to.
    void aboutToShowResult();
    // An occurrence of searched is selected in the book: Find next goes on from it.
    void resultShown(const QString& searched);

protected:
    void chooseCurrent() override;

private:
    void startSearch();
    void showFirst();
    void showResult(const QModelIndex& index);
    void updateCount();

    bookview::BookView* view;
    QLineEdit* field;
    QLabel* count;
    QListView* list;
    commands::ResultsSearch* search;
};
