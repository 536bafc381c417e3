// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/restorereading.h"

#include "commands/openbook.h"
#include "settings/restore.h"
#include "settingsfile/readingstate.h"

// The settings bring back their values; opening the book they name is a command's.
bool restoreReading(bookview::BookView& view, QWidget& window, settingsfile::ReadingState& state,
    const book::ReadProgress& progress, book::BookReadAhead* readAhead)
{
    const settings::RestoredSettings restored = settings::restoreUpToBook(view, window, state);
    const bool bookNamed = restored.namesBook();
    if (bookNamed) {
        commands::loadBook(view, state.book, progress, readAhead);
        settings::showRestoredPlace(view, state, restored);
    }
    settings::finishRestore(restored);
    return bookNamed;
}
