#pragma once

class QWidget;

namespace commands {

// The help text: nine lines, each ended by a single CR but the last.
inline constexpr char AboutText[] = "Tomelark MENU\r"
                                    "\"Folder\" lists all the .txt files in a selected folder.\r"
                                    "   Double click on a file name to open and view it.\r"
                                    "\"Book\" displays the .txt files, again.\r"
                                    "\"Font\" selects text display attributes.\r"
                                    "\"Find\" searches for text or chapter and verse reference.\r"
                                    "Built with C++17 and Qt 6.\r"
                                    "Written by the Tomelark authors, tomelark@example.org, "
                                    "December 2026.\r"
                                    "Download: https://tomelark.example.org";

// About: shows AboutText in a modal message box titled "Tomelark", without an icon, with one OK
// button.
void showAbout(QWidget* owner);

} // namespace commands
