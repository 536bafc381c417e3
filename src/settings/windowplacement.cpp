// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/windowplacement.h"

#include "platform/formgeometry.h"
#include "settingsfile/screenfit.h"
#include "settingsfile/settingsreader.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace settings {

namespace {

    bool isRestored(
        const settingsfile::ParsedSettings& parsed, settingsfile::SettingsLine line, int value)
    {
        // Both are asked, as a line that was read can still hold a value that is not to be
        // applied.
        return parsed.hasLine(line) && settingsfile::isApplied(value);
    }

    int restoredOr(const settingsfile::ParsedSettings& parsed, settingsfile::SettingsLine line,
        int value, int kept)
    {
        // Each line falls back by itself, so a file that lacks some of the four still yields a
        // complete frame.
        return isRestored(parsed, line, value) ? value : kept;
    }

    // What the frame adds to the window's measure: the title bar and the borders.
    QSize frameExtra(const QWidget& window)
    {
        // This is zero while the frame is not known yet, as before the window is first shown, so a
        // frame worked out then can come out too small.
        return window.frameGeometry().size() - window.size();
    }

    // The window's frame on the screen, in the one measure of its place and size.
    QRect frameOf(const QWidget& window)
    {
        // The extra is added to the size alone: a window of 800 by 600 whose frame adds 2 by 30
        // gives a frame of 802 by 630.
        return QRect(QPoint(platform::formLeft(window), platform::formTop(window)),
            QSize(platform::formWidth(window), platform::formHeight(window)) + frameExtra(window));
    }

    // The frame that the four lines would give the window, as far as they could be read.
    QRect restoredFrame(const QWidget& window, const settingsfile::ParsedSettings& parsed)
    {
        const settingsfile::StoredSettings& values = parsed.values;
        const QRect frame = frameOf(window);
        // Left and top fall back to the frame's own, but width and height to the window's measure
        // without its frame, because the extra is handed over separately and would otherwise count
        // twice.
        return settingsfile::frameFromMeasure(
            restoredOr(parsed, settingsfile::LeftLine, values.left, frame.left()),
            restoredOr(parsed, settingsfile::TopLine, values.top, frame.top()),
            restoredOr(parsed, settingsfile::WidthLine, values.width, platform::formWidth(window)),
            restoredOr(
                parsed, settingsfile::HeightLine, values.height, platform::formHeight(window)),
            frameExtra(window));
    }

    QList<QRect> availableAreas()
    {
        // The available geometry leaves out what panels and task bars reserve, so a fitted window
        // does not end up beneath them.
        QList<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens())
            areas.append(screen->availableGeometry());
        return areas;
    }

    // A maximized or full-screen window is the window manager's to place.
    bool isPlacedByItsState(const QWidget& window)
    {
        return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    }

    void placeFrame(QWidget& window, const QRect& frame)
    {
        if (frame == frameOf(window))
            return;
        // Taken once before the setters run, so both sizes are reduced by the same frame. This
        // undoes the sum in frameOf: a frame 630 high with 30 extra sets a height of 600.
        const QSize extra = frameExtra(window);
        platform::setFormTop(window, frame.top());
        platform::setFormLeft(window, frame.left());
        platform::setFormHeight(window, frame.height() - extra.height());
        platform::setFormWidth(window, frame.width() - extra.width());
    }

} // namespace

bool restoreWindowPlacement(QWidget& window, const settingsfile::ParsedSettings& parsed)
{
    const settingsfile::StoredSettings& values = parsed.values;
    // A left without a top, or the reverse, is no remembered place.
    const bool placeApplied = isRestored(parsed, settingsfile::LeftLine, values.left)
        && isRestored(parsed, settingsfile::TopLine, values.top);
    // Worked out before placeFrame changes the window, since the lines that were not applied fall
    // back to its present frame. The result returned is judged on this same frame, not on the one
    // finally placed.
    const QRect remembered = restoredFrame(window, parsed);
    const QList<QRect> areas = availableAreas();
    placeFrame(window,
        settingsfile::rememberedPlacement(frameOf(window), remembered, placeApplied, areas));
    return settingsfile::isKeptAsRemembered(remembered, placeApplied, areas);
}

void fitWindowToScreen(QWidget& window)
{
    if (isPlacedByItsState(window))
        return;
    placeFrame(window, settingsfile::fittedToItsScreen(frameOf(window), availableAreas()));
}

void fitWindowLargerThanItsScreen(QWidget& window)
{
    const QRect frame = frameOf(window);
    // A frame that merely sticks out is left alone here, as it may be a remembered place that was
    // kept on purpose.
    if (!isPlacedByItsState(window) && settingsfile::isLargerThanItsScreen(frame, availableAreas()))
        placeFrame(window, settingsfile::fittedToItsScreen(frame, availableAreas()));
}

} // namespace settings
