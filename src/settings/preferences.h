// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

// What the reader chose for the look of the text and the way of reading, kept per user in a file
// of its own: the nine lines of Tomelark.ini keep their meaning and format, and its font size
// still rules the size.
struct Preferences {
    // The face and style; its size is not used.
    std::optional<QFont> font;
    // The day page's text colour.
    std::optional<QColor> textColor;
    bool nightPage = false;
    // Typing is possible unless the reader turned it off.
    bool readOnly = false;
    // The panels beside the text that were open when the window closed, by their names.
    QStringList openPanels;
    // The window was closed maximized; Tomelark.ini keeps its normal place and size.
    bool maximized = false;
};

QString preferencesFilePath();
Preferences loadPreferences();
void saveTextFont(const QFont& font, const QColor& textColor);
void saveNightPage(bool night);
void saveReadOnly(bool readOnly);
void saveOpenPanels(const QStringList& panels);
void saveMaximized(bool maximized);

} // namespace settings
