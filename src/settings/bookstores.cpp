// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/bookstores.h"

#include "settings/bookchoicesfile.h"
#include "settings/bookmarksfile.h"
#include "settings/historyfile.h"
#include "settings/storefile.h"

#include <QDateTime>

namespace settings {

namespace {
    // Answers questions about a book from three stores held in memory, each loaded by its own read
    // method when first needed and kept from then on. Lookups and changes go through those
    // methods, so an optional is filled before it is dereferenced. A change is stamped with the
    // current time in milliseconds, by which the newer entry can be told in a merge, and its store
    // is saved at once.
    qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }
}

QString BookStores::keyOf(const QString& book) { return storeKeyOf(book); }

void BookStores::load()
{
    readHistory();
    readChoices();
    readBookmarks();
}

std::optional<settingsfile::PlaceOnPage> BookStores::placeOf(const QString& book)
{
    return readHistory().pageIn(keyOf(book));
}

void BookStores::rememberPlace(const QString& book, const settingsfile::PlaceOnPage& place)
{
    readHistory().remember(keyOf(book), place.place, now(), place.top);
    saveHistory(*history);
}

QStringList BookStores::recentBooks(
    qsizetype most, const std::function<bool(const QString&)>& exists)
{
    return readHistory().recentBooks(most, exists);
}

settingsfile::BookChoice BookStores::choiceOf(const QString& book)
{
    return readChoices().choiceFor(keyOf(book));
}

void BookStores::changeChoice(
    const QString& book, const std::function<void(settingsfile::BookChoice&)>& change)
{
    // The change works on a copy of the present choice, so the fields it leaves alone keep their
    // values. Asking for that choice has also loaded the store, which the lines below dereference.
    settingsfile::BookChoice choice = choiceOf(book);
    change(choice);
    choices->choose(keyOf(book), choice, now());
    saveBookChoices(*choices);
}

std::vector<settingsfile::Bookmark> BookStores::bookmarksOf(const QString& book)
{
    return readBookmarks().of(keyOf(book));
}

void BookStores::setBookmarks(const QString& book, std::vector<settingsfile::Bookmark> marks)
{
    readBookmarks().set(keyOf(book), std::move(marks), now());
    saveBookmarks(*bookmarks);
}

settingsfile::ReadingHistory& BookStores::readHistory()
{
    if (!history)
        history = loadHistory();
    return *history;
}

settingsfile::BookChoices& BookStores::readChoices()
{
    // Already filled if takeChoices handed over an earlier read; the file is then not read here.
    if (!choices)
        choices = loadBookChoices();
    return *choices;
}

settingsfile::Bookmarks& BookStores::readBookmarks()
{
    if (!bookmarks)
        bookmarks = settings::loadBookmarks();
    return *bookmarks;
}

} // namespace settings
