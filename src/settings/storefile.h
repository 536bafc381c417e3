// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace settings {

// What a per-user store makes of its file as it is on disk: its own entries merged with those
// there, and whether those bytes could be read whole.
struct MergedStore {
    QByteArray bytes;
    bool diskReadWhole = true;
};

// The store's file as it is on disk; no bytes when there is none. Throws book::FileError for a
// file that cannot be read, or is far larger than any store.
QByteArray readStoreFile(const QString& path);

// Saves a per-user store that other windows of this user may be saving as well: under a lock
// beside the file, the file is read as it is now, merged with the store's own entries by
// `merge`, and replaced by the merge in one step. A file that could not be read whole is first
// kept as path.damaged, one copy, the last. Throws book::FileError, and then leaves the file.
void saveMergedStore(
    const QString& path, const std::function<MergedStore(const QByteArray& onDisk)>& merge);

} // namespace settings
