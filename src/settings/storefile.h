// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

namespace settings {

// What a per-user store makes of its file as it is on disk: its own entries merged with those
// there, and whether those bytes could be read whole.
struct MergedStore {
    QByteArray bytes;
    bool diskReadWhole = true;
};

// The key under which a per-user store keeps what it knows of a book: its absolute path.
QString storeKeyOf(const QString& book);

// The store's file as it is on disk; no bytes when there is none. Throws book::FileError for a
// file that cannot be read, or is far larger than any store (its reason TooLarge).
QByteArray readStoreFile(const QString& path);

// Saves a per-user store that other windows of this user may be saving as well: under a lock
// beside the file, the file is read as it is now, merged with the store's own entries by
// `merge`, and replaced by the merge in one step. A file that could not be read whole, or was too
// large to read, is first kept as path.damaged, one copy, the last. Throws book::FileError, and
// then leaves the file, or, on a file system that cannot give a file a second name, a file too
// large to read where it was kept aside.
void saveMergedStore(
    const QString& path, const std::function<MergedStore(const QByteArray& onDisk)>& merge);

// A store of the reader's help (places, choices; Store has fromBytes, mergeWith and toBytes) as
// its file holds it. A missing or unreadable file is an empty store, a damaged one gives what can
// be read of it: a reader loses at worst what it held, and is not alarmed for it.
template <typename Store> Store loadStore(const QString& path)
{
    try {
        return Store::fromBytes(readStoreFile(path));
    } catch (const std::exception&) {
        return Store();
    }
}

// Merges the store with its file as another window may have saved it meanwhile, and replaces the
// file with the merge in one step; the store becomes the merge. A failure leaves the old file as
// it was, and passes silently, as the store is a help to the reader, not a record the reader
// asked to keep.
template <typename Store> void saveStore(const QString& path, Store& store)
{
    try {
        saveMergedStore(path, [&store](const QByteArray& onDisk) {
            bool whole = true;
            store.mergeWith(Store::fromBytes(onDisk, &whole));
            return MergedStore { store.toBytes(), whole };
        });
    } catch (const std::exception&) {
    }
}

} // namespace settings
