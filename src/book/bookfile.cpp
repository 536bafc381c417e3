// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookfile.h"

#include "book/fileerror.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace book {

namespace {

    [[noreturn]] void cannotRead(const QString& path, const char* why,
        FileError::Reason reason = FileError::Reason::Unreadable)
    {
        throw FileError("Cannot read \"" + path.toStdString() + "\": " + why, reason);
    }

    // ENOTDIR means that a part of the path taken for a folder is not one, so the file named
    // cannot exist either.
    FileError::Reason reasonOf(int error)
    {
        switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileError::Reason::NoSuchFile;
        case EACCES:
        case EPERM:
            return FileError::Reason::PermissionDenied;
        default:
            return FileError::Reason::Unreadable;
        }
    }

    // Opened without blocking, so that a FIFO with no writer cannot hold the reader up, and
    // checked on the descriptor itself, so that the path cannot change in between.
    int openRegularFile(const QString& path)
    {
        if (path.isEmpty())
            cannotRead(path, "no file named", FileError::Reason::NoSuchFile);
        const int descriptor
            = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            cannotRead(path, "cannot open it", reasonOf(errno));
        struct stat status;
        // Nothing owns the descriptor yet, so it is closed by hand before the throw.
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(descriptor);
            cannotRead(path, "not a regular file", FileError::Reason::NotRegularFile);
        }
        // O_NONBLOCK was wanted for the opening alone. If the flags cannot be had, the file is
        // still used as it is.
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags >= 0)
            ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
        return descriptor;
    }

    qint64 nanoseconds(const struct timespec& time)
    {
        // Widened before multiplying, so that a narrow time_t cannot overflow: 1 s and 500000000
        // ns give 1500000000.
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    }

    FileStamp stampOf(const struct stat& status)
    {
        return { qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim),
            qint64(status.st_ino), qint64(status.st_dev) };
    }

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path)
    : descriptor(openRegularFile(path))
    , name(path)
{
    struct stat status;
    // A constructor that throws gets no destructor call, so the descriptor must be closed here.
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        cannotRead(path, "cannot tell its size");
    }
    opened = stampOf(status);
}

// Takes over the descriptor, and keeps the stamp it is given rather than taking a new one, so that
// changes since the first opening still show.
ReadOnlyFile::ReadOnlyFile(int duplicated, QString path, FileStamp stamp)
    : descriptor(duplicated)
    , name(std::move(path))
    , opened(stamp)
{
}

ReadOnlyFile::~ReadOnlyFile() { ::close(descriptor); }

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::duplicate() const
{
    // Both descriptors share one file position, which does no harm because readAt uses pread,
    // which neither uses nor moves it.
    const int duplicated = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (duplicated < 0)
        cannotRead(name, "cannot open it once more", reasonOf(errno));
    // std::make_unique could not reach the private constructor.
    return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(duplicated, name, opened));
}

// The caller provides room for count bytes. pread may deliver fewer than asked: of 100 bytes, a
// first read of 60 moves into and offset on by 60 and leaves 40 for the next round.
void ReadOnlyFile::readAt(qint64 offset, unsigned char* into, qsizetype count) const
{
    while (count > 0) {
        const ssize_t read = ::pread(descriptor, into, size_t(count), off_t(offset));
        // A signal came before any byte was read, so the same read is tried again.
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            cannotRead(name, std::strerror(errno));
        // Zero means the end of the file; without this check the loop would never end.
        if (read == 0)
            cannotRead(name, "it shrank while it was read");
        into += read;
        offset += read;
        count -= read;
    }
}

void ReadOnlyFile::checkUnchanged() const
{
    // The whole stamp: a writer can keep the size and put the modification time back, but
    // every write moves the status change time.
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !(stampOf(status) == opened))
        cannotRead(name, "it changed while it was read");
}

QByteArray ReadOnlyFile::readAll() const
{
    QByteArray bytes(opened.size, Qt::Uninitialized);
    readAt(0, reinterpret_cast<unsigned char*>(bytes.data()), opened.size);
    // Checked after the read, since a check before it would miss a write made meanwhile.
    checkUnchanged();
    return bytes;
}

// The temporary lives until the bytes are returned, then closes the file.
QByteArray readWholeFile(const QString& path) { return ReadOnlyFile(path).readAll(); }

QByteArray readFileStart(const QString& path, qsizetype count)
{
    const ReadOnlyFile file(path);
    // The smaller is taken in 64 bits before narrowing: a file of 10 bytes with count 4096 gives
    // 10 bytes, and readAt is never asked to go past the end.
    QByteArray bytes(qsizetype(std::min(file.size(), qint64(count))), Qt::Uninitialized);
    file.readAt(0, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    file.checkUnchanged();
    return bytes;
}

} // namespace book
