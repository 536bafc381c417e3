// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace book {

// What the system says of a file: while none of it changes, neither did the file's content. The
// status change time moves with every write and cannot be set back, unlike the modification time.
struct FileStamp {
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    qint64 statusChanged = 0; // nanoseconds since the epoch
    qint64 inode = 0;
    qint64 device = 0;

    bool operator==(const FileStamp& other) const
    {
        return size == other.size && modified == other.modified
            && statusChanged == other.statusChanged && inode == other.inode
            && device == other.device;
    }
};

// A file opened once for reading, and read from that one open file only: nothing reads its path
// a second time, so what is read is what was checked. Only a regular file (or a link to one)
// opens. A FIFO, a device such as /dev/zero, a socket or a folder fails at once: opening one
// could block for ever or hand over bytes without end. Throws FileError.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The file's size when it was opened. Reads never go past it, so a file that grows while it
    // is read is read as it was.
    qint64 size() const { return opened.size; }
    // The file as it was when it was opened.
    const FileStamp& stamp() const { return opened; }

    // count bytes from the offset on. May be called from several threads at once. Throws
    // FileError when the read fails or the file ends before them: it shrank since it was opened.
    void readAt(qint64 offset, unsigned char* into, qsizetype count) const;
    // Throws FileError when the file is no longer as it was opened: what was read of it then
    // may be no book as it ever stood.
    void checkUnchanged() const;
    // From the start, the whole file. Throws FileError, as readAt and checkUnchanged do.
    QByteArray readAll() const;
    // The same open file once more, with a descriptor of its own, for a reader that keeps to
    // itself: it reads what this one reads and is checked against the same stamp.
    std::unique_ptr<ReadOnlyFile> duplicate() const;

private:
    ReadOnlyFile(int descriptor, QString name, FileStamp opened);

    int descriptor = -1;
    QString name;
    FileStamp opened;
};

// The whole content of a regular file, as ReadOnlyFile reads it. Throws FileError.
QByteArray readWholeFile(const QString& path);
// The first bytes of a regular file, at most count of them, as ReadOnlyFile reads them. Throws
// FileError.
QByteArray readFileStart(const QString& path, qsizetype count);

} // namespace book
