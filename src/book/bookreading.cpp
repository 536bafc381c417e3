// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"

#include "book/bookfile.h"
#include "book/bookindexes.h"
#include "book/fileerror.h"

#include <cstring>
#include <limits>

namespace book {

namespace {

    using decoding::Encoding;

    // The encoding a byte-order mark gives, and how many bytes of marks come before the text.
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
        Encoding encoding, ParagraphStarts& paragraphStarts)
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

    // What counting a range of the file's bytes found.
    struct Counted {
        decoding::UnitCounter counter;
        ParagraphStarts starts;
        std::vector<Stretch> stretches;
    };

    // Counts the text of the bytes from `from` to the end, pieceSize bytes at a time read into
    // the same memory and counted while they are in the cache; the bytes of a sequence that
    // runs into the next piece wait at its front. Each piece read is told to readTo.
    void countText(const ReadOnlyFile& file, Encoding encoding, qint64 from, qsizetype pieceSize,
        const std::function<void(qint64)>& readTo, Counted& counted)
    {
        const qint64 to = file.size();
        // Room for a break every few characters takes no memory until it is used.
        counted.starts.reserve(counted.starts.size() + size_t((to - from) / 16 + 1));
        counted.counter.paragraphStarts = &counted.starts;
        bool pendingCr = false;
        std::vector<unsigned char> piece(size_t(pieceSize) + 8);
        qint64 pieceOffset = from;
        qsizetype held = 0;
        qint64 done = from;
        while (pieceOffset + held < to) {
            const qint64 readEnd
                = pieceOffset + held + std::min<qint64>(pieceSize, to - pieceOffset - held);
            file.readAt(
                pieceOffset + held, piece.data() + held, qsizetype(readEnd - pieceOffset - held));
            held = qsizetype(readEnd - pieceOffset);
            readTo(readEnd);
            const qint64 end = readEnd == to ? to
                                             : pieceOffset
                    + decoding::stretchEnd(encoding, piece.data(), done - pieceOffset, held);
            if (end > done) {
                countStretch(encoding, piece.data() + (done - pieceOffset), done, end, pendingCr,
                    counted.counter, counted.stretches);
                done = end;
            }
            held = qsizetype(readEnd - done);
            std::memmove(piece.data(), piece.data() + (done - pieceOffset), size_t(held));
            pieceOffset = done;
        }
    }

    // Whether an index can be of the book of these marks and size: the encoding its marks
    // choose (or, with none, what old 8-bit books are read as), the text after them, no more of
    // it than a scan would read.
    bool fits(const BookIndex& index, const Marked& marked, qint64 size)
    {
        const bool eightBit = marked.encoding == Encoding::Utf8 && marked.markLength == 0
            && index.encoding == Encoding::Windows1252;
        const qint64 textStart = index.stretches.empty() ? size : index.stretches.front().byteStart;
        return (index.encoding == marked.encoding || eightBit) && textStart == marked.markLength
            && index.units + qint64(index.paragraphStarts.size()) - 1 <= longestText;
    }

    // The text of a book from what its scan (or the scan's index) found, with the length of its
    // longest paragraph: known before the book is shown, on the thread that reads it, so that a
    // view need not look at each of a million paragraphs for one too long to lay out at once.
    BookText textOf(std::unique_ptr<const ReadOnlyFile> file, BookIndex&& found)
    {
        BookText read;
        read.text = std::make_shared<LoadedText>(std::move(file), std::move(found.stretches),
            found.encoding, found.units, found.oneByte);
        read.paragraphStarts = std::move(found.paragraphStarts);
        const ParagraphStarts& starts = read.paragraphStarts;
        qint32 longest = 0;
        for (size_t p = 1; p < starts.size(); ++p)
            longest = std::max(longest, starts[p] - starts[p - 1] - 1);
        read.longestParagraph = std::max<qsizetype>(longest, found.units - starts.back());
        return read;
    }

} // namespace

BookText readBook(const QString& path, const ReadProgress& progress, qsizetype pieceSize,
    const BookIndexes* indexes)
{
    auto file = std::make_unique<const ReadOnlyFile>(path);
    const FileStamp stamp = file->stamp();
    const qint64 size = file->size();
    unsigned char start[6];
    file->readAt(0, start, qsizetype(std::min<qint64>(size, 6)));
    Marked marked = encodingOf(start, std::min<qint64>(size, 6));
    refuseWhenTooLong(size, marked.encoding);
    if (indexes) {
        std::optional<BookIndex> index = indexes->load(path, stamp);
        if (index && fits(*index, marked, size)) {
            BookText read = textOf(std::move(file), std::move(*index));
            read.text->setForgetOnFailure(indexes->forgetting(path, stamp));
            return read;
        }
    }
    Counted counted;
    counted.starts.push_back(0);
    countText(
        *file, marked.encoding, marked.markLength, pieceSize,
        [&](qint64 readTo) {
            if (progress)
                progress(readTo, size);
        },
        counted);
    file->checkUnchanged();
    decoding::UnitCounter& counter = counted.counter;
    if (decoding::isWindows1252(marked.encoding == Encoding::Utf8 && marked.markLength == 0,
            counter.sawInvalid, counter.sawMultiByte)) {
        marked.encoding = Encoding::Windows1252;
        counter = countAgain(*file, counted.stretches, marked.encoding, counted.starts);
    }
    if (counter.units + qint64(counted.starts.size()) - 1 > longestText)
        throw BookTooLarge();
    BookIndex found { marked.encoding, counter.units, counter.oneByte, std::move(counted.stretches),
        std::move(counted.starts) };
    if (indexes && indexes->wants(stamp))
        indexes->saveAside(path, stamp, found);
    return textOf(std::move(file), std::move(found));
}

} // namespace book
