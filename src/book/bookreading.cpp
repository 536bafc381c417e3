#include "book/bookreading.h"

#include "book/bookdecoding.h"
#include "book/bookfile.h"
#include "platform/memo.h"
#include "platform/waitcursor.h"

#include <QStringDecoder>
#include <cstring>
#include <optional>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace commands {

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

    // The first CR or LF in [from, end), or end; eight units at a time where the processor
    // allows.
    const char16_t* findBreak(const char16_t* from, const char16_t* end)
    {
#ifdef __SSE2__
        const __m128i lf = _mm_set1_epi16('\n');
        const __m128i cr = _mm_set1_epi16('\r');
        for (; from + 8 <= end; from += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            const int found = _mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi16(units, lf), _mm_cmpeq_epi16(units, cr)));
            if (found != 0)
                return from + __builtin_ctz(unsigned(found)) / 2;
        }
#endif
        for (; from < end; ++from) {
            if (*from == u'\n' || *from == u'\r')
                return from;
        }
        return end;
    }

    // Does what normaliseLineBreaks does, a piece of freshly decoded text at a time, and notes
    // where each paragraph starts. The text is compacted in place: the normalised text ends at
    // or before where the decoded text ends.
    class BreakIndexer {
    public:
        explicit BreakIndexer(char16_t* text)
            : begin(text)
            , written(text)
        {
            starts.push_back(0);
        }

        // Takes the units from the end of the last piece up to end.
        void take(const char16_t* from, const char16_t* end)
        {
            if (pendingCr && from < end) {
                pendingCr = false;
                if (*from == u'\n') // the LF of a CR LF that ended the last piece
                    ++from;
            }
            while (from < end) {
                const char16_t* const found = findBreak(from, end);
                const qsizetype run = found - from;
                if (written != from)
                    std::memmove(written, from, size_t(run) * sizeof(char16_t));
                written += run;
                if (found == end)
                    return;
                const bool cr = *found == u'\r';
                *written++ = u'\n';
                starts.push_back(written - begin);
                from = found + 1;
                if (cr) {
                    if (from == end)
                        pendingCr = true;
                    else if (*from == u'\n')
                        ++from;
                }
            }
        }

        qsizetype size() const { return written - begin; }
        std::vector<qsizetype> starts;

    private:
        char16_t* begin;
        char16_t* written;
        bool pendingCr = false;
    };

} // namespace

platform::TextBuffer readBook(const QString& path, qsizetype pieceSize)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text;
    QChar* decoded = nullptr;
    std::optional<BreakIndexer> breaks;
    bool streamed = true;
    bool first = true;
    QByteArray tail;
    qint64 seen = 0;
    platform::readFileInPieces(path, pieceSize, [&](QByteArrayView piece, qint64 fileSize) {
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
            breaks.emplace(reinterpret_cast<char16_t*>(decoded));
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
    if (!streamed || endsInsideSequence(tail))
        return platform::TextBuffer(decodeBook(platform::readWholeFile(path)));
    if (first)
        return platform::TextBuffer();
    text.truncate(breaks->size());
    text.squeeze();
    return platform::TextBuffer(std::move(text), std::move(breaks->starts));
}

void loadBook(platform::Memo& memo, const QString& path)
{
    const platform::WaitCursor waiting;
    memo.replaceText(readBook(path));
}

} // namespace commands
