// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace commands {

// The help text: nine lines, each ended by a single CR but the last. The "%1" of line 7 stands
// for the program's version, which aboutText() puts in its place. Marked for translation; the
// English is what the box shows under an English or C locale.
inline constexpr char AboutText[] = QT_TRANSLATE_NOOP("About",
    "Tomelark MENU\r"
    "\"Folder\" lists all the .txt files in a selected folder.\r"
    "   Double click on a file name to open and view it.\r"
    "\"Book\" displays the .txt files, again.\r"
    "\"Font\" selects text display attributes.\r"
    "\"Find\" searches for text or chapter and verse reference.\r"
    "Tomelark %1, built with C++17 and Qt 6.\r"
    "Written by the Tomelark authors, December 2026.\r"
    "Free software under the GNU GPL 3 or later; the source is in "
    "the Tomelark git repository.");

// AboutText as the box shows it, in the reader's language, with the version that the build
// gives.
QString aboutText();

// About: shows aboutText() in a modal message box titled "Tomelark", without an icon, with one OK
// button.
void showAbout(QWidget* owner);

} // namespace commands
