// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookscan.h"

#include "book/fileerror.h"
#include "book/parallel.h"

#include <cstring>
#include <limits>

namespace book {

namespace {

    using decoding::Encoding;

    // Counts the text of the bytes from `from` to `end`, as one more stretch.
    void countStretch(const Encoding& encoding, const unsigned char* bytes, qint64 from, qint64 end,
        bool& pendingCr, decoding::UnitCounter& counter, std::vector<Stretch>& stretches)
    {
        Stretch stretch { from, end, counter.units, pendingCr, 0 };
        const size_t breaksBefore = counter.paragraphStarts->size();
        decoding::walk(encoding, bytes, qsizetype(end - from), pendingCr, counter);
        stretch.breaks = qsizetype(counter.paragraphStarts->size() - breaksBefore);
        stretches.push_back(stretch);
    }

    // Counts the bytes from `from` to `to`; the bytes after the last place where a stretch may
    // end wait at the front of the next piece, which grows to hold them when a set of two bytes a
    // character has no line break for a long way.
    void countRange(const ReadOnlyFile& file, const Encoding& encoding, qint64 from, qint64 to,
        qsizetype pieceSize, const std::function<void(qint64)>& readTo, bool countEvidence,
        Counted& counted)
    {
        // Room for a break every few characters takes no memory until it is used.
        counted.starts.reserve(counted.starts.size() + size_t((to - from) / 16 + 1));
        counted.counter.paragraphStarts = &counted.starts;
        decoding::Utf8EvidenceCounter evidence;
        bool pendingCr = false;
        std::vector<unsigned char> piece;
        qint64 pieceOffset = from;
        qsizetype held = 0;
        while (pieceOffset + held < to) {
            const auto reading = qsizetype(std::min<qint64>(pieceSize, to - pieceOffset - held));
            if (piece.size() < size_t(held + reading + 8))
                piece.resize(size_t(held + reading + 8));
            file.readAt(pieceOffset + held, piece.data() + held, reading);
            if (countEvidence)
                evidence.feed(piece.data() + held, reading);
            // Only the bytes just read, and the CR before them, can hold a new place to end.
            const qsizetype searchFrom
                = encoding.endsStretchesAtBreaks() ? std::max<qsizetype>(0, held - 1) : 0;
            held += reading;
            readTo(pieceOffset + held);
            qsizetype end = pieceOffset + held == to
                ? held
                : decoding::stretchEnd(encoding, piece.data(), searchFrom, held);
            if (end == searchFrom && end < held)
                end = 0;
            if (end > 0) {
                countStretch(encoding, piece.data(), pieceOffset, pieceOffset + end, pendingCr,
                    counted.counter, counted.stretches);
                held -= end;
                std::memmove(piece.data(), piece.data() + end, size_t(held));
                pieceOffset += end;
            }
        }
        if (countEvidence)
            counted.evidence = evidence.finish();
    }

    // Where a large book in an older set may be cut in two for two threads to count: right after
    // a line break near its middle, where a character starts and no CR waits for its LF. `to`
    // itself when there is none near.
    qint64 middleOf(const ReadOnlyFile& file, qint64 from, qint64 to)
    {
        constexpr qint64 looked = 1 << 16;
        const qint64 middle = from + (to - from) / 2;
        QByteArray bytes(qsizetype(std::min(looked, to - middle)), Qt::Uninitialized);
        file.readAt(middle, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
        const qsizetype lineBreak = bytes.indexOf('\n');
        return lineBreak < 0 ? to : middle + lineBreak + 1;
    }

    // The second half's findings after the first's.
    void append(Counted& first, Counted&& second)
    {
        const qsizetype units = first.counter.units;
        if (units + second.counter.units + qint64(first.starts.size() + second.starts.size())
            > std::numeric_limits<qint32>::max())
            throw BookTooLarge();
        for (size_t p = 1; p < second.starts.size(); ++p)
            first.starts.push_back(qint32(units + second.starts[p]));
        for (Stretch& stretch : second.stretches) {
            stretch.unitStart += units;
            first.stretches.push_back(stretch);
        }
        decoding::UnitCounter& counter = first.counter;
        counter.units += second.counter.units;
        counter.oneByte = counter.oneByte && second.counter.oneByte;
        counter.surrogates = counter.surrogates || second.counter.surrogates;
        counter.invalidBytes += second.counter.invalidBytes;
        counter.multiByteSequences += second.counter.multiByteSequences;
        first.evidence.invalidBytes += second.evidence.invalidBytes;
        first.evidence.multiByteSequences += second.evidence.multiByteSequences;
    }

} // namespace

// A set older than Unicode costs more to count than UTF-8, a character at a time where UTF-8
// goes sixty-four bytes at once: a large book in one is counted in two halves at once where
// there are two processors, so that it opens about as soon as a UTF-8 book of its size.
Counted countText(const ReadOnlyFile& file, const Encoding& encoding, qint64 from,
    qsizetype pieceSize, const std::function<void(qint64)>& readTo, bool countEvidence)
{
    constexpr qint64 smallestHalved = qint64(4) << 20;
    const qint64 to = file.size();
    Counted first;
    const qint64 middle = encoding.form == decoding::Form::Legacy && hasSecondProcessor()
            && to - from >= smallestHalved
        ? middleOf(file, from, to)
        : to;
    if (middle == to) {
        countRange(file, encoding, from, to, pieceSize, readTo, countEvidence, first);
        return first;
    }
    Counted second;
    // The first half's progress stands for both, which go about as fast.
    const auto bothTo
        = [&](qint64 read) { readTo(from + (read - from) * (to - from) / (middle - from)); };
    runHalves(
        [&] { countRange(file, encoding, from, middle, pieceSize, bothTo, countEvidence, first); },
        [&] {
            countRange(
                file, encoding, middle, to, pieceSize, [](qint64) {}, countEvidence, second);
        });
    append(first, std::move(second));
    return first;
}

} // namespace book
