// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/nightpage.h"

#include <QApplication>
#include <QColor>
#include <QMenu>
#include <QPalette>
#include <QWidget>

namespace commands {

namespace {

    // The desktop's look turned down to the night page's: near-black surfaces, the night page's
    // light grey for text, and its blue for the selection.
    QPalette nightPalette()
    {
        const QColor text(0xC8, 0xC8, 0xC8);
        const QColor window(0x2B, 0x2B, 0x2B);
        const QColor button(0x35, 0x35, 0x35);
        QPalette colours(text, button, button.lighter(150), button.darker(150), button.darker(120),
            text, Qt::white, QColor(0x1C, 0x1C, 0x1C), window);
        const QColor faint(0x80, 0x80, 0x80);
        for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            colours.setColor(QPalette::Disabled, role, faint);
        colours.setColor(QPalette::AlternateBase, QColor(0x24, 0x24, 0x24));
        colours.setColor(QPalette::PlaceholderText, faint);
        colours.setColor(QPalette::ToolTipBase, window);
        colours.setColor(QPalette::ToolTipText, text);
        colours.setColor(QPalette::Highlight, QColor(0x3D, 0x6C, 0xB0));
        colours.setColor(QPalette::HighlightedText, Qt::white);
        colours.setColor(QPalette::Link, QColor(0x7A, 0xA6, 0xE0));
        colours.setColor(QPalette::LinkVisited, QColor(0xB0, 0x8C, 0xE0));
        return colours;
    }

} // namespace

QColor nightTextColor() { return QColor(0xC8, 0xC8, 0xC8); }

void showPage(QWidget& view, bool night, const QColor& dayTextColor)
{
    const QPalette desktop = QApplication::palette();
    const QColor page = night ? QColor(0x1C, 0x1C, 0x1C) : QColor(0xFF, 0xFF, 0xD5);
    const QColor text = night ? nightTextColor() : dayTextColor;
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

void showWindow(QWidget& window, bool night)
{
    // Menus are windows of their own, which take nothing of their parent's palette.
    const QPalette colours = night ? nightPalette() : QPalette();
    window.setPalette(colours);
    for (QMenu* menu : window.findChildren<QMenu*>())
        menu->setPalette(colours);
}

} // namespace commands
