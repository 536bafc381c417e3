#include "settings/restore.h"

#include "book/bookfile.h"
#include "bookview/bookview.h"
#include "commands/openbook.h"
#include "commands/readingstate.h"
#include "settings/settingslocation.h"
#include "settings/storedpositions.h"
#include "settings/windowplacement.h"
#include "settingsfile/settingsreader.h"

#include <QFileInfo>

namespace settings {

namespace {

    enum Line { FontSizeLine = 3, WidthLine = 7, SelStartLine, SelLengthLine };

} // namespace

bool restore(bookview::BookView& view, QWidget& window, commands::ReadingState& state)
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path))
        return false;
    const ParsedSettings parsed = readSettings(book::readWholeFile(path));
    const StoredSettings& values = parsed.values;

    state.folder = values.folder;
    state.book = values.book;
    if (parsed.hasLine(FontSizeLine))
        view.setFontSize(values.fontSize);
    restoreWindowPlacement(window, parsed);
    if (parsed.hasLine(WidthLine)) {
        commands::loadBook(view, state.book);
        if (parsed.hasLine(SelStartLine) && isApplied(values.selStart))
            setStoredSelectionStart(view, values.selStart);
        if (parsed.hasLine(SelLengthLine) && isApplied(values.selLength))
            setStoredSelectionLength(view, values.selLength);
    }
    if (!parsed.hasLine(SelLengthLine))
        throw InvalidNumber(parsed.invalidNumber);
    return true;
}

} // namespace settings
