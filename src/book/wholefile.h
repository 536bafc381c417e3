// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace book {

// What a replaced file is: a cache of the program's own, which its owner alone reads and which a
// power cut may take (it is made again), or a file the reader keeps, on the disk before it takes
// the old one's place and with the old one's permissions.
enum class Keeping { Cache, UserFile };

// Replaces the file at path with bytes in one step: written whole beside it, then renamed over
// it, so that a reader finds the old file or the new one, never half of one, and a failure at any
// point leaves the old file as it was. Replaces only a regular file: never a link, a device, a
// pipe or a folder. What is written beside it is a file made new under a name no one can tell
// beforehand, never anything found there: a link left in the folder is not written through, nor
// put in the file's place. With the file system's own calls rather than Qt's file objects: a file
// may be saved before the application exists, and the first thread to make a Qt object would
// become its main thread. Throws FileError.
void replaceWholeFile(const QString& path, const QByteArray& bytes, Keeping keeping);

// Keeps the regular file at path also at `aside`, in place of the regular file there, if any,
// without reading it, however large: as a second name of the same file, which the file keeps at
// path; on a file system without such names, moved there. Nothing at path: nothing is kept.
// Throws FileError, also for anything but a regular file at either.
void keepAside(const QString& path, const QString& aside);

} // namespace book
