// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <iterator>

namespace settingsfile {

// What the settings file remembers, line by line. Positions count UTF-16 code units with
// every line break as two.
struct StoredSettings {
    QString folder;
    QString book;
    int fontSize = 0;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int selStart = 0;
    int selLength = 0;
};

// The file's lines, numbered from 1 as they stand in it.
enum SettingsLine {
    FolderLine = 1,
    BookLine,
    FontSizeLine,
    TopLine,
    LeftLine,
    HeightLine,
    WidthLine,
    SelStartLine,
    SelLengthLine,
};
constexpr int settingsLineCount = SelLengthLine;

// What each line holds, in the file's order: the two paths, then the numbers. The reader reads
// and the writer writes the lines through these.
inline constexpr QString StoredSettings::*textLines[]
    = { &StoredSettings::folder, &StoredSettings::book };
inline constexpr int StoredSettings::*numberLines[] = { &StoredSettings::fontSize,
    &StoredSettings::top, &StoredSettings::left, &StoredSettings::height, &StoredSettings::width,
    &StoredSettings::selStart, &StoredSettings::selLength };
static_assert(std::size(textLines) == FontSizeLine - 1);
static_assert(std::size(textLines) + std::size(numberLines) == settingsLineCount);

// Whether a remembered place, size or selection is applied: 0 and 1 stand for "nothing
// remembered", as they did in the files of earlier versions.
inline bool isApplied(int storedValue) { return storedValue > 1; }

} // namespace settingsfile
