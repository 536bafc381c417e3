// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"

#include "book/bookfile.h"
#include "book/bookindexes.h"
#include "book/bookscan.h"
#include "book/encodingdetection.h"
#include "book/fileerror.h"
#include "book/utf8evidence.h"

#include <cstring>
#include <limits>

namespace book {

namespace {

    using decoding::Encoding;
    using decoding::Form;
    using decoding::Utf8Evidence;

    // The encoding a byte-order mark gives, and how many bytes of marks come before the text.
    struct Marked {
        Encoding encoding;
        qint64 markLength = 0;
    };

    Marked encodingOf(const unsigned char* bytes, qint64 size)
    {
        const auto startsWith = [bytes, size](qint64 at, const char* mark) {
            const auto length = qint64(std::strlen(mark));
            return size - at >= length && std::memcmp(bytes + at, mark, size_t(length)) == 0;
        };
        if (startsWith(0, "\xFF\xFE"))
            return { { Form::Utf16LittleEndian }, 2 };
        if (startsWith(0, "\xFE\xFF"))
            return { { Form::Utf16BigEndian }, 2 };
        if (!startsWith(0, "\xEF\xBB\xBF"))
            return { { Form::Utf8 }, 0 };
        // A second mark straight after the first is no more part of the text than the first.
        return { { Form::Utf8 }, startsWith(3, "\xEF\xBB\xBF") ? 6 : 3 };
    }

    // What is known of a book before its scan: the encoding, unless its bytes are to tell, and
    // where its text starts.
    struct Start {
        std::optional<Encoding> encoding;
        qint64 textStart = 0;
        QByteArray choice;
    };

    Start startOf(const Marked& marked, const QByteArray& chosen)
    {
        const std::optional<QByteArray> choice
            = chosen.isEmpty() ? std::nullopt : encodingNamed(QString::fromLatin1(chosen));
        if (const std::optional<Encoding> encoding
            = choice ? decoding::encodingFor(*choice) : std::nullopt)
            return { encoding, *encoding == marked.encoding ? marked.markLength : 0, *choice };
        if (marked.markLength > 0)
            return { marked.encoding, marked.markLength, {} };
        return {};
    }

    // The encoding of a book without a mark, by the rule: UTF-8 unless its invalid bytes
    // outnumber its valid sequences; then the set the detector names, if it names one; else
    // Windows-1252 for a book with no valid sequence at all, UTF-8 for the others. The detector
    // is asked only when the rule needs it.
    Encoding unmarkedEncoding(
        const Utf8Evidence& evidence, const std::function<std::optional<QByteArray>()>& guessed)
    {
        if (!evidence.pointsAway())
            return { Form::Utf8 };
        if (const std::optional<QByteArray> name = guessed()) {
            if (const std::optional<Encoding> set = decoding::encodingFor(*name))
                return *set;
        }
        return { evidence.multiByteSequences == 0 ? Form::Windows1252 : Form::Utf8 };
    }

    // The detector's guess at a book's set, from a sample of its file, asked for once.
    class Guess {
    public:
        explicit Guess(const ReadOnlyFile& file)
            : file(file)
        {
        }
        const QByteArray& sample()
        {
            if (!sampled) {
                sampleBytes = detectionSample(file.size(), [this](qint64 offset, qint64 count) {
                    QByteArray part(qsizetype(count), Qt::Uninitialized);
                    file.readAt(offset, reinterpret_cast<unsigned char*>(part.data()), part.size());
                    return part;
                });
                sampled = true;
            }
            return sampleBytes;
        }
        std::optional<QByteArray> operator()()
        {
            if (!guessed) {
                guess = guessedEncoding(sample());
                guessed = true;
            }
            return guess;
        }

    private:
        const ReadOnlyFile& file;
        QByteArray sampleBytes;
        bool sampled = false;
        std::optional<QByteArray> guess;
        bool guessed = false;
    };

    // The settings file counts positions in 32 bits, each line break as two units: a book whose
    // text would pass that is refused, before it is read when its size already tells.
    constexpr qint64 longestText = std::numeric_limits<qint32>::max();

    void refuseWhenTooLong(qint64 fileSize, const Encoding& encoding)
    {
        // No encoding gives more UTF-16 units than the file has bytes; UTF-16 gives half.
        if ((encoding.isUtf16() ? (fileSize - 2) / 2 : fileSize) > longestText)
            throw BookTooLarge();
    }

    // What the scan found, for the index and the text.
    BookIndex indexOf(
        Encoding encoding, Counted&& counted, QByteArray choice, const Utf8Evidence& evidence)
    {
        const decoding::UnitCounter& counter = counted.counter;
        if (counter.units + qint64(counted.starts.size()) - 1 > longestText)
            throw BookTooLarge();
        return { encoding, counter.units, counter.oneByte, std::move(counted.stretches),
            std::move(counted.starts), std::move(choice), evidence, counter.surrogates, {} };
    }

    // Scans a book without a mark for which the reader chose nothing. The detector sees a sample
    // first: where that is in an older set by the rule, the book is counted in that set straight
    // away, its bytes' evidence as UTF-8 counted beside, and counted again as UTF-8 only in the
    // rare book whose whole does not bear the sample out. Counting an older set as UTF-8 first
    // would take many times as long as counting it in its set.
    BookIndex scanUnmarked(const ReadOnlyFile& file, qsizetype pieceSize,
        const std::function<void(qint64)>& readTo, Guess& guess)
    {
        const QByteArray& sample = guess.sample();
        const bool whole = sampleIsWhole(file.size());
        const Utf8Evidence sampled = decoding::utf8EvidenceOf(
            reinterpret_cast<const unsigned char*>(sample.constData()), sample.size());
        if (sampled.pointsAway()) {
            const std::optional<QByteArray> name = guess();
            const std::optional<Encoding> predicted
                = name ? decoding::encodingFor(*name) : std::nullopt;
            if (predicted) {
                Counted counted = countText(file, *predicted, 0, pieceSize, readTo, !whole);
                const Utf8Evidence found = whole ? sampled : counted.evidence;
                if (found.pointsAway())
                    return indexOf(*predicted, std::move(counted), {}, found);
            }
        }
        Counted counted = countText(file, { Form::Utf8 }, 0, pieceSize, readTo);
        const Utf8Evidence evidence
            = { counted.counter.invalidBytes, counted.counter.multiByteSequences };
        const Encoding encoding = unmarkedEncoding(evidence, [&guess] { return guess(); });
        if (encoding != Encoding { Form::Utf8 })
            counted = countText(file, encoding, 0, pieceSize, [](qint64) {});
        return indexOf(encoding, std::move(counted), {}, evidence);
    }

    // Whether an index can be of the book of this start and size: read as the reader chooses
    // now, in the encoding that its mark, choice or bytes choose, its text after any mark, no
    // more of it than a scan would read.
    bool fits(const BookIndex& index, const Start& start, qint64 size, Guess& guess)
    {
        const qint64 textStart = index.stretches.empty() ? size : index.stretches.front().byteStart;
        if (index.choice != start.choice || textStart != start.textStart
            || index.units + qint64(index.paragraphStarts.size()) - 1 > longestText)
            return false;
        const Encoding encoding = start.encoding
            ? *start.encoding
            : unmarkedEncoding(index.evidence, [&guess] { return guess(); });
        return index.encoding == encoding;
    }

    // The text of a book from what its scan (or the scan's index) found, with the length of its
    // longest paragraph: known before the book is shown, on the thread that reads it, so that a
    // view need not look at each of a million paragraphs for one too long to lay out at once.
    BookText textOf(std::unique_ptr<const ReadOnlyFile> file, BookIndex&& found)
    {
        BookText read;
        read.encoding = decoding::textEncodingOf(found.encoding);
        read.text = std::make_shared<LoadedText>(std::move(file), std::move(found.stretches),
            found.encoding, found.units, found.oneByte, found.surrogates);
        read.paragraphStarts = std::move(found.paragraphStarts);
        const ParagraphStarts& starts = read.paragraphStarts;
        qint32 longest = 0;
        for (size_t p = 1; p < starts.size(); ++p)
            longest = std::max(longest, starts[p] - starts[p - 1] - 1);
        read.longestParagraph = std::max<qsizetype>(longest, found.units - starts.back());
        return read;
    }

} // namespace

BookText readBook(const QString& path, const ReadOptions& options)
{
    auto file = std::make_unique<const ReadOnlyFile>(path);
    const FileStamp stamp = file->stamp();
    const qint64 size = file->size();
    unsigned char first[6];
    file->readAt(0, first, qsizetype(std::min<qint64>(size, 6)));
    const Start start = startOf(encodingOf(first, std::min<qint64>(size, 6)), options.encoding);
    refuseWhenTooLong(size, start.encoding.value_or(Encoding {}));
    Guess guess(*file);
    const BookIndexes* indexes = options.indexes;
    if (indexes && !options.rescan) {
        std::optional<BookIndex> index = indexes->load(path, stamp);
        if (index && fits(*index, start, size, guess)) {
            RecordedStarts recorded = std::move(index->recordedStarts);
            BookText read = textOf(std::move(file), std::move(*index));
            read.text->setIndexChecks(std::move(recorded), indexes->forgetting(path, stamp));
            return read;
        }
    }
    const auto readTo = [&options, size](qint64 read) {
        if (options.progress)
            options.progress(read, size);
    };
    BookIndex found = start.encoding
        ? indexOf(*start.encoding,
            countText(*file, *start.encoding, start.textStart, options.pieceSize, readTo),
            start.choice, {})
        : scanUnmarked(*file, options.pieceSize, readTo, guess);
    file->checkUnchanged();
    if (indexes && indexes->wants(stamp))
        indexes->saveAside(path, stamp, found);
    return textOf(std::move(file), std::move(found));
}

BookText readBook(const QString& path, const ReadProgress& progress, qsizetype pieceSize,
    const BookIndexes* indexes)
{
    ReadOptions options;
    options.progress = progress;
    options.pieceSize = pieceSize;
    options.indexes = indexes;
    return readBook(path, options);
}

} // namespace book
