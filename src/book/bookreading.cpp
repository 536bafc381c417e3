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

    // Counts the text of the bytes from `from` to `end`, as one more stretch.
    void countStretch(Encoding encoding, const unsigned char* bytes, qint64 from, qint64 end,
        bool& pendingCr, decoding::UnitCounter& counter, std::vector<Stretch>& stretches)
    {
        Stretch stretch { from, end, counter.units, pendingCr, 0 };
        const size_t breaksBefore = counter.paragraphStarts->size();
        decoding::walk(encoding, bytes, qsizetype(end - from), pendingCr, counter);
        stretch.breaks = qsizetype(counter.paragraphStarts->size() - breaksBefore);
        stretches.push_back(stretch);
    }

    // The stretches of the file counted afresh in another encoding.
    decoding::UnitCounter countAgain(const ReadOnlyFile& file, std::vector<Stretch>& stretches,
        Encoding encoding, std::vector<qsizetype>& paragraphStarts)
    {
        paragraphStarts.assign(1, 0);
        decoding::UnitCounter counter;
        counter.paragraphStarts = &paragraphStarts;
        bool pendingCr = false;
        std::vector<Stretch> counted;
        std::vector<unsigned char> bytes;
        for (const Stretch& stretch : stretches) {
            bytes.resize(size_t(stretch.byteEnd - stretch.byteStart));
            file.readAt(stretch.byteStart, bytes.data(), qsizetype(bytes.size()));
            countStretch(encoding, bytes.data(), stretch.byteStart, stretch.byteEnd, pendingCr,
                counter, counted);
        }
        stretches = std::move(counted);
        return counter;
    }

} // namespace

BookText readBook(const QString& path, const ReadProgress& progress, qsizetype pieceSize)
{
    auto file = std::make_unique<const ReadOnlyFile>(path);
    const qint64 size = file->size();
    BookText read { nullptr, { 0 } };
    // Room for a break every few characters takes no memory until it is used.
    read.paragraphStarts.reserve(size_t(size / 16 + 1));
    std::vector<Stretch> stretches;
    decoding::UnitCounter counter;
    counter.paragraphStarts = &read.paragraphStarts;
    bool pendingCr = false;
    Marked marked;
    bool marksKnown = false;
    // One piece of the file at a time in the same memory, scanned while it is in the cache; the
    // bytes of a sequence that runs into the next piece wait at its front.
    std::vector<unsigned char> piece(size_t(pieceSize) + 8);
    qint64 pieceOffset = 0;
    qsizetype held = 0;
    qint64 counted = 0;
    while (pieceOffset + held < size) {
        const qint64 readTo
            = pieceOffset + held + std::min<qint64>(pieceSize, size - pieceOffset - held);
        file->readAt(
            pieceOffset + held, piece.data() + held, qsizetype(readTo - pieceOffset - held));
        held = qsizetype(readTo - pieceOffset);
        if (progress)
            progress(readTo, size);
        if (!marksKnown) {
            if (readTo < std::min<qint64>(size, 6))
                continue;
            marked = encodingOf(piece.data(), held);
            refuseWhenTooLong(size, marked.encoding);
            counted = marked.markLength;
            marksKnown = true;
        }
        const qint64 end = readTo == size ? size
                                          : pieceOffset
                + decoding::stretchEnd(marked.encoding, piece.data(), counted - pieceOffset, held);
        if (end > counted) {
            countStretch(marked.encoding, piece.data() + (counted - pieceOffset), counted, end,
                pendingCr, counter, stretches);
            counted = end;
        }
        held = qsizetype(readTo - counted);
        std::memmove(piece.data(), piece.data() + (counted - pieceOffset), size_t(held));
        pieceOffset = counted;
    }
    file->checkUnchanged();
    // Old 8-bit books hold no valid multi-byte sequence at all, and are no UTF-8.
    if (marked.encoding == Encoding::Utf8 && marked.markLength == 0 && counter.sawInvalid
        && !counter.sawMultiByte) {
        marked.encoding = Encoding::Windows1252;
        counter = countAgain(*file, stretches, marked.encoding, read.paragraphStarts);
    }
    if (counter.units + qint64(read.paragraphStarts.size()) - 1 > longestText)
        throw BookTooLarge();
    read.text = std::make_shared<LoadedText>(
        std::move(file), std::move(stretches), marked.encoding, counter.units, counter.oneByte);
    return read;
}

} // namespace book
