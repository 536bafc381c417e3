// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/storefile.h"

#include "book/bookfile.h"
#include "book/fileerror.h"
#include "book/wholefile.h"
#include "settings/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace settings {

QString storeKeyOf(const QString& book) { return QFileInfo(book).absoluteFilePath(); }

QByteArray readStoreFile(const QString& path)
{
    // Stores of a thousand entries take some hundred kilobytes; anything far larger is not one.
    constexpr qint64 largestStore = 16 << 20;
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return QByteArray();
    const book::ReadOnlyFile opened(path);
    if (opened.size() > largestStore)
        throw book::FileError("Too large for a store: \"" + path.toStdString() + "\"",
            book::FileError::Reason::TooLarge);
    return opened.readAll();
}

void saveMergedStore(
    const QString& path, const std::function<MergedStore(const QByteArray& onDisk)>& merge)
{
    if (!isReplaceable(path))
        throw book::FileError("Not a regular file: \"" + path.toStdString() + "\"");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A save takes milliseconds: a lock older than a few seconds was left by a window that
    // stopped. One not had in two seconds is passed over, since a place saved without the lock
    // is better than a place lost.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(5000);
    lock.tryLock(2000);
    // A file too large to read is damaged as surely as one cut short: it is kept as it is, and
    // the store's own entries take its place.
    bool tooLarge = false;
    QByteArray onDisk;
    try {
        onDisk = readStoreFile(path);
    } catch (const book::FileError& error) {
        if (error.reason() != book::FileError::Reason::TooLarge)
            throw;
        tooLarge = true;
    }
    const MergedStore merged = merge(onDisk);
    const QString damaged = path + QStringLiteral(".damaged");
    if (tooLarge)
        book::keepAside(path, damaged);
    else if (!merged.diskReadWhole)
        saveWholeFile(damaged, onDisk);
    saveWholeFile(path, merged.bytes);
}

} // namespace settings
