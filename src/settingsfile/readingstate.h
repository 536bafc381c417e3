// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/readingplace.h"

#include <QString>
#include <optional>

namespace settingsfile {

// Where the reader is: the state that the commands change and the settings file remembers.
struct ReadingState {
    // The folder whose books the list shows.
    QString folder;
    // The full path of the book being read.
    QString book;
    // The place remembered for a book that could not be shown (a drive not mounted, a renamed
    // folder): what closing writes back for it, unchanged, until another book is opened.
    std::optional<ReadingPlace> keptPlace;
};

} // namespace settingsfile
