// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/appicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace platform {

QIcon applicationIcon()
{
    // Drawn here rather than through Qt's SVG icon plugin, so the icon cannot go missing with
    // a plugin that was not installed.
    QSvgRenderer drawing(QStringLiteral(":/icons/org.tomelark.Tomelark.svg"));
    QIcon icon;
    if (!drawing.isValid())
        return icon;
    for (const int side : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace platform
