// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/wholefile.h"

#include "book/fileerror.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace book {

namespace {

    [[noreturn]] void fail(const QByteArray& target, int error)
    {
        throw FileError("Cannot save \"" + target.toStdString() + "\": " + std::strerror(error));
    }

    // 0 when all is written, or why not.
    int writeAll(int descriptor, const QByteArray& bytes)
    {
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t now
                = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
            if (now < 0 && errno == EINTR)
                continue;
            if (now < 0)
                return errno;
            if (now == 0)
                return ENOSPC;
            written += now;
        }
        return 0;
    }

} // namespace

void replaceWholeFile(const QString& path, const QByteArray& bytes, Keeping keeping)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat existing;
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        throw FileError("Not a regular file: \"" + path.toStdString() + "\"",
            FileError::Reason::NotRegularFile);
    const QByteArray temporary = target + ".new" + QByteArray::number(qint64(::getpid()));
    const bool cache = keeping == Keeping::Cache;
    const int descriptor = ::open(
        temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, cache ? 0600 : 0666);
    if (descriptor < 0)
        fail(target, errno);
    int error = writeAll(descriptor, bytes);
    if (!error && !cache && exists && ::fchmod(descriptor, existing.st_mode & 07777) != 0)
        error = errno;
    if (!error && !cache && ::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), target.constData()) == 0)
        return;
    if (!error)
        error = errno;
    ::unlink(temporary.constData());
    fail(target, error);
}

} // namespace book
