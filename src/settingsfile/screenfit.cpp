// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/screenfit.h"

#include <algorithm>

namespace settingsfile {

namespace {
    // Decides where a remembered window frame goes on the screens present now. frameFromMeasure
    // bounds the file's numbers, and rememberedPlacement returns the frame unchanged or passes it
    // through fittedToItsScreen. The size test and the fitting both ask areaOf for the screen, so
    // they judge a frame by the same one.
    constexpr int reachableSide = 50;
    // Qt's largest widget side (QWIDGETSIZE_MAX); as a place, far beyond any screen.
    constexpr qint64 largestSide = (1 << 24) - 1;

    int bounded(qint64 value, qint64 least) { return int(std::clamp(value, least, largestSide)); }

    // The product is taken in 64 bits, since two sides of up to 16777215 overflow an int.
    qint64 overlap(const QRect& frame, const QRect& area)
    {
        const QRect shown = frame.intersected(area);
        return shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
    }
}

QRect frameFromMeasure(qint64 left, qint64 top, qint64 width, qint64 height, const QSize& extra)
{
    // The sums are made in 64 bits before bounding. The far edge is then at most 16777215 +
    // 16777215 - 1 = 33554429, well within an int, and a side is at least 1, so the frame is never
    // empty.
    return QRect(bounded(left, -largestSide), bounded(top, -largestSide),
        bounded(width + extra.width(), 1), bounded(height + extra.height(), 1));
}

bool isReachable(const QRect& frame, const QList<QRect>& availableAreas)
{
    for (const QRect& area : availableAreas) {
        const QRect shown = frame.intersected(area);
        // Both sides must show on the same screen: 40 pixels on each of two screens do not add up
        // to 80.
        if (shown.width() >= reachableSide && shown.height() >= reachableSide)
            return true;
    }
    return false;
}

QRect areaOf(const QRect& frame, const QList<QRect>& availableAreas)
{
    // With no screens the frame is its own area, so it is neither too large nor moved, and first()
    // below is not called on an empty list.
    if (availableAreas.isEmpty())
        return frame;
    const auto most = std::max_element(availableAreas.begin(), availableAreas.end(),
        [&frame](const QRect& a, const QRect& b) { return overlap(frame, a) < overlap(frame, b); });
    return overlap(frame, *most) > 0 ? *most : availableAreas.first();
}

bool isLargerThanItsScreen(const QRect& frame, const QList<QRect>& availableAreas)
{
    const QRect area = areaOf(frame, availableAreas);
    return frame.width() > area.width() || frame.height() > area.height();
}

QRect fittedToItsScreen(const QRect& frame, const QList<QRect>& availableAreas)
{
    const QRect area = areaOf(frame, availableAreas);
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    // The size is cut first, or the upper bound could fall below the lower, which std::clamp
    // forbids. QRect's right() is left + width - 1, hence the + 1: an area from 0 to 1919 and a
    // width of 800 allow a left up to 1120.
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

bool isKeptAsRemembered(
    const QRect& remembered, bool placeApplied, const QList<QRect>& availableAreas)
{
    return placeApplied && !isLargerThanItsScreen(remembered, availableAreas)
        && isReachable(remembered, availableAreas);
}

QRect rememberedPlacement(const QRect& current, const QRect& remembered, bool placeApplied,
    const QList<QRect>& availableAreas)
{
    if (isKeptAsRemembered(remembered, placeApplied, availableAreas))
        return remembered;
    // A frame too large is fitted from its own place even if out of reach. Only one that is small
    // enough but unreachable falls through and takes the window's current place.
    if (isLargerThanItsScreen(remembered, availableAreas)
        || isReachable(remembered, availableAreas))
        return fittedToItsScreen(remembered, availableAreas);
    return fittedToItsScreen(QRect(current.topLeft(), remembered.size()), availableAreas);
}

} // namespace settingsfile
