#include "settings/restore.h"

#include "book/bookreading.h"
#include "book/bookfile.h"
#include "platform/memo.h"
#include "settings/settingslocation.h"
#include "settingsfile/settingsreader.h"
#include "settings/windowplacement.h"

#include <QFileInfo>

namespace settings {

bool restore(platform::Memo& memo, QWidget& window, QString& currentFolder, QString& currentFile)
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path))
        return false;
    SettingsReader file(platform::readWholeFile(path));

    currentFolder = file.readTextLine();
    currentFile = file.readTextLine();
    // A size of 0 or below would leave the text unreadable; the view keeps the size it has.
    const int fontSize = file.readIntegerLine();
    if (fontSize > 0)
        memo.setFontSize(fontSize);
    restoreWindowPlacement(window, file);

    commands::loadBook(memo, currentFile);
    const int selStart = file.readIntegerLine();
    if (selStart > 1)
        memo.setSelStart(selStart);
    const int selLength = file.readIntegerLine();
    if (selLength > 1)
        memo.setSelLength(selLength);
    return true;
}

} // namespace settings
