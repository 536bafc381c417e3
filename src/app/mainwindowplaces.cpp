// SPDX-License-Identifier: GPL-3.0-or-later
// Opening books and keeping the reader's place: what follows a book that opened, the place of
// every book, the reading's progress, and the status line.
#include "app/encodingmenu.h"
#include "app/fileworkguard.h"
#include "app/mainwindow.h"
#include "app/recentbooksmenu.h"
#include "book/caption.h"
#include "book/fileerror.h"
#include "book/readingprogress.h"
#include "bookview/bookview.h"
#include "commands/openbook.h"
#include "settings/historyfile.h"
#include "settings/storedpositions.h"
#include "settings/storefile.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

// A book is read aside while the window goes on; asking for another forgets the one being read.
// The book being read stays shown, and stays the current book, until the new one is read.
void MainWindow::startOpening(const QString& path, Opening route, bool named)
{
    // A book asked for while the restore's is read takes its place, and the command line's too.
    if (opening == Opening::Restore && loader->isLoading()) {
        bookToOpen.clear();
        finishRestore(false);
    }
    opening = route;
    openingNamed = named;
    loader->load(path, bookChoices().choiceFor(settings::storeKeyOf(path)).encoding);
}

// What follows a book that opened: it comes back at the place it was left, and one never seen
// opens at its top.
void MainWindow::showOpenedBook(const QString& path, const book::BookText& text)
{
    if (opening == Opening::Restore)
        return restoreBook(text);
    if (opening == Opening::Reload)
        return showReloadedBook(text);
    const QString left = state.book;
    const bool leftShown = isBookShown();
    const std::optional<settingsfile::ReadingPlace> kept = state.keptPlace;
    const settingsfile::PlaceOnPage leftPlace = settings::placeOnPage(*bookView);
    showBookText(text);
    startContents(text);
    if (opening == Opening::Listed)
        commands::takeListedBook(state, path);
    else
        commands::takeBookFromOutside(*bookList, state, path);
    joinLinesOf(state.book);
    // The book left is remembered at its place, so that a book opened again, the one shown
    // included, comes back where it was, as any book does.
    if (leftShown)
        keepPlace(left, leftPlace);
    if (left == state.book && kept) {
        settings::showReadingPlace(*bookView, *kept);
    } else if (const auto place = history().pageIn(settings::storeKeyOf(state.book))) {
        settings::showReadingPlace(*bookView, place->place, place->top);
    }
    readingMessage.clear();
    lastMessage.clear();
    showCaption();
    markShownBook();
    updateStatusLine();
    emit bookSettled();
}

// A book that cannot be opened leaves everything as it was: the failure convention's one beep,
// through the one guard. It is also named in the status line with the reason, since the beep alone
// cannot say why; below the last name of the list there is no book to name.
void MainWindow::reportFailedOpen(const QString& path, book::FileError::Reason reason)
{
    readingMessage.clear();
    if (openingNamed)
        lastMessage = commands::cannotOpenMessage(path, reason);
    runFileWork([reason] { throw book::FileError("The book cannot be opened", reason); });
    if (opening == Opening::Restore)
        finishRestore(false);
    updateStatusLine();
    emit bookSettled();
}

// Reading a large book takes a while: the status line says how far it is.
void MainWindow::showReadingProgress(int percent)
{
    readingMessage = tr("Reading the book… %1 %").arg(percent);
    updateStatusLine();
}

// A book's first screen is shown before the rest of it is decoded; when its file changes on
// disk meanwhile, the rest cannot be, and the reader hears so as of any book that cannot be read.
void MainWindow::reportUnreadableBook()
{
    runFileWork([] { throw book::FileError("The book changed on disk while it was read"); });
    lastMessage = tr("The book changed on disk while it was read: open it again to read it whole");
    updateStatusLine();
}

// An index that proved wrong is no fault of the book nor of the reader: the book is read again,
// by a scan, with no beep, the reader kept at the same line. A book opened meanwhile takes its
// place anyway.
void MainWindow::rescanBook()
{
    if (!isBookShown() || loader->isLoading())
        return;
    keepLinePlace();
    opening = Opening::Reload;
    openingNamed = true;
    loader->rescan(state.book, bookChoices().choiceFor(settings::storeKeyOf(state.book)).encoding);
}

bool MainWindow::isBookShown() const { return !state.book.isEmpty() && !state.keptPlace; }

// The place in the book being read goes into the history, for the day the book is opened again.
void MainWindow::rememberPlace()
{
    if (!isBookShown())
        return;
    keepPlace(state.book, settings::placeOnPage(*bookView));
}

void MainWindow::keepPlace(const QString& book, const settingsfile::PlaceOnPage& place)
{
    history().remember(
        settings::storeKeyOf(book), place.place, QDateTime::currentMSecsSinceEpoch(), place.top);
    settings::saveHistory(history());
}

void MainWindow::createRecentBooksAction()
{
    recentBooksAction = new QAction(tr("Recent books"), this);
    recentBooksAction->setObjectName(QStringLiteral("recentBooksAction"));
    recentBooksAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(recentBooksAction, &QAction::triggered, this, &MainWindow::showRecentBooks);
    addAction(recentBooksAction);
}

// The ten books last read, the one shown first, each opening at its place as a book named from
// outside does.
void MainWindow::showRecentBooks()
{
    rememberPlace();
    constexpr qsizetype shown = 10;
    const QStringList books = history().recentBooks(
        shown, [](const QString& book) { return QFileInfo(book).isFile(); });
    auto* menu = new RecentBooksMenu(books, this);
    connect(menu, &RecentBooksMenu::bookChosen, this, &MainWindow::openBook);
    menu->popup(bookView->mapToGlobal(QPoint(0, 0)));
}

settingsfile::ReadingHistory& MainWindow::history()
{
    if (!readingHistory)
        readingHistory = settings::loadHistory();
    return *readingHistory;
}

// The book shown is the list's current item, so that the keys move on from it, and its choice
// of encoding is the one checked.
void MainWindow::markShownBook()
{
    encodingMenu->showChoice(isBookShown()
            ? bookChoices().choiceFor(settings::storeKeyOf(state.book)).encoding
            : QByteArray());
    const QString prefix = state.folder + QLatin1Char('/');
    const QString name = state.book.startsWith(prefix) ? state.book.mid(prefix.size()) : QString();
    const QList<QListWidgetItem*> found = bookList->findItems(name, Qt::MatchExactly);
    if (!name.isEmpty() && !found.isEmpty())
        bookList->setCurrentItem(found.first());
    else
        bookList->setCurrentRow(-1);
}

// A message says what the last command did; once the reader moves on through the book by keys,
// the wheel, a click or the scroll bar (no event), it no longer speaks of where they are, and
// goes.
void MainWindow::clearMessageOnNavigation(QEvent* event)
{
    const bool moving = !event || event->type() == QEvent::KeyPress
        || event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress;
    if (lastMessage.isEmpty() || !moving)
        return;
    lastMessage.clear();
    updateStatusLine();
}

void MainWindow::updateStatusLine()
{
    QStringList parts;
    if (!readingMessage.isEmpty()) {
        parts.append(readingMessage);
    } else if (isBookShown()) {
        const bookview::TextBuffer& text = bookView->textBuffer();
        const qsizetype top = bookView->topPosition();
        parts.append(book::progressText(
            { top, text.size(), text.paragraphAt(top) + 1, text.paragraphCount() }));
        const QString chapter = chapterName();
        if (!chapter.isEmpty())
            parts.append(chapter);
    }
    if (isBookShown() && bookView->linesJoined())
        parts.append(tr("joined lines"));
    // Typing changes the book shown, never its file: the reader is told so until it is undone.
    if (isBookShown() && bookView->isEdited())
        parts.append(tr("edited (the file is not changed)"));
    if (bookView->isReadOnly())
        parts.append(tr("read only"));
    if (isBookShown() && !shownEncoding.isUtf8)
        parts.append(shownEncoding.displayName);
    if (!searchingMessage.isEmpty())
        parts.append(searchingMessage);
    if (!lastMessage.isEmpty())
        parts.append(lastMessage);
    // The first, empty window says how to begin; not while a book is on its way.
    if (parts.isEmpty() && state.book.isEmpty() && !(loader && loader->isLoading()))
        parts.append(tr("Choose a folder of books with Folder, or drop a book here"));
    statusLine->setText(parts.join(QStringLiteral("   ")));
}
