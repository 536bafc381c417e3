// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/bookchoices.h"
#include "settingsfile/bookmarks.h"
#include "settingsfile/readinghistory.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace settings {

// What the reader's help keeps of each book, in its three per-user files: the place it was left
// at (and so the books last read), the reader's choices for it, and its bookmarks. Each file is
// read once, the first time any book asks, and written back at each change, merged with what
// other windows wrote meanwhile, the newest entry of a book winning.
class BookStores {
public:
    // The one key every store files a book under.
    static QString keyOf(const QString& book);

    // Reads the files not read yet: a book is opening, and each part of it will ask.
    void load();
    // The choices as they were read before the stores were made (at start-up, to read the
    // remembered book ahead), so that they are not read again.
    void takeChoices(settingsfile::BookChoices read) { choices = std::move(read); }

    std::optional<settingsfile::PlaceOnPage> placeOf(const QString& book);
    void rememberPlace(const QString& book, const settingsfile::PlaceOnPage& place);
    // The books last read, newest first, those that exist as kept.
    QStringList recentBooks(qsizetype most, const std::function<bool(const QString&)>& exists);

    settingsfile::BookChoice choiceOf(const QString& book);
    void changeChoice(
        const QString& book, const std::function<void(settingsfile::BookChoice&)>& change);

    std::vector<settingsfile::Bookmark> bookmarksOf(const QString& book);
    void setBookmarks(const QString& book, std::vector<settingsfile::Bookmark> marks);

private:
    settingsfile::ReadingHistory& readHistory();
    settingsfile::BookChoices& readChoices();
    settingsfile::Bookmarks& readBookmarks();

    std::optional<settingsfile::ReadingHistory> history;
    std::optional<settingsfile::BookChoices> choices;
    std::optional<settingsfile::Bookmarks> bookmarks;
};

} // namespace settings
