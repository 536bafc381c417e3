// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"

#include "book/bookdecoding.h"
#include "book/bookfile.h"
#include "book/fileerror.h"
#include "book/linebreaks.h"

#include <QStringDecoder>
#include <limits>
#include <optional>

namespace book {

namespace {

    // Whether the bytes end inside a multi-byte UTF-8 sequence, which a decoder that reads in
    // pieces keeps waiting for instead of reporting.
    bool endsInsideSequence(QByteArrayView bytes)
    {
        qsizetype lead = bytes.size() - 1;
        while (lead >= 0 && lead > bytes.size() - 4 && (quint8(bytes[lead]) & 0xC0) == 0x80)
            --lead;
        if (lead < 0)
            return false;
        const auto first = quint8(bytes[lead]);
        const qsizetype needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        return bytes.size() - lead < needed;
    }

    // The settings file counts positions in 32 bits, each line break as two units: a book whose
    // text would pass that is refused, before it is read when its size already tells.
    constexpr qint64 longestText = std::numeric_limits<qint32>::max();

    void refuseWhenTooLong(qint64 fileSize, QByteArrayView start)
    {
        const bool utf16 = start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
        // No encoding gives more UTF-16 units than the file has bytes; UTF-16 gives half.
        const qint64 mostUnits = utf16 ? (fileSize - 2) / 2 : fileSize;
        if (mostUnits > longestText)
            throw BookTooLarge();
    }

    BookText withinPositionRange(BookText book)
    {
        if (book.text.size() + qint64(book.paragraphStarts.size()) - 1 > longestText)
            throw BookTooLarge();
        return book;
    }

} // namespace

BookText readBook(const QString& path, const ReadProgress& progress, qsizetype pieceSize)
{
    ReadOnlyFile file(path);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text;
    QChar* decoded = nullptr;
    BookText read;
    std::optional<LineBreakNormaliser> breaks;
    bool streamed = true;
    bool first = true;
    QByteArray tail;
    const qint64 fileSize = file.size();
    qint64 bytesRead = 0;
    file.readInPieces(pieceSize, [&](QByteArrayView piece) {
        bytesRead += piece.size();
        if (progress)
            progress(bytesRead, fileSize);
        if (first) {
            first = false;
            refuseWhenTooLong(fileSize, piece);
            // A byte-order mark of UTF-16, or a file too short to tell, goes the whole way.
            if (piece.size() < std::min<qint64>(fileSize, 3) || piece.startsWith("\xFF\xFE")
                || piece.startsWith("\xFE\xFF")) {
                streamed = false;
                return false;
            }
            if (piece.startsWith("\xEF\xBB\xBF"))
                piece = piece.sliced(3);
            // UTF-8 never takes more UTF-16 units than it has bytes.
            text = QString(qsizetype(fileSize), Qt::Uninitialized);
            decoded = text.data();
            breaks.emplace(reinterpret_cast<char16_t*>(decoded), &read.paragraphStarts);
        }
        QChar* const from = decoded;
        decoded = utf8.appendToBuffer(decoded, piece);
        tail = (tail + piece.last(std::min<qsizetype>(piece.size(), 4)).toByteArray()).right(4);
        if (utf8.hasError()) {
            streamed = false; // invalid UTF-8: shown with "?" or read as Windows-1252
            return false;
        }
        breaks->take(
            reinterpret_cast<const char16_t*>(from), reinterpret_cast<const char16_t*>(decoded));
        return true;
    });
    if (!streamed || endsInsideSequence(tail)) {
        BookText whole { decodeBook(file.readAll()), { 0 } };
        appendParagraphStarts(whole.text, 0, whole.paragraphStarts);
        return withinPositionRange(std::move(whole));
    }
    if (first)
        return BookText { QString(), { 0 } };
    text.truncate(breaks->size());
    text.squeeze();
    read.text = std::move(text);
    return withinPositionRange(std::move(read));
}

} // namespace book
