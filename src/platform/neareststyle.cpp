// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/neareststyle.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace platform {

namespace {

    // Font files rarely tell Qt their width, but their names do: "Condensed Bold", "Sans Narrow".
    int widthOf(const QFont& font)
    {
        // The family is searched too, since "Sans Narrow" may have a style called just "Bold".
        const QString name = font.family() + QLatin1Char(' ') + QFontDatabase::styleString(font);
        for (const char* narrow : { "condensed", "narrow", "compressed" }) {
            if (name.contains(QLatin1String(narrow), Qt::CaseInsensitive))
                return -1;
        }
        for (const char* wide : { "expanded", "extended", "wide" }) {
            if (name.contains(QLatin1String(wide), Qt::CaseInsensitive))
                return 1;
        }
        return 0;
    }

    // How far a style is from the font, the most visible difference first.
    auto distance(const QFont& style, const QFont& font)
    {
        const bool slanted = style.style() != QFont::StyleNormal;
        // Tuples compare from the left, so a later entry counts only when the earlier ones tie:
        // for an upright font, an upright Bold beats an Italic of exactly the right weight. The
        // width entry is 1 between normal and condensed, 2 between condensed and expanded. The
        // fourth entry tells italic from oblique once both are slanted.
        return std::make_tuple(slanted != (font.style() != QFont::StyleNormal),
            std::abs(style.weight() - font.weight()), std::abs(widthOf(style) - widthOf(font)),
            style.style() != font.style(),
            QFontDatabase::styleString(style) != QFontDatabase::styleString(font));
    }

} // namespace

QString nearestStyle(const QString& family, const QFont& font)
{
    const QStringList styles = QFontDatabase::styles(family);
    // Of styles equally near, min_element gives the first in the database's order.
    const auto nearest = std::min_element(
        styles.cbegin(), styles.cend(), [&family, &font](const QString& a, const QString& b) {
            return distance(QFontDatabase::font(family, a, font.pointSize()), font)
                < distance(QFontDatabase::font(family, b, font.pointSize()), font);
        });
    // An empty list yields cend(), which must not be dereferenced.
    return nearest == styles.cend() ? QString() : *nearest;
}

} // namespace platform
