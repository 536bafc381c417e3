// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookfile.h"

#include "book/fileerror.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace book {

namespace {

    [[noreturn]] void cannotRead(const QString& path, const char* why)
    {
        throw FileError("Cannot read \"" + path.toStdString() + "\": " + why);
    }

    // Opened without blocking, so that a FIFO with no writer cannot hold the reader up, and
    // checked on the descriptor itself, so that the path cannot change in between.
    int openRegularFile(const QString& path)
    {
        if (path.isEmpty())
            cannotRead(path, "no file named");
        const int descriptor
            = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            cannotRead(path, "cannot open it");
        struct stat status;
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(descriptor);
            cannotRead(path, "not a regular file");
        }
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags >= 0)
            ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
        return descriptor;
    }

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path)
{
    const int descriptor = openRegularFile(path);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw FileError(file.errorString().toStdString());
    }
    openedSize = file.size();
}

void ReadOnlyFile::readInPieces(
    qsizetype pieceSize, const std::function<bool(QByteArrayView piece)>& take)
{
    if (!file.seek(0))
        throw FileError(file.errorString().toStdString());
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (qint64 left = openedSize; left > 0;) {
        const qint64 read = file.read(piece.data(), std::min<qint64>(pieceSize, left));
        if (read < 0 || file.error() != QFileDevice::NoError)
            throw FileError(file.errorString().toStdString());
        if (read == 0 || !take(QByteArrayView(piece.constData(), read)))
            return;
        left -= read;
    }
}

QByteArray ReadOnlyFile::readAll()
{
    if (!file.seek(0))
        throw FileError(file.errorString().toStdString());
    QByteArray bytes(openedSize, Qt::Uninitialized);
    qint64 done = 0;
    while (done < openedSize) {
        const qint64 read = file.read(bytes.data() + done, openedSize - done);
        if (read < 0 || file.error() != QFileDevice::NoError)
            throw FileError(file.errorString().toStdString());
        if (read == 0)
            break; // shrunk since it was opened
        done += read;
    }
    bytes.truncate(done);
    return bytes;
}

QByteArray readWholeFile(const QString& path) { return ReadOnlyFile(path).readAll(); }

} // namespace book
