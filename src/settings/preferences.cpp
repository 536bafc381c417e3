// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/preferences.h"

#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {

    const QString fontKey = QStringLiteral("Text/Font");
    const QString colorKey = QStringLiteral("Text/Colour");
    const QString nightKey = QStringLiteral("Page/Night");
    const QString readOnlyKey = QStringLiteral("View/ReadOnly");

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
    preferences.readOnly = file.value(readOnlyKey, false).toBool();
    return preferences;
}

void saveTextFont(const QFont& font, const QColor& textColor)
{
    QSettings file(preferencesFilePath(), QSettings::IniFormat);
    file.setValue(fontKey, font.toString());
    file.setValue(colorKey, textColor.name(QColor::HexArgb));
}

void saveNightPage(bool night)
{
    QSettings file(preferencesFilePath(), QSettings::IniFormat);
    file.setValue(nightKey, night);
}

void saveReadOnly(bool readOnly)
{
    QSettings file(preferencesFilePath(), QSettings::IniFormat);
    file.setValue(readOnlyKey, readOnly);
}

} // namespace settings
