// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/contentspanel.h"

#include "reading/openbook.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>

ContentsPanel::ContentsPanel(QWidget* parent)
    : SidePanel(tr("Contents"), parent)
{
    setObjectName(QStringLiteral("ContentsPanel"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("ContentsList"));
    list->setAccessibleName(tr("Chapters"));
    list->setUniformItemSizes(true);
    takeKeysOf(list);
    setWidget(list);
    setFocusProxy(list);
    // A click goes to its chapter; Return is taken as a panel's key, so that neither a double
    // click nor a style's activation goes there twice.
    connect(list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(list->row(item)); });
    showSearching();
}

void ContentsPanel::follow(reading::OpenBook& book)
{
    connect(this, &ContentsPanel::headingChosen, &book, &reading::OpenBook::goToHeading);
    connect(&book, &reading::OpenBook::shown, this, &ContentsPanel::showSearching);
    connect(&book, &reading::OpenBook::edited, this, &ContentsPanel::moveWith);
    connect(&book, &reading::OpenBook::headingsFound, this,
        [this, &book] { setHeadings(book.headings()); });
}

void ContentsPanel::showSearching()
{
    headings.clear();
    showNote(tr("Looking for chapters…"));
}

void ContentsPanel::setHeadings(std::vector<book::Heading> found)
{
    headings = std::move(found);
    if (headings.empty())
        return showNote(tr("No chapters found"));
    list->clear();
    for (const book::Heading& heading : headings)
        list->addItem(heading.title);
}

void ContentsPanel::moveWith(const book::TextEdit& edit)
{
    for (book::Heading& heading : headings)
        heading.position = edit.moved(heading.position);
}

void ContentsPanel::showPosition(qsizetype position)
{
    const book::Heading* current = book::headingAt(headings, position);
    const int row = current ? int(current - headings.data()) : 0;
    if (headings.empty() || list->currentRow() == row)
        return;
    list->setCurrentRow(row);
    list->scrollToItem(list->currentItem());
}

void ContentsPanel::takeFocus() { list->setFocus(Qt::ShortcutFocusReason); }

// A note takes the list's place: one item that cannot be chosen.
void ContentsPanel::showNote(const QString& note)
{
    list->clear();
    auto* item = new QListWidgetItem(note, list);
    item->setFlags(Qt::NoItemFlags);
}

void ContentsPanel::choose(int row)
{
    if (row >= 0 && size_t(row) < headings.size())
        emit headingChosen(headings[size_t(row)].position);
}

void ContentsPanel::chooseCurrent() { choose(list->currentRow()); }

void ContentsPanel::closeEvent(QCloseEvent* event)
{
    SidePanel::closeEvent(event);
    emit closedByReader();
}
