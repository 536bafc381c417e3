// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/restore.h"

#include "book/bookfile.h"
#include "bookview/bookview.h"
#include "settings/settingslocation.h"
#include "settings/storedpositions.h"
#include "settings/windowplacement.h"
#include "settingsfile/readingstate.h"
#include "settingsfile/settingsreader.h"

#include <QFileInfo>

namespace settings {

namespace {

    // One byte beyond what the reader takes tells it whether the file goes on.
    settingsfile::ParsedSettings readSettingsFile(const QString& path)
    {
        return settingsfile::readSettings(
            book::readFileStart(path, settingsfile::settingsPartRead + 1));
    }

    // The selection to show: each value only when the read reached it.
    settingsfile::ReadingPlace placeToShow(const settingsfile::ParsedSettings& parsed)
    {
        return { parsed.hasLine(settingsfile::SelStartLine) ? parsed.values.selStart : 0,
            parsed.hasLine(settingsfile::SelLengthLine) ? parsed.values.selLength : 0 };
    }

    // A start or length of 1 or below leaves the selection as loading the book left it.
    settingsfile::ReadingPlace appliedPlace(
        const bookview::BookView& view, settingsfile::ReadingPlace stored)
    {
        return { settingsfile::isApplied(stored.start) ? stored.start : storedSelectionStart(view),
            settingsfile::isApplied(stored.length) ? stored.length : storedSelectionLength(view) };
    }

    bool namesBook(const settingsfile::ParsedSettings& parsed)
    {
        return parsed.hasLine(settingsfile::WidthLine) && !parsed.values.book.isEmpty();
    }

} // namespace

QString rememberedBook()
{
    try {
        const settingsfile::ParsedSettings parsed = readSettingsFile(settingsFilePath());
        return namesBook(parsed) ? parsed.values.book : QString();
    } catch (...) {
        return QString(); // restore says what went wrong, once there is a window to say it
    }
}

bool placeWindowAsRemembered(QWidget& window)
{
    try {
        return restoreWindowPlacement(window, readSettingsFile(settingsFilePath()));
    } catch (...) {
        return false; // nothing placed: the window appears as designed, and the restore says why
    }
}

bool RestoredSettings::namesBook() const { return found && settings::namesBook(parsed); }

RestoredSettings restoreUpToBook(
    bookview::BookView& view, QWidget& window, settingsfile::ReadingState& state)
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path))
        return {};
    const RestoredSettings restored { true, readSettingsFile(path) };
    const settingsfile::ParsedSettings& parsed = restored.parsed;
    const settingsfile::StoredSettings& values = parsed.values;

    state.folder = values.folder;
    state.book = values.book;
    state.keptPlace.reset();
    if (parsed.hasLine(settingsfile::FontSizeLine))
        view.setFontSize(values.fontSize);
    restoreWindowPlacement(window, parsed);
    // Until the book is shown, the place stored for it is the one to write back: a book on a
    // drive not mounted today keeps its place for the day it is back, and so does a book that a
    // line the restore stopped at kept from being shown. An empty book line is a run that showed
    // no book: nothing to load, nothing to keep.
    if (!values.book.isEmpty())
        state.keptPlace = parsed.storedPlace;
    return restored;
}

void showRestoredPlace(bookview::BookView& view, settingsfile::ReadingState& state,
    const RestoredSettings& restored, const std::optional<settingsfile::PlaceOnPage>& remembered)
{
    state.keptPlace.reset();
    const settingsfile::ReadingPlace place = appliedPlace(view, placeToShow(restored.parsed));
    showReadingPlace(view, place, remembered && remembered->place == place ? remembered->top : -1);
}

void finishRestore(const RestoredSettings& restored)
{
    if (!restored.found)
        return;
    if (restored.parsed.lineCut)
        throw settingsfile::LineCut();
    if (!restored.parsed.hasLine(settingsfile::SelLengthLine))
        throw settingsfile::InvalidNumber(restored.parsed.invalidNumber);
}

} // namespace settings
