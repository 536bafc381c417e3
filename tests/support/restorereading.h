// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreading.h"
#include "bookview/bookview.h"
#include "commands/bookopening.h"
#include "settings/restore.h"
#include "settingsfile/readingstate.h"

// The restore as the window runs it, in one call, its book read on the calling thread: what the
// settings bring back up to the book, the book at its place, then the lines after it. Returns
// whether a book is shown; throws as the steps do.
inline bool restoreReading(
    bookview::BookView& view, QWidget& window, settingsfile::ReadingState& state)
{
    const settings::RestoredSettings restored = settings::restoreUpToBook(view, window, state);
    const bool bookNamed = restored.namesBook();
    if (bookNamed) {
        commands::showBook(view, book::readBook(state.book));
        settings::showRestoredPlace(view, state, restored);
    }
    settings::finishRestore(restored);
    return bookNamed;
}
