#include "settingsfile/screenfit.h"

namespace settings {

namespace {
    constexpr int reachableSide = 50;
}

bool isReachable(const QRect& frame, const QList<QRect>& availableAreas)
{
    for (const QRect& area : availableAreas) {
        const QRect shown = frame.intersected(area);
        if (shown.width() >= reachableSide && shown.height() >= reachableSide)
            return true;
    }
    return false;
}

} // namespace settings
