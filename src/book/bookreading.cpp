#include "book/bookreading.h"

#include "book/bookdecoding.h"
#include "book/bookfile.h"
#include "book/linebreaks.h"

#include <QStringDecoder>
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

} // namespace

BookText readBook(const QString& path, qsizetype pieceSize)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text;
    QChar* decoded = nullptr;
    BookText read;
    std::optional<LineBreakNormaliser> breaks;
    bool streamed = true;
    bool first = true;
    QByteArray tail;
    qint64 seen = 0;
    readFileInPieces(path, pieceSize, [&](QByteArrayView piece, qint64 fileSize) {
        if (first) {
            first = false;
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
        seen += piece.size();
        if (seen > fileSize) { // a file that grows while it is read
            streamed = false;
            return false;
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
        BookText whole { decodeBook(readWholeFile(path)), { 0 } };
        appendParagraphStarts(whole.text, 0, whole.paragraphStarts);
        return whole;
    }
    if (first)
        return BookText { QString(), { 0 } };
    text.truncate(breaks->size());
    text.squeeze();
    read.text = std::move(text);
    return read;
}

} // namespace book
