// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookindexes.h"

#include "book/encodings.h"
#include "book/fileerror.h"
#include "book/largepages.h"
#include "book/parallel.h"
#include "book/wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace book {

namespace {

    // The layout of an index file, in this machine's byte order: it never leaves the machine.
    // The third version's: the second knew no older sets, nor the reader's choice of one.
    constexpr char magic[8] = { 'T', 'L', 'K', 'I', 'D', 'X', '0', '3' };

    // After the header: the book's path, the encoding's name and the choice's, each as long as
    // the header says, then the stretches and the paragraph starts.
    struct Header {
        char magic[8];
        FileStamp file;
        qint64 oneByte;
        qint64 surrogates;
        qint64 units;
        qint64 invalidBytes;
        qint64 multiByteSequences;
        qint64 pathBytes;
        qint64 encodingBytes;
        qint64 choiceBytes;
        qint64 stretches;
        qint64 paragraphStarts;
    };
    // No name of an encoding is longer.
    constexpr qint64 longestName = 64;

    struct StoredStretch {
        qint64 byteStart;
        qint64 byteEnd;
        qint64 unitStart;
        qint64 afterCr;
        qint64 breaks;
    };

    // A checksum of all that comes before it, eight bytes at a time: enough to tell an index
    // cut short or overwritten, which is all a cache must tell.
    quint64 checksum(const char* bytes, qsizetype size)
    {
        quint64 sum = 0xcbf29ce484222325ULL;
        qsizetype at = 0;
        for (; at + 8 <= size; at += 8) {
            quint64 word;
            std::memcpy(&word, bytes + at, 8);
            sum = (sum ^ word) * 0x100000001b3ULL;
        }
        for (; at < size; ++at)
            sum = (sum ^ quint64(quint8(bytes[at]))) * 0x100000001b3ULL;
        return sum;
    }

    template <typename T> void append(QByteArray& bytes, const T& value)
    {
        bytes.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
    }

    // Whether the stretches and paragraph starts fit together and the file: anything else is no
    // index of this book, whatever its checksum says. No encoding makes more units of a stretch
    // than it has bytes, nor more breaks than units; a stretch of UTF-16 starts at a unit.
    bool consistent(const BookIndex& index, const FileStamp& file)
    {
        const std::vector<Stretch>& stretches = index.stretches;
        qsizetype breaks = 0;
        qint64 byte = stretches.empty() ? file.size : stretches.front().byteStart;
        const qint64 textStart = byte;
        qsizetype units = 0;
        for (size_t s = 0; s < stretches.size(); ++s) {
            const Stretch& stretch = stretches[s];
            const qsizetype end
                = s + 1 < stretches.size() ? stretches[s + 1].unitStart : index.units;
            if (stretch.byteStart != byte || stretch.byteEnd <= stretch.byteStart
                || (index.encoding.isUtf16() && (stretch.byteStart - textStart) % 2 != 0)
                || stretch.unitStart != units || end < units
                || end - units > stretch.byteEnd - stretch.byteStart || stretch.breaks < 0
                || stretch.breaks > end - units)
                return false;
            byte = stretch.byteEnd;
            units = end;
            breaks += stretch.breaks;
        }
        const ParagraphStarts& starts = index.paragraphStarts;
        if (byte != file.size || units != index.units || starts.empty() || starts.front() != 0
            || qsizetype(starts.size()) != breaks + 1)
            return false;
        for (size_t p = 1; p < starts.size(); ++p) {
            if (starts[p] <= starts[p - 1] || starts[p] > index.units)
                return false;
        }
        return true;
    }

} // namespace

BookIndexes::BookIndexes(QString folder, qint64 smallest, qint64 settledMs, int kept)
    : folder(std::move(folder))
    , smallest(smallest)
    , settledMs(settledMs)
    , kept(kept)
{
}

const BookIndexes& BookIndexes::ofThisUser()
{
    static const BookIndexes indexes(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/book-indexes"));
    return indexes;
}

QString BookIndexes::indexPath(const QString& book) const
{
    const QByteArray name = QCryptographicHash::hash(book.toUtf8(), QCryptographicHash::Sha1);
    return folder + QLatin1Char('/') + QString::fromLatin1(name.toHex()) + QStringLiteral(".index");
}

bool BookIndexes::wants(const FileStamp& file) const
{
    const qint64 nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const qint64 lastChange = std::max(file.modified, file.statusChanged);
    return !folder.isEmpty() && file.size >= smallest && nowNs - lastChange >= settledMs * 1000000;
}

std::optional<BookIndex> BookIndexes::load(const QString& path, const FileStamp& file) const
{
    if (folder.isEmpty() || file.size < smallest)
        return std::nullopt;
    // In large pages, as the paragraph starts it holds: megabytes for a large book.
    std::vector<char, LargePageAllocator<char>> stored;
    try {
        const ReadOnlyFile indexFile(indexPath(path));
        stored.resize(size_t(indexFile.size()));
        indexFile.readAt(
            0, reinterpret_cast<unsigned char*>(stored.data()), qsizetype(stored.size()));
    } catch (const FileError&) {
        return std::nullopt; // none, most often
    }
    const QByteArrayView bytes(stored.data(), qsizetype(stored.size()));
    Header header;
    if (bytes.size() < qsizetype(sizeof header + sizeof(quint64)))
        return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    const QByteArray book = path.toUtf8();
    if (std::memcmp(header.magic, magic, sizeof magic) != 0 || !(header.file == file)
        || header.pathBytes != book.size() || header.encodingBytes < 0
        || header.encodingBytes > longestName || header.choiceBytes < 0
        || header.choiceBytes > longestName || header.stretches < 0 || header.paragraphStarts < 1
        || header.stretches > bytes.size() || header.paragraphStarts > bytes.size())
        return std::nullopt;
    const qsizetype names = qsizetype(sizeof header) + header.pathBytes;
    const qsizetype end = names + header.encodingBytes + header.choiceBytes
        + header.stretches * qsizetype(sizeof(StoredStretch))
        + header.paragraphStarts * qsizetype(sizeof(qint32));
    quint64 sum = 0;
    if (bytes.size() != end + qsizetype(sizeof sum))
        return std::nullopt;
    std::memcpy(&sum, bytes.data() + end, sizeof sum);
    if (sum != checksum(bytes.data(), end) || bytes.sliced(sizeof header, header.pathBytes) != book)
        return std::nullopt;

    BookIndex index;
    const std::optional<decoding::Encoding> encoding
        = decoding::encodingFor(bytes.sliced(names, header.encodingBytes).toByteArray());
    if (!encoding)
        return std::nullopt;
    index.encoding = *encoding;
    index.choice = bytes.sliced(names + header.encodingBytes, header.choiceBytes).toByteArray();
    index.units = qsizetype(header.units);
    index.oneByte = header.oneByte != 0;
    index.surrogates = header.surrogates != 0;
    index.evidence = { header.invalidBytes, header.multiByteSequences };
    const char* at = bytes.data() + names + header.encodingBytes + header.choiceBytes;
    index.stretches.reserve(size_t(header.stretches));
    for (qint64 s = 0; s < header.stretches; ++s, at += sizeof(StoredStretch)) {
        StoredStretch stored;
        std::memcpy(&stored, at, sizeof stored);
        index.stretches.push_back({ stored.byteStart, stored.byteEnd, qsizetype(stored.unitStart),
            stored.afterCr != 0, qsizetype(stored.breaks) });
    }
    index.paragraphStarts.resize(size_t(header.paragraphStarts));
    std::memcpy(index.paragraphStarts.data(), at, size_t(header.paragraphStarts) * sizeof(qint32));
    if (!consistent(index, file))
        return std::nullopt;
    // The memory stays where it is as the vector moves.
    index.recordedStarts = RecordedStarts(
        std::make_shared<const decltype(stored)>(std::move(stored)), at, header.paragraphStarts);
    return index;
}

std::function<void()> BookIndexes::forgetting(const QString& path, const FileStamp& file) const
{
    if (folder.isEmpty())
        return {};
    // With the file system's own calls, which throw nothing, on whichever thread found the text
    // wrong; only the index of that very file goes, not one saved since of the book as it is.
    return [index = QFile::encodeName(indexPath(path)), file] {
        const int descriptor = ::open(index.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        Header header;
        const bool same = ::pread(descriptor, &header, sizeof header, 0) == ssize_t(sizeof header)
            && std::memcmp(header.magic, magic, sizeof magic) == 0 && header.file == file;
        ::close(descriptor);
        if (same)
            ::unlink(index.constData());
    };
}

void BookIndexes::save(const QString& path, const FileStamp& file, const BookIndex& index) const
{
    if (!wants(file) || !QDir().mkpath(folder))
        return;
    const QByteArray book = path.toUtf8();
    const QByteArray encoding = decoding::nameOf(index.encoding);
    if (encoding.size() > longestName || index.choice.size() > longestName)
        return;
    Header header;
    std::memcpy(header.magic, magic, sizeof magic);
    header.file = file;
    header.oneByte = index.oneByte;
    header.surrogates = index.surrogates;
    header.units = index.units;
    header.invalidBytes = index.evidence.invalidBytes;
    header.multiByteSequences = index.evidence.multiByteSequences;
    header.pathBytes = book.size();
    header.encodingBytes = encoding.size();
    header.choiceBytes = index.choice.size();
    header.stretches = qint64(index.stretches.size());
    header.paragraphStarts = qint64(index.paragraphStarts.size());
    QByteArray bytes;
    bytes.reserve(qsizetype(sizeof header) + book.size() + encoding.size() + index.choice.size()
        + qsizetype(index.stretches.size() * sizeof(StoredStretch))
        + qsizetype(index.paragraphStarts.size() * sizeof(qint32)) + 8);
    append(bytes, header);
    bytes.append(book);
    bytes.append(encoding);
    bytes.append(index.choice);
    for (const Stretch& stretch : index.stretches)
        append(bytes,
            StoredStretch { stretch.byteStart, stretch.byteEnd, stretch.unitStart, stretch.afterCr,
                stretch.breaks });
    bytes.append(reinterpret_cast<const char*>(index.paragraphStarts.data()),
        qsizetype(index.paragraphStarts.size() * sizeof(qint32)));
    append(bytes, checksum(bytes.constData(), bytes.size()));

    try {
        replaceWholeFile(indexPath(path), bytes, Keeping::Cache);
    } catch (const FileError&) {
        return; // a cache not saved is made again
    }
    const QFileInfoList indexes
        = QDir(folder).entryInfoList({ QStringLiteral("*.index") }, QDir::Files, QDir::Time);
    for (qsizetype old = kept; old < indexes.size(); ++old)
        ::unlink(QFile::encodeName(indexes[old].filePath()).constData());
}

void BookIndexes::saveAside(const QString& path, const FileStamp& file, BookIndex index) const
{
    const std::lock_guard<std::mutex> lock(savingLock);
    saving.waitForFinished();
    saving = runAside([this, path, file, index = std::move(index)] {
        try {
            save(path, file, index);
        } catch (...) {
            // an index only saves time: a book without one is scanned again next time
        }
    });
}

void BookIndexes::waitForSaving() const
{
    const std::lock_guard<std::mutex> lock(savingLock);
    saving.waitForFinished();
}

BookIndexes::~BookIndexes() { waitForSaving(); }

} // namespace book
