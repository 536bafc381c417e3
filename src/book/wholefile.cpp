// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/wholefile.h"

#include "book/fileerror.h"

#include <QFile>
#include <QRandomGenerator>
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

    // A name beside the target that no one can tell beforehand, so that nothing can be waiting
    // there: whoever may write the folder could otherwise leave a link at the name for the file
    // written to be written through.
    QByteArray unforeseenName(const QByteArray& target)
    {
        return target + ".new" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    }

    // Has `make` make something at a new unforeseen name beside the target, trying another name
    // only while the one tried is taken; returns 0 and the name it made, or why not.
    template <typename Make>
    int makeBeside(const QByteArray& target, const Make& make, QByteArray& name)
    {
        int error = EEXIST;
        for (int tries = 0; error == EEXIST && tries < 8; ++tries) {
            name = unforeseenName(target);
            error = make(name);
        }
        return error;
    }

    // Whether there is a file at target, its status then in `status`; throws for anything there
    // but a regular file.
    bool regularFileAt(const QByteArray& target, struct stat& status)
    {
        const bool exists = ::lstat(target.constData(), &status) == 0;
        if (exists && !S_ISREG(status.st_mode))
            throw FileError("Not a regular file: \"" + target.toStdString() + "\"",
                FileError::Reason::NotRegularFile);
        return exists;
    }

} // namespace

void replaceWholeFile(const QString& path, const QByteArray& bytes, Keeping keeping)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat existing;
    const bool exists = regularFileAt(target, existing);
    const bool cache = keeping == Keeping::Cache;
    // Made here, new: never a file or a link that was there before.
    int descriptor = -1;
    QByteArray temporary;
    const int made = makeBeside(
        target,
        [&](const QByteArray& name) {
            descriptor = ::open(name.constData(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, cache ? 0600 : 0666);
            return descriptor < 0 ? errno : 0;
        },
        temporary);
    if (made != 0)
        fail(target, made);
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

void keepAside(const QString& path, const QString& aside)
{
    const QByteArray source = QFile::encodeName(path);
    const QByteArray target = QFile::encodeName(aside);
    struct stat status;
    regularFileAt(target, status);
    if (!regularFileAt(source, status))
        return;
    // A second name of the same file, put in the place of the aside in one step: the file stays
    // where it is, as a failure after this leaves it.
    QByteArray second;
    const int linked = makeBeside(
        target,
        [&source](const QByteArray& name) {
            return ::link(source.constData(), name.constData()) == 0 ? 0 : errno;
        },
        second);
    if (linked == 0) {
        if (::rename(second.constData(), target.constData()) == 0)
            return;
        const int error = errno;
        ::unlink(second.constData());
        fail(target, error);
    }
    // A file system without links, such as a memory stick's: the file itself goes aside.
    if (::rename(source.constData(), target.constData()) != 0)
        fail(target, errno);
}

} // namespace book
