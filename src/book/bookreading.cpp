// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"

#include "book/bookfile.h"
#include "book/fileerror.h"

#include <cstring>
#include <limits>

namespace book {

namespace {

    using decoding::Encoding;

    // The encoding as decodeBook chooses it, and how many bytes of marks come before the text.
    struct Marked {
        Encoding encoding = Encoding::Utf8;
        qint64 markLength = 0;
    };

    Marked encodingOf(const unsigned char* bytes, qint64 size)
    {
        const auto startsWith = [bytes, size](qint64 at, const char* mark) {
            const auto length = qint64(std::strlen(mark));
            return size - at >= length && std::memcmp(bytes + at, mark, size_t(length)) == 0;
        };
        if (startsWith(0, "\xFF\xFE"))
            return { Encoding::Utf16LittleEndian, 2 };
        if (startsWith(0, "\xFE\xFF"))
            return { Encoding::Utf16BigEndian, 2 };
        if (!startsWith(0, "\xEF\xBB\xBF"))
            return { Encoding::Utf8, 0 };
        // A second mark straight after the first is no more part of the text than the first.
        return { Encoding::Utf8, startsWith(3, "\xEF\xBB\xBF") ? 6 : 3 };
    }

    // The settings file counts positions in 32 bits, each line break as two units: a book whose
    // text would pass that is refused, before it is read when its size already tells.
    constexpr qint64 longestText = std::numeric_limits<qint32>::max();

    void refuseWhenTooLong(qint64 fileSize, Encoding encoding)
    {
        const bool utf16
            = encoding == Encoding::Utf16LittleEndian || encoding == Encoding::Utf16BigEndian;
        // No encoding gives more UTF-16 units than the file has bytes; UTF-16 gives half.
        if ((utf16 ? (fileSize - 2) / 2 : fileSize) > longestText)
            throw BookTooLarge();
    }

    // The stretches of bytes counted afresh in another encoding.
    decoding::UnitCounter countAgain(const PageBuffer& bytes, std::vector<Stretch>& stretches,
        Encoding encoding, std::vector<qsizetype>& paragraphStarts)
    {
        paragraphStarts.assign(1, 0);
        decoding::UnitCounter counter;
        counter.paragraphStarts = &paragraphStarts;
        bool pendingCr = false;
        for (Stretch& stretch : stretches) {
            stretch.unitStart = counter.units;
            stretch.afterCr = pendingCr;
            decoding::walk(encoding, bytes.data() + stretch.byteStart,
                qsizetype(stretch.byteEnd - stretch.byteStart), pendingCr, counter);
        }
        return counter;
    }

} // namespace

BookText readBook(const QString& path, const ReadProgress& progress, qsizetype pieceSize)
{
    ReadOnlyFile file(path);
    const qint64 size = file.size();
    PageBuffer bytes(size);
    BookText read { nullptr, { 0 } };
    std::vector<Stretch> stretches;
    decoding::UnitCounter counter;
    counter.paragraphStarts = &read.paragraphStarts;
    bool pendingCr = false;
    Marked marked;
    qint64 scanned = -1; // before the marks are known
    file.readInto(bytes.data(), pieceSize, [&](qint64 readTo) {
        if (progress)
            progress(readTo, size);
        if (scanned < 0) {
            if (readTo < std::min<qint64>(size, 6))
                return;
            marked = encodingOf(bytes.data(), readTo);
            refuseWhenTooLong(size, marked.encoding);
            scanned = marked.markLength;
        }
        const qint64 end = readTo == size
            ? size
            : decoding::stretchEnd(marked.encoding, bytes.data(), scanned, readTo);
        if (end <= scanned)
            return;
        stretches.push_back({ scanned, end, counter.units, pendingCr });
        decoding::walk(
            marked.encoding, bytes.data() + scanned, qsizetype(end - scanned), pendingCr, counter);
        scanned = end;
    });
    // Old 8-bit books hold no valid multi-byte sequence at all, and are no UTF-8.
    if (marked.encoding == Encoding::Utf8 && marked.markLength == 0 && counter.sawInvalid
        && !counter.sawMultiByte) {
        marked.encoding = Encoding::Windows1252;
        counter = countAgain(bytes, stretches, marked.encoding, read.paragraphStarts);
    }
    if (counter.units + qint64(read.paragraphStarts.size()) - 1 > longestText)
        throw BookTooLarge();
    read.text = std::make_shared<LoadedText>(
        std::move(bytes), std::move(stretches), marked.encoding, counter.units, counter.oneByte);
    return read;
}

} // namespace book
