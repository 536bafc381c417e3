// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/preferences.h"

#include "settings/savefile.h"

#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {

    const QString fontKey = QStringLiteral("Text/Font");
    const QString colorKey = QStringLiteral("Text/Colour");
    const QString nightKey = QStringLiteral("Page/Night");
    const QString readOnlyKey = QStringLiteral("View/ReadOnly");
    const QString panelsKey = QStringLiteral("View/OpenPanels");
    const QString maximizedKey = QStringLiteral("Window/Maximized");

    // Spacings in pixels, for any of the view's sizes.
    constexpr qreal leastWordSpacing = -2;
    constexpr qreal mostWordSpacing = 48;
    constexpr qreal leastLetterSpacing = -2;
    constexpr qreal mostLetterSpacing = 24;
    constexpr qreal leastLetterPercentage = 50;
    constexpr qreal mostLetterPercentage = 300;

    bool isWithin(qreal value, qreal least, qreal most) { return value >= least && value <= most; }

    bool hasReadableLetterSpacing(const QFont& font)
    {
        const qreal spacing = font.letterSpacing();
        if (font.letterSpacingType() == QFont::AbsoluteSpacing)
            return isWithin(spacing, leastLetterSpacing, mostLetterSpacing);
        return spacing == 0 || isWithin(spacing, leastLetterPercentage, mostLetterPercentage);
    }

    // The file may have been edited by hand: a spacing or stretch beyond these makes words
    // vanish or sets one letter a line, and is ignored for the font's own. Only such a field is
    // touched, so that any other font stays equal to the one saved.
    QFont withinReason(QFont font)
    {
        if (!isWithin(font.wordSpacing(), leastWordSpacing, mostWordSpacing))
            font.setWordSpacing(0);
        if (!hasReadableLetterSpacing(font))
            font.setLetterSpacing(QFont::PercentageSpacing, 0);
        if (font.stretch() != QFont::AnyStretch
            && !isWithin(font.stretch(), QFont::UltraCondensed, QFont::UltraExpanded))
            font.setStretch(QFont::AnyStretch);
        return font;
    }

} // namespace

QString preferencesFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/preferences.conf");
}

Preferences loadPreferences()
{
    const QSettings file(preferencesFilePath(), QSettings::IniFormat);
    Preferences preferences;
    QFont font;
    if (file.contains(fontKey) && font.fromString(file.value(fontKey).toString()))
        preferences.font = withinReason(font);
    const QColor color = QColor::fromString(file.value(colorKey).toString());
    if (color.isValid())
        preferences.textColor = color;
    preferences.nightPage = file.value(nightKey, false).toBool();
    preferences.readOnly = file.value(readOnlyKey, false).toBool();
    preferences.openPanels = file.value(panelsKey).toStringList();
    preferences.maximized = file.value(maximizedKey, false).toBool();
    return preferences;
}

namespace {

    // QSettings writes through a link to its target, and over whatever the path names: such a
    // file is left alone, and the choice holds for this run only.
    void writePreferences(const std::initializer_list<std::pair<QString, QVariant>>& values)
    {
        if (!isReplaceable(preferencesFilePath()))
            return;
        QSettings file(preferencesFilePath(), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            file.setValue(key, value);
    }

} // namespace

void saveTextFont(const QFont& font, const QColor& textColor)
{
    writePreferences(
        { { fontKey, font.toString() }, { colorKey, textColor.name(QColor::HexArgb) } });
}

void saveNightPage(bool night) { writePreferences({ { nightKey, night } }); }

void saveReadOnly(bool readOnly) { writePreferences({ { readOnlyKey, readOnly } }); }

// Written on every close: only a change touches the file.
void saveOpenPanels(const QStringList& panels)
{
    if (loadPreferences().openPanels != panels)
        writePreferences({ { panelsKey, panels } });
}

void saveMaximized(bool maximized)
{
    if (loadPreferences().maximized != maximized)
        writePreferences({ { maximizedKey, maximized } });
}

} // namespace settings
