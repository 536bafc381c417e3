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

    // When the file's content last changed, in nanoseconds, or -1 when the system cannot say.
    qint64 lastChange(int descriptor)
    {
        struct stat status;
        if (::fstat(descriptor, &status) != 0)
            return -1;
        return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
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
    openedChange = lastChange(descriptor);
}

void ReadOnlyFile::checkUnchanged()
{
    struct stat status;
    if (::fstat(file.handle(), &status) != 0 || status.st_size != openedSize
        || lastChange(file.handle()) != openedChange)
        throw FileError("The file changed while it was read");
}

void ReadOnlyFile::readInto(
    unsigned char* into, qsizetype pieceSize, const std::function<void(qint64 readTo)>& readTo)
{
    if (!file.seek(0))
        throw FileError(file.errorString().toStdString());
    for (qint64 done = 0; done < openedSize;) {
        const qint64 read = file.read(
            reinterpret_cast<char*>(into) + done, std::min<qint64>(pieceSize, openedSize - done));
        if (read < 0 || file.error() != QFileDevice::NoError)
            throw FileError(file.errorString().toStdString());
        if (read == 0)
            throw FileError("The file shrank while it was read");
        done += read;
        readTo(done);
    }
    checkUnchanged();
}

QByteArray ReadOnlyFile::readAll()
{
    QByteArray bytes(openedSize, Qt::Uninitialized);
    readInto(reinterpret_cast<unsigned char*>(bytes.data()), std::max<qint64>(openedSize, 1),
        [](qint64) {});
    return bytes;
}

QByteArray readWholeFile(const QString& path) { return ReadOnlyFile(path).readAll(); }

} // namespace book
