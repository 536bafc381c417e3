// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/nightpage.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace commands {

void showPage(QWidget& view, bool night, const QColor& dayTextColor)
{
    const QPalette desktop = QApplication::palette();
    const QColor page = night ? QColor(0x1C, 0x1C, 0x1C) : QColor(0xFF, 0xFF, 0xD5);
    const QColor text = night ? QColor(0xC8, 0xC8, 0xC8) : dayTextColor;
    // The desktop's highlight may be a dark one, lost on the night page; this blue stands
    // well apart from both the page and the text.
    const QColor highlight
        = night ? QColor(0x3D, 0x6C, 0xB0) : desktop.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightedText
        = night ? QColor(Qt::white) : desktop.color(QPalette::Active, QPalette::HighlightedText);

    QPalette colours = view.palette();
    colours.setColor(QPalette::Base, page);
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::Highlight, highlight);
    colours.setColor(QPalette::HighlightedText, highlightedText);
    view.setPalette(colours);
}

} // namespace commands
