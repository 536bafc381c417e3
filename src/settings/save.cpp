#include "settings/save.h"

#include "platform/formgeometry.h"
#include "platform/memo.h"
#include "platform/savefile.h"
#include "settings/settingslocation.h"
#include "settingsfile/settingswriter.h"

namespace settings {

namespace {

    StoredSettings currentSettings(const platform::Memo& memo, const QWidget& window,
        const QString& currentFolder, const QString& currentFile)
    {
        StoredSettings values;
        values.folder = currentFolder;
        values.book = currentFile;
        values.fontSize = memo.fontSize();
        values.top = platform::formTop(window);
        values.left = platform::formLeft(window);
        values.height = platform::formHeight(window);
        values.width = platform::formWidth(window);
        values.selStart = memo.selStart();
        values.selLength = memo.selLength();
        return values;
    }

} // namespace

void save(const platform::Memo& memo, const QWidget& window, const QString& currentFolder,
    const QString& currentFile)
{
    platform::saveWholeFile(settingsFilePath(),
        settingsFileBytes(currentSettings(memo, window, currentFolder, currentFile)));
}

} // namespace settings
