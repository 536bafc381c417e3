// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/contentspanel.h"

#include "reading/openbook.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {
// Where an item keeps the index of its heading.
constexpr int headingRole = Qt::UserRole;
}

// The list is built first and showSearching called last, because the note it shows is itself an
// item of that list.
ContentsPanel::ContentsPanel(QWidget* parent)
    : SidePanel(tr("Contents"), parent)
{
    setObjectName(QStringLiteral("ContentsPanel"));
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("ContentsList"));
    list->setAccessibleName(tr("Chapters"));
    list->setHeaderHidden(true);
    list->setColumnCount(1);
    list->setUniformRowHeights(true);
    // A double click on a volume would otherwise fold or unfold it as well as go to it.
    list->setExpandsOnDoubleClick(false);
    takeKeysOf(list);
    setWidget(list);
    setFocusProxy(list);
    // A click goes to its chapter; Return is taken as a panel's key, so that neither a double
    // click nor a style's activation goes there twice.
    connect(list, &QTreeWidget::itemClicked, this,
        [this](const QTreeWidgetItem* item) { choose(item); });
    showSearching();
}

// Call this once for a book: connections add up, so a second call would make each choice and each
// signal act twice. The book's headings are fetched when headingsFound arrives, not here.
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
    // With no headings, showPosition and choose return at once, so neither takes the note for a
    // chapter.
    headings.clear();
    showNote(tr("Looking for chapters…"));
}

// The chapters before the first volume (a prologue, a preface) stand at the first level.
void ContentsPanel::setHeadings(std::vector<book::Heading> found)
{
    headings = std::move(found);
    if (headings.empty())
        return showNote(tr("No chapters found"));
    // Clearing the list deletes its items, so the pointers in items must go with them.
    list->clear();
    items.clear();
    // The last volume met, which takes the chapters after it. A prologue, a volume and two
    // chapters give two top rows, the second holding two, while their indexes still run 0 to 3 in
    // the order found.
    QTreeWidgetItem* volume = nullptr;
    bool volumes = false;
    for (size_t index = 0; index < headings.size(); ++index) {
        const book::Heading& heading = headings[index];
        QTreeWidgetItem* item = nullptr;
        if (heading.level == book::HeadingLevel::Volume) {
            item = volume = new QTreeWidgetItem(list);
            volumes = true;
        } else if (volume) {
            item = new QTreeWidgetItem(volume);
        } else {
            item = new QTreeWidgetItem(list);
        }
        item->setText(0, heading.title);
        // The index is kept rather than the position, since moveWith changes positions while the
        // rows stay.
        item->setData(0, headingRole, qulonglong(index));
        items.push_back(item);
    }
    list->setRootIsDecorated(volumes);
    list->expandAll();
}

void ContentsPanel::moveWith(const book::TextEdit& edit)
{
    // Only positions change, not the order or number of headings, so items and the stored indexes
    // still match.
    for (book::Heading& heading : headings)
        heading.position = edit.moved(heading.position);
}

void ContentsPanel::showPosition(qsizetype position)
{
    if (headings.empty())
        return;
    const book::Heading* current = book::headingAt(headings, position);
    // The distance from the start of headings is the index: a pointer to the third heading gives
    // 2, hence items[2]. When no heading is found for the position, the first row stands in.
    QTreeWidgetItem* item = items[current ? size_t(current - headings.data()) : 0];
    // Moving within one chapter leaves the list's scrolling as the reader set it.
    if (list->currentItem() == item)
        return;
    // Making an item current emits no itemClicked, so the book is not sent anywhere.
    list->setCurrentItem(item);
    list->scrollToItem(item);
}

void ContentsPanel::takeFocus() { list->setFocus(Qt::ShortcutFocusReason); }

// A note takes the list's place: one item that cannot be chosen.
void ContentsPanel::showNote(const QString& note)
{
    list->clear();
    items.clear();
    list->setRootIsDecorated(false);
    auto* item = new QTreeWidgetItem(list, { note });
    item->setFlags(Qt::NoItemFlags);
}

void ContentsPanel::choose(const QTreeWidgetItem* item)
{
    // The item is null when chooseCurrent finds no current row.
    if (!item || headings.empty())
        return;
    const QVariant index = item->data(0, headingRole);
    if (index.isValid() && index.toULongLong() < headings.size())
        emit headingChosen(headings[size_t(index.toULongLong())].position);
}

void ContentsPanel::chooseCurrent() { choose(list->currentItem()); }

void ContentsPanel::closeEvent(QCloseEvent* event)
{
    // The signal follows each close event, one from close() included; hide() sends none.
    SidePanel::closeEvent(event);
    emit closedByReader();
}
