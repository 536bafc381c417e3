// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/preferences.h"

#include "platform/savefile.h"

#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {

    const QString fontKey = QStringLiteral("Text/Font");
    const QString colorKey = QStringLiteral("Text/Colour");
    const QString nightKey = QStringLiteral("Page/Night");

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
        preferences.font = font;
    const QColor color = QColor::fromString(file.value(colorKey).toString());
    if (color.isValid())
        preferences.textColor = color;
    preferences.nightPage = file.value(nightKey, false).toBool();
    return preferences;
}

// QSettings writes through a link to its target, and over whatever the path names: such a
// file is left alone, and the choice holds for this run only.
void saveTextFont(const QFont& font, const QColor& textColor)
{
    if (!platform::isReplaceable(preferencesFilePath()))
        return;
    QSettings file(preferencesFilePath(), QSettings::IniFormat);
    file.setValue(fontKey, font.toString());
    file.setValue(colorKey, textColor.name(QColor::HexArgb));
}

void saveNightPage(bool night)
{
    if (!platform::isReplaceable(preferencesFilePath()))
        return;
    QSettings file(preferencesFilePath(), QSettings::IniFormat);
    file.setValue(nightKey, night);
}

} // namespace settings
