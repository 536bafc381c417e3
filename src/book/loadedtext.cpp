// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/loadedtext.h"

#include "book/fileerror.h"
#include "book/largepages.h"

#include <algorithm>
#include <cstring>

namespace book {

LoadedText::LoadedText(QString text)
    : wide(std::move(text))
    , length(wide.size())
{
}

LoadedText::LoadedText(std::unique_ptr<const ReadOnlyFile> bookFile,
    std::vector<Stretch> bookStretches, decoding::Encoding bookEncoding, qsizetype units,
    bool oneBytePerCharacter)
    : oneByte(oneBytePerCharacter)
    , length(units)
    , file(std::move(bookFile))
    , stretches(std::move(bookStretches))
    , encoding(bookEncoding)
    , states(new std::atomic<int>[stretches.size()])
{
    // Pages of the text that are not written yet take no memory.
    if (oneByte) {
        narrow = QByteArray(length, Qt::Uninitialized);
        adviseLargePages(narrow.constData(), size_t(length));
    } else {
        wide = QString(length, Qt::Uninitialized);
        adviseLargePages(wide.constData(), size_t(length) * sizeof(QChar));
    }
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
    if (isComplete() || !background.empty())
        return;
    const size_t threads = std::thread::hardware_concurrency() >= 2 ? 2 : 1;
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
    if (!isComplete())
        decode(0, stretches.size() - 1);
}

// The stretch holding the position: the last one starting at or before it, since a stretch
// that holds no units (the LF of a CR LF, alone) starts where the next one does.
size_t LoadedText::stretchAt(qsizetype position) const
{
    const auto after = std::upper_bound(stretches.begin(), stretches.end(), position,
        [](qsizetype at, const Stretch& stretch) { return at < stretch.unitStart; });
    return after == stretches.begin() ? 0 : size_t(after - stretches.begin() - 1);
}

void LoadedText::decode(size_t first, size_t last) const
{
    for (size_t i = first; i <= last; ++i) {
        int waiting = Waiting;
        if (states[i].compare_exchange_strong(waiting, Decoding))
            decodeStretch(i);
    }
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
bool LoadedText::decodeInto(const Stretch& stretch, qsizetype units) const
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
        return false;
    }
    bool pendingCr = stretch.afterCr;
    const auto decodeAs = [&](auto* text) {
        using Char = std::remove_pointer_t<decltype(text)>;
        Char* place = text + stretch.unitStart;
        decoding::UnitWriter<Char> writer { place, place + units };
        decoding::walk(encoding, bytes, qsizetype(size), pendingCr, writer);
        return !writer.overflowed && writer.out == writer.end && writer.breaks == stretch.breaks;
    };
    if (oneByte)
        return decodeAs(const_cast<char*>(narrow.constData()));
    return decodeAs(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(wide.constData())));
}

void LoadedText::fail(const Stretch& stretch, qsizetype units) const
{
    if (oneByte)
        std::fill_n(const_cast<char*>(narrow.constData()) + stretch.unitStart, units, '?');
    else
        std::fill_n(
            const_cast<QChar*>(wide.constData()) + stretch.unitStart, units, QLatin1Char('?'));
    const std::lock_guard<std::mutex> lock(decodedMutex);
    if (failed.load())
        return;
    failed.store(true);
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
    const qsizetype units = (index + 1 < stretches.size() ? stretches[index + 1].unitStart : length)
        - stretch.unitStart;
    if (!decodeInto(stretch, units))
        fail(stretch, units);
    // Complete before the last stretch says it is decoded, so that whoever waits for it finds
    // the whole text complete.
    if (decodedCount.fetch_add(1, std::memory_order_acq_rel) + 1 == stretches.size()) {
        file.reset(); // every other stretch is read: the book need not stay open
        complete.store(true, std::memory_order_release);
    }
    {
        const std::lock_guard<std::mutex> lock(decodedMutex);
        states[index].store(Decoded, std::memory_order_release);
    }
    stretchDecoded.notify_all();
}

void LoadedText::readyFrom(qsizetype position, qsizetype count) const
{
    if (!isComplete() && count > 0)
        decode(stretchAt(position), stretchAt(position + count - 1));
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
    readyFrom(position, count);
    if (!oneByte) {
        std::memcpy(out, wide.constData() + position, size_t(count) * sizeof(QChar));
        return;
    }
    const auto* from = reinterpret_cast<const uchar*>(narrow.constData()) + position;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = QChar(from[i]);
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
    completeNow();
    return oneByte ? QString::fromLatin1(narrow) : wide;
}

qsizetype LoadedText::indexOf(QStringView searched, qsizetype from) const
{
    completeNow();
    if (!oneByte)
        return QStringView(wide).indexOf(searched, from);
    from = std::max<qsizetype>(0, from);
    if (from > length || searched.size() > length - from)
        return -1;
    const QByteArray latin1 = searched.toLatin1();
    if (QString::fromLatin1(latin1) != searched)
        return -1; // a character the text cannot hold
    const char* text = narrow.constData();
    const void* found
        = ::memmem(text + from, size_t(length - from), latin1.constData(), size_t(latin1.size()));
    return found ? static_cast<const char*>(found) - text : -1;
}

qsizetype LoadedText::lastIndexOf(QStringView searched, qsizetype from) const
{
    completeNow();
    if (!oneByte)
        return QStringView(wide).lastIndexOf(searched, from);
    const QByteArray latin1 = searched.toLatin1();
    if (QString::fromLatin1(latin1) != searched || latin1.isEmpty())
        return -1;
    const char* text = narrow.constData();
    for (qsizetype last = std::min(from, length - latin1.size()); last >= 0;) {
        const void* first = ::memrchr(text, latin1[0], size_t(last + 1));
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
