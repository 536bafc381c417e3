// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <functional>

namespace book {

// A file opened once for reading, and read from that one open file only: nothing reads its path
// a second time, so what is read is what was checked. Only a regular file (or a link to one)
// opens. A FIFO, a device such as /dev/zero, a socket or a folder fails at once: opening one
// could block for ever or hand over bytes without end. Throws FileError.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);

    // The file's size when it was opened. Reads never go past it, so a file that grows while it
    // is read is read as it was.
    qint64 size() const { return openedSize; }

    // From the start, the whole file into `into` (size() bytes), pieceSize bytes at a time;
    // readTo is told how far the bytes are read after every piece. Throws FileError when a read
    // fails, or when the file shrinks or changes while it is read: what was read then is no
    // book as it ever stood.
    void readInto(
        unsigned char* into, qsizetype pieceSize, const std::function<void(qint64 readTo)>& readTo);
    // From the start, the whole file. Throws FileError, as readInto does.
    QByteArray readAll();

private:
    // Throws FileError when the file is no longer as it was opened.
    void checkUnchanged();

    QFile file;
    qint64 openedSize = 0;
    qint64 openedChange = 0;
};

// The whole content of a regular file, as ReadOnlyFile reads it. Throws FileError.
QByteArray readWholeFile(const QString& path);

} // namespace book
