// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/formgeometry.h"
#include "settings/settingslocation.h"
#include "testsupport.h"

#include <QByteArray>
#include <QFile>
#include <QRect>
#include <QString>
#include <QWidget>

// Helpers shared by the settings tests: the file beside the test program, and the window
// measure as one rectangle (left, top, width, height).
namespace settingstest {

inline QString settingsPath() { return settings::settingsFilePath(); }

inline void writeSettings(const QByteArray& bytes) { writeFile(settingsPath(), bytes); }

inline QByteArray readSettings()
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QRect measure(const QWidget& window)
{
    return QRect(platform::formLeft(window), platform::formTop(window), platform::formWidth(window),
        platform::formHeight(window));
}

} // namespace settingstest
