// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/loadedtext.h"

#include "book/fileerror.h"
#include "book/largepages.h"
#include "book/parallel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>

namespace book {

LoadedText::LoadedText(QString text)
    : wide(std::move(text))
    , length(wide.size())
{
}

LoadedText::LoadedText(std::unique_ptr<const ReadOnlyFile> bookFile,
    std::vector<Stretch> bookStretches, decoding::Encoding bookEncoding, qsizetype units,
    bool oneBytePerCharacter, bool mayHoldSurrogates)
    : oneByte(oneBytePerCharacter)
    , surrogates(mayHoldSurrogates)
    , length(units)
    , file(std::move(bookFile))
    , stretches(std::move(bookStretches))
    , encoding(bookEncoding)
    , states(new std::atomic<int>[stretches.size()])
    , lastAsked(stretches.size(), 0)
{
    // Pages of the text that are not written yet take no memory.
    if (oneByte) {
        narrow = QByteArray(length, Qt::Uninitialized);
        narrowUnits = narrow.data();
    } else {
        wide = QString(length, Qt::Uninitialized);
        wideUnits = reinterpret_cast<char16_t*>(wide.data());
    }
    // A text held in part gives its pages back a stretch at a time: large pages would only be
    // split again.
    if (isHeldWhole())
        adviseLargePages(oneByte ? static_cast<const void*>(narrow.constData()) : wide.constData(),
            size_t(textBytes()));
    for (size_t i = 0; i < stretches.size(); ++i)
        states[i].store(Waiting, std::memory_order_relaxed);
    complete.store(stretches.empty(), std::memory_order_release);
}

LoadedText::~LoadedText()
{
    stopping.store(true);
    for (std::thread& thread : background)
        thread.join();
}

// Two threads where there are two processors: once the first screen is painted, the window
// waits for the reader, and the rest of a large book is ready in half the time. The second
// starts halfway, and each goes round to where the other started.
void LoadedText::decodeInBackground()
{
    if (isComplete() || !background.empty() || !isHeldWhole())
        return;
    const size_t threads = hasSecondProcessor() ? 2 : 1;
    for (size_t thread = 0; thread < threads; ++thread) {
        const size_t first = stretches.size() * thread / threads;
        background.emplace_back([this, first] {
            for (size_t i = 0; i < stretches.size() && !stopping.load(std::memory_order_relaxed);
                 ++i) {
                const size_t stretch = (first + i) % stretches.size();
                int waiting = Waiting;
                if (states[stretch].compare_exchange_strong(waiting, Decoding))
                    decodeStretch(stretch);
            }
        });
    }
}

void LoadedText::completeNow() const
{
    if (!isComplete() && isHeldWhole())
        decode(0, stretches.size() - 1);
}

qsizetype LoadedText::unitsOf(size_t stretch) const
{
    return (stretch + 1 < stretches.size() ? stretches[stretch + 1].unitStart : length)
        - stretches[stretch].unitStart;
}

// A text held in part is gone through a quarter of what it may hold at a time, so that the
// window and the stretches about the reader's place are held together.
qsizetype LoadedText::window() const
{
    if (isHeldWhole())
        return std::max<qsizetype>(length, 1);
    const qint64 unitBytes = oneByte ? 1 : qint64(sizeof(QChar));
    return qsizetype(std::max<qint64>(heldLimit / unitBytes / 4, 1));
}

// The stretch holding the position: the last one starting at or before it, since a stretch
// that holds no units (the LF of a CR LF, alone) starts where the next one does.
size_t LoadedText::stretchAt(qsizetype position) const
{
    const auto after = std::upper_bound(stretches.begin(), stretches.end(), position,
        [](qsizetype at, const Stretch& stretch) { return at < stretch.unitStart; });
    return after == stretches.begin() ? 0 : size_t(after - stretches.begin() - 1);
}

// A long range, such as a search's window, is decoded from both its ends at once where there
// are two processors; the other thread is done before this returns.
void LoadedText::decode(size_t first, size_t last) const
{
    const auto claim = [this](size_t i) {
        int waiting = Waiting;
        if (states[i].compare_exchange_strong(waiting, Decoding))
            decodeStretch(i);
    };
    const auto fromFirst = [&] {
        for (size_t i = first; i <= last; ++i)
            claim(i);
    };
    if (last - first >= 3)
        runHalves(fromFirst, [&] {
            for (size_t i = last; i > first; --i)
                claim(i);
        });
    else
        fromFirst();
    for (size_t i = first; i <= last; ++i) {
        if (states[i].load(std::memory_order_acquire) != Decoded) {
            std::unique_lock<std::mutex> lock(decodedMutex);
            stretchDecoded.wait(
                lock, [&] { return states[i].load(std::memory_order_acquire) == Decoded; });
        }
    }
}

namespace {

    // The bytes of a stretch, read into memory that each thread keeps for every stretch it
    // decodes: fresh memory for each would cost more than the decoding.
    unsigned char* stretchBytes(qint64 size)
    {
        thread_local std::vector<unsigned char> bytes;
        if (bytes.size() < size_t(size))
            bytes.resize(size_t(size));
        return bytes.data();
    }

} // namespace

// The writer goes no further than the stretch's place, so that bytes which changed on disk, and
// would make more text than was counted, cannot write over the text after it.
LoadedText::Outcome LoadedText::decodeInto(const Stretch& stretch, qsizetype units) const
{
    if (oneByte)
        return decodeTo(stretch, units, narrowUnits + stretch.unitStart);
    return decodeTo(stretch, units, wideUnits + stretch.unitStart);
}

LoadedText::Outcome LoadedText::decodeTo(const Stretch& stretch, qsizetype units, void* place) const
{
    const qint64 size = stretch.byteEnd - stretch.byteStart;
    unsigned char* bytes = nullptr;
    // Nothing may leave a thread of its own: a stretch that cannot be read is a stretch that
    // fails, whatever the reason.
    try {
        bytes = stretchBytes(size);
        file->readAt(stretch.byteStart, bytes, qsizetype(size));
        file->checkUnchanged();
    } catch (const std::exception&) {
        return Outcome::Unreadable;
    }
    bool pendingCr = stretch.afterCr;
    const auto decodeAs = [&](auto* into) {
        using Char = std::remove_pointer_t<decltype(into)>;
        decoding::UnitWriter<Char> writer { into, into + units };
        decoding::walk(encoding, bytes, qsizetype(size), pendingCr, writer);
        return !writer.overflowed && writer.out == writer.end && writer.breaks == stretch.breaks
            && (surrogates || !writer.surrogates);
    };
    const bool counted
        = oneByte ? decodeAs(static_cast<char*>(place)) : decodeAs(static_cast<char16_t*>(place));
    if (!counted || (!indexStarts.isEmpty() && !startsFit(stretch, units, place)))
        return Outcome::NotAsCounted;
    return Outcome::Decoded;
}

// The text of the stretch holds as many line breaks as the index has starts within it: each of
// those after a line break leaves none without one. A look at one unit a paragraph, in what was
// just written, costs next to nothing beside the decoding.
bool LoadedText::startsFit(const Stretch& stretch, qsizetype units, const void* place) const
{
    const qint64 from = stretch.unitStart;
    const qsizetype first = indexStarts.firstAbove(from);
    const qsizetype last = indexStarts.firstAbove(from + units, first);
    if (last - first != stretch.breaks)
        return false;
    for (qsizetype start = first; start != last; ++start) {
        const qint64 before = indexStarts.at(start) - 1 - from;
        const char16_t unit = oneByte ? char16_t(static_cast<const char*>(place)[before])
                                      : static_cast<const char16_t*>(place)[before];
        if (unit != u'\n')
            return false;
    }
    return true;
}

// A book that changed shows "?" where its text could not be had. A text whose index proved
// wrong shows blanks until it is scanned again: nothing, rather than anything the book does not
// say.
void LoadedText::fail(Outcome outcome, void* place, qsizetype units) const
{
    const bool byIndex = outcome == Outcome::NotAsCounted && !indexStarts.isEmpty();
    if (oneByte)
        std::fill_n(static_cast<char*>(place), units, byIndex ? ' ' : '?');
    else
        std::fill_n(static_cast<char16_t*>(place), units, byIndex ? u' ' : u'?');
    const std::lock_guard<std::mutex> lock(decodedMutex);
    if (failed.load())
        return;
    failedByIndex.store(byIndex);
    failed.store(true);
    if (forgetIndex)
        forgetIndex();
    if (failureHandler)
        failureHandler();
}

void LoadedText::throwIfFailed() const
{
    if (failed.load())
        throw FileError("The book changed on disk, or could no longer be read, while it was read");
}

void LoadedText::decodeStretch(size_t index) const
{
    const Stretch& stretch = stretches[index];
    const qsizetype units = unitsOf(index);
    const Outcome outcome = decodeInto(stretch, units);
    if (outcome != Outcome::Decoded)
        fail(outcome,
            oneByte ? static_cast<void*>(narrowUnits + stretch.unitStart)
                    : static_cast<void*>(wideUnits + stretch.unitStart),
            units);
    held.fetch_add(
        qint64(units) * (oneByte ? 1 : qint64(sizeof(QChar))), std::memory_order_relaxed);
    // Complete before the last stretch says it is decoded, so that whoever waits for it finds
    // the whole text complete. A text held in part needs its book to the end.
    if (decodedCount.fetch_add(1, std::memory_order_acq_rel) + 1 == stretches.size()
        && isHeldWhole()) {
        file.reset(); // every other stretch is read: the book need not stay open
        complete.store(true, std::memory_order_release);
    }
    {
        const std::lock_guard<std::mutex> lock(decodedMutex);
        states[index].store(Decoded, std::memory_order_release);
    }
    stretchDecoded.notify_all();
    if (isComplete() && completionHandler && !completionReported.exchange(true))
        completionHandler();
}

void LoadedText::readyFrom(qsizetype position, qsizetype count) const
{
    if (isComplete() || count <= 0)
        return;
    const size_t first = stretchAt(position);
    const size_t last = stretchAt(position + count - 1);
    decode(first, last);
    if (!isHeldWhole())
        holdWithinLimit(first, last);
}

// The stretches just asked for are the latest used; beyond the limit, the ones used least
// lately go back. Only the reading thread gives a stretch back, between its reads, and only
// while no thread of its own decodes. Once the book has failed, what is held stays: it cannot
// be had again.
void LoadedText::holdWithinLimit(size_t first, size_t last) const
{
    ++asks;
    for (size_t i = first; i <= last; ++i)
        lastAsked[i] = asks;
    if (!background.empty() || failed.load())
        return;
    while (held.load(std::memory_order_relaxed) > heldLimit) {
        size_t oldest = stretches.size();
        for (size_t i = 0; i < stretches.size(); ++i) {
            if ((i < first || i > last) && states[i].load(std::memory_order_relaxed) == Decoded
                && (oldest == stretches.size() || lastAsked[i] < lastAsked[oldest]))
                oldest = i;
        }
        if (oldest == stretches.size())
            return;
        giveBack(oldest);
    }
}

// The pages wholly within the stretch go back to the system; the pages it shares with its
// neighbours keep their text, which decoding it again writes the same.
void LoadedText::giveBack(size_t stretch) const
{
    const qint64 unitBytes = oneByte ? 1 : qint64(sizeof(QChar));
    const char* text
        = oneByte ? narrow.constData() : reinterpret_cast<const char*>(wide.constData());
    const auto begin
        = reinterpret_cast<std::uintptr_t>(text + stretches[stretch].unitStart * unitBytes);
    const auto end = begin + std::uintptr_t(unitsOf(stretch) * unitBytes);
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t to = end & ~(page - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    held.fetch_sub(qint64(unitsOf(stretch)) * unitBytes, std::memory_order_relaxed);
    decodedCount.fetch_sub(1, std::memory_order_acq_rel);
    states[stretch].store(Waiting, std::memory_order_release);
}

QChar LoadedText::at(qsizetype position) const
{
    if (position < 0 || position >= length)
        return QChar();
    readyFrom(position, 1);
    return oneByte ? QChar(uchar(narrow.constData()[position])) : wide.constData()[position];
}

void LoadedText::copy(qsizetype position, qsizetype count, QChar* out) const
{
    position = std::clamp<qsizetype>(position, 0, length);
    count = std::clamp<qsizetype>(count, 0, length - position);
    // A window at a time, so that a text held in part holds no more for a long copy.
    for (qsizetype done = 0; done < count;) {
        const qsizetype part = std::min(window(), count - done);
        readyFrom(position + done, part);
        if (oneByte) {
            const auto* from = reinterpret_cast<const uchar*>(narrow.constData()) + position + done;
            for (qsizetype i = 0; i < part; ++i)
                out[done + i] = QChar(from[i]);
        } else {
            std::memcpy(
                out + done, wide.constData() + position + done, size_t(part) * sizeof(QChar));
        }
        done += part;
    }
}

QString LoadedText::mid(qsizetype position, qsizetype count) const
{
    position = std::clamp<qsizetype>(position, 0, length);
    count = std::clamp<qsizetype>(count, 0, length - position);
    QString part(count, Qt::Uninitialized);
    copy(position, count, part.data());
    return part;
}

QString LoadedText::toString() const
{
    if (!isHeldWhole())
        return mid(0, length);
    completeNow();
    return oneByte ? QString::fromLatin1(narrow) : wide;
}

std::shared_ptr<const LoadedText> LoadedText::forAnotherThread(
    std::shared_ptr<const LoadedText> text, qint64 heldBytes)
{
    if (text->isHeldWhole() || !text->file)
        return text;
    auto own = std::make_shared<LoadedText>(text->file->duplicate(), text->stretches,
        text->encoding, text->length, text->oneByte, text->surrogates);
    own->holdAtMost(heldBytes > 0 ? heldBytes : text->heldLimit);
    own->setIndexChecks(text->indexStarts, text->forgetIndex);
    return own;
}

namespace {

    // The search text as a one-byte text holds it; none, for a search text with a character
    // that such a text cannot hold.
    std::optional<QByteArray> inOneByte(QStringView searched)
    {
        QByteArray latin1 = searched.toLatin1();
        if (QString::fromLatin1(latin1) != searched)
            return std::nullopt;
        return latin1;
    }

} // namespace

// Each window searches for the occurrences that start in it, to their ends past it.
qsizetype LoadedText::indexOf(QStringView searched, qsizetype from, qsizetype end) const
{
    from = std::max<qsizetype>(0, from);
    end = std::min(end, length);
    const qsizetype size = searched.size();
    if (from > end || size > end - from)
        return -1;
    const std::optional<QByteArray> latin1 = oneByte ? inOneByte(searched) : QByteArray();
    if (!latin1)
        return -1;
    for (qsizetype start = from; start <= end - size; start += window()) {
        const qsizetype to = std::min(end, start + window() + size - 1);
        readyFrom(start, to - start);
        const qsizetype found = firstIn(searched, *latin1, start, to);
        if (found >= 0)
            return found;
    }
    return -1;
}

qsizetype LoadedText::lastIndexOf(QStringView searched, qsizetype from, qsizetype first) const
{
    const qsizetype size = searched.size();
    if (size == 0 || size > length)
        return -1;
    const std::optional<QByteArray> latin1 = oneByte ? inOneByte(searched) : QByteArray();
    if (!latin1)
        return -1;
    first = std::max<qsizetype>(0, first);
    for (qsizetype last = std::min(from, length - size); last >= first; last -= window()) {
        const qsizetype start = std::max(first, last - window() + 1);
        readyFrom(start, last + size - start);
        const qsizetype found = lastIn(searched, *latin1, start, last + size);
        if (found >= 0)
            return found;
    }
    return -1;
}

qsizetype LoadedText::firstIn(
    QStringView searched, const QByteArray& latin1, qsizetype start, qsizetype end) const
{
    if (!oneByte) {
        const qsizetype found = QStringView(wide).mid(start, end - start).indexOf(searched);
        return found < 0 ? -1 : start + found;
    }
    const char* text = narrow.constData();
    const void* found
        = ::memmem(text + start, size_t(end - start), latin1.constData(), size_t(latin1.size()));
    return found ? static_cast<const char*>(found) - text : -1;
}

qsizetype LoadedText::lastIn(
    QStringView searched, const QByteArray& latin1, qsizetype start, qsizetype end) const
{
    if (!oneByte) {
        // From its last unit on, said outright: without it, Qt 6.4 looks for a one-unit text one
        // unit past the end of the part too.
        const QStringView part = QStringView(wide).mid(start, end - start);
        const qsizetype found = part.lastIndexOf(searched, part.size() - 1);
        return found < 0 ? -1 : start + found;
    }
    const char* text = narrow.constData();
    for (qsizetype last = end - latin1.size(); last >= start;) {
        const void* first = ::memrchr(text + start, latin1[0], size_t(last - start + 1));
        if (!first)
            return -1;
        const qsizetype at = static_cast<const char*>(first) - text;
        if (std::memcmp(text + at, latin1.constData(), size_t(latin1.size())) == 0)
            return at;
        last = at - 1;
    }
    return -1;
}

} // namespace book
