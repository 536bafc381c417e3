#include "settings/windowplacement.h"

#include "platform/formgeometry.h"
#include "settingsfile/screenfit.h"
#include "settingsfile/settingsreader.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace settings {

namespace {

    bool isApplied(int value) { return value > 1; }

    // The frame that the four lines would give the window, as far as they can be read.
    QRect restoredFrame(const QWidget& window, SettingsReader ahead)
    {
        int top = platform::formTop(window);
        int left = platform::formLeft(window);
        int height = platform::formHeight(window);
        int width = platform::formWidth(window);
        try {
            for (int* value : { &top, &left, &height, &width }) {
                const int read = ahead.readIntegerLine();
                if (isApplied(read))
                    *value = read;
            }
        } catch (const InvalidNumber&) {
        }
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

void restoreWindowPlacement(QWidget& window, SettingsReader& file)
{
    const bool placeable = isReachable(restoredFrame(window, file), availableAreas());
    const int top = file.readIntegerLine();
    if (isApplied(top) && placeable)
        platform::setFormTop(window, top);
    const int left = file.readIntegerLine();
    if (isApplied(left) && placeable)
        platform::setFormLeft(window, left);
    const int height = file.readIntegerLine();
    if (isApplied(height))
        platform::setFormHeight(window, height);
    const int width = file.readIntegerLine();
    if (isApplied(width))
        platform::setFormWidth(window, width);
}

} // namespace settings
