// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/readinghistory.h"

#include <QString>

namespace settings {

// The reading history of this user: a file of its own in the per-user data folder, beside no
// settings file, so that the nine-line settings file stays as it always was.
QString historyFilePath();

// The history as its file holds it. A missing or unreadable file is an empty history, a damaged
// one gives the places that can be read of it: a reader loses at worst the places it held, and
// is not alarmed for it.
settingsfile::ReadingHistory loadHistory();

// Merges the history with the file as another window may have saved it meanwhile, newest place
// of each book winning, and replaces the file with the merge in one step; the history becomes
// the merge. A failure leaves the old file as it was, and passes silently, as the places are a
// help to the reader, not a record the reader asked to keep.
void saveHistory(settingsfile::ReadingHistory& history);

} // namespace settings
