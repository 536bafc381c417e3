#include "settings/windowplacement.h"

#include "platform/formgeometry.h"
#include "settingsfile/screenfit.h"
#include "settingsfile/settingsreader.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace settings {

namespace {

    enum Line { TopLine = 4, LeftLine, HeightLine, WidthLine };

    bool isRestored(const ParsedSettings& parsed, int line, int value)
    {
        return parsed.hasLine(line) && isApplied(value);
    }

    int restoredOr(const ParsedSettings& parsed, int line, int value, int kept)
    {
        return isRestored(parsed, line, value) ? value : kept;
    }

    // The frame that the four lines would give the window, as far as they could be read.
    QRect restoredFrame(const QWidget& window, const ParsedSettings& parsed)
    {
        const StoredSettings& values = parsed.values;
        const int top = restoredOr(parsed, TopLine, values.top, platform::formTop(window));
        const int left = restoredOr(parsed, LeftLine, values.left, platform::formLeft(window));
        const int height
            = restoredOr(parsed, HeightLine, values.height, platform::formHeight(window));
        const int width = restoredOr(parsed, WidthLine, values.width, platform::formWidth(window));
        const QSize frameExtra = window.frameGeometry().size() - window.size();
        return QRect(left, top, width + frameExtra.width(), height + frameExtra.height());
    }

    QList<QRect> availableAreas()
    {
        QList<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens())
            areas.append(screen->availableGeometry());
        return areas;
    }

} // namespace

void restoreWindowPlacement(QWidget& window, const ParsedSettings& parsed)
{
    const StoredSettings& values = parsed.values;
    const bool placeable = isReachable(restoredFrame(window, parsed), availableAreas());
    if (placeable && isRestored(parsed, TopLine, values.top))
        platform::setFormTop(window, values.top);
    if (placeable && isRestored(parsed, LeftLine, values.left))
        platform::setFormLeft(window, values.left);
    if (isRestored(parsed, HeightLine, values.height))
        platform::setFormHeight(window, values.height);
    if (isRestored(parsed, WidthLine, values.width))
        platform::setFormWidth(window, values.width);
}

} // namespace settings
