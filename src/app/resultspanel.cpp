// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resultspanel.h"

#include "bookview/bookview.h"
#include "commands/find.h"
#include "commands/resultssearch.h"
#include "reading/openbook.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

ResultsPanel::ResultsPanel(bookview::BookView* bookView, reading::OpenBook& book, QWidget* parent)
    : SidePanel(tr("Results"), parent)
    , view(bookView)
    , search(book.results())
{
    connect(this, &ResultsPanel::aboutToShowResult, &book, &reading::OpenBook::recordJump);
    // A result chosen in the list is where Find next and previous go on from.
    connect(this, &ResultsPanel::resultShown, &book, &reading::OpenBook::setSearchedText);
    // The results of one book are no results of the next.
    connect(&book, &reading::OpenBook::shown, this, &ResultsPanel::forgetBook);
    setObjectName(QStringLiteral("ResultsPanel"));
    auto* client = new QWidget(this);
    field = new QLineEdit(client);
    field->setObjectName(QStringLiteral("ResultsSearch"));
    field->setAccessibleName(tr("Find all"));
    field->setPlaceholderText(tr("Find all"));
    count = new QLabel(client);
    count->setObjectName(QStringLiteral("ResultsCount"));
    list = new QListView(client);
    list->setObjectName(QStringLiteral("ResultsList"));
    list->setAccessibleName(tr("Results"));
    // A hundred thousand rows of one font need not be measured one by one.
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(search);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(field);
    layout->addWidget(count);
    layout->addWidget(list);
    setWidget(client);
    takeKeysOf(list);
    takeEscapeOf(field);

    connect(field, &QLineEdit::returnPressed, this, &ResultsPanel::startSearch);
    connect(search, &commands::ResultsSearch::firstFound, this, &ResultsPanel::showFirst);
    connect(search, &commands::ResultsSearch::countChanged, this, &ResultsPanel::updateCount);
    connect(search, &commands::ResultsSearch::finished, this, &ResultsPanel::updateCount);
    connect(list, &QListView::activated, this, &ResultsPanel::showResult);
    connect(list, &QListView::clicked, this, &ResultsPanel::showResult);
}

void ResultsPanel::showAndAsk()
{
    show();
    raise();
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

// A search of the book left says nothing of the book shown: the panel waits for a new one.
void ResultsPanel::forgetBook()
{
    search->clear();
    field->clear();
    updateCount();
}

void ResultsPanel::startSearch()
{
    search->start(view->textBuffer(), field->text(), view->joinedStarts());
    updateCount();
}

void ResultsPanel::showFirst()
{
    const QModelIndex first = search->index(0);
    list->setCurrentIndex(first);
    list->setFocus(Qt::OtherFocusReason);
    showResult(first);
}

void ResultsPanel::showResult(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString& searched = search->searchedText();
    const book::Result& result = search->result(index.row());
    // The book may have been edited since the search: a result past its end is not there.
    if (result.start + searched.size() > view->textBuffer().size())
        return;
    emit aboutToShowResult();
    commands::showResult(*view, result.start, searched.size());
    emit resultShown(searched);
}

void ResultsPanel::chooseCurrent() { showResult(list->currentIndex()); }

void ResultsPanel::updateCount()
{
    QString text = search->countText();
    if (search->isSearching() && !search->hasMore())
        text = tr("Searching\u2026 %1").arg(text);
    count->setText(text.trimmed());
}
