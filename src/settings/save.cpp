// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/save.h"

#include "bookview/bookview.h"
#include "platform/formgeometry.h"
#include "settings/savefile.h"
#include "settings/settingslocation.h"
#include "settings/storedpositions.h"
#include "settingsfile/readingstate.h"
#include "settingsfile/settingswriter.h"

namespace settings {

namespace {

    // Gathers the reading state, the view's font size and place, and the window's measures into
    // one set of values, then writes their bytes as the whole settings file.
    settingsfile::StoredSettings currentSettings(const bookview::BookView& view,
        const QWidget& window, const settingsfile::ReadingState& state,
        const std::optional<QRect>& normalFrame)
    {
        settingsfile::StoredSettings values;
        values.folder = state.folder;
        values.book = state.book;
        values.fontSize = view.fontSize();
        values.top = platform::formTop(window);
        values.left = platform::formLeft(window);
        values.height = platform::formHeight(window);
        values.width = platform::formWidth(window);
        // The frame replaces all four measures together: one of 800 by 600 at left 100, top 50 is
        // stored as such, however large the full-screen window is now.
        if (normalFrame) {
            values.top = normalFrame->top();
            values.left = normalFrame->left();
            values.height = normalFrame->height();
            values.width = normalFrame->width();
        }
        // A kept place is set while the named book has not been shown, and wins over the view's,
        // which is not a place in that book. Without this, closing the program would overwrite the
        // position stored for a book that could not be loaded.
        const settingsfile::ReadingPlace place = state.keptPlace.value_or(readingPlace(view));
        values.selStart = place.start;
        values.selLength = place.length;
        return values;
    }

} // namespace

void save(const bookview::BookView& view, const QWidget& window,
    const settingsfile::ReadingState& state, const std::optional<QRect>& normalFrame)
{
    saveWholeFile(settingsFilePath(),
        settingsfile::settingsFileBytes(currentSettings(view, window, state, normalFrame)));
}

} // namespace settings
