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

    // From the start, in pieces of at most pieceSize bytes, in order; take returns false to stop
    // early. Throws FileError when a read fails.
    void readInPieces(qsizetype pieceSize, const std::function<bool(QByteArrayView piece)>& take);
    // From the start, the whole file. Throws FileError.
    QByteArray readAll();

private:
    QFile file;
    qint64 openedSize = 0;
};

// The whole content of a regular file, as ReadOnlyFile reads it. Throws FileError.
QByteArray readWholeFile(const QString& path);

} // namespace book
