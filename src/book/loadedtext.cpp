// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/loadedtext.h"

#include <algorithm>
#include <cstring>

namespace book {

LoadedText::LoadedText(QString text)
    : wide(std::move(text))
    , length(wide.size())
{
}

LoadedText::LoadedText(PageBuffer bookBytes, std::vector<Stretch> bookStretches,
    decoding::Encoding bookEncoding, qsizetype units, bool oneBytePerCharacter)
    : oneByte(oneBytePerCharacter)
    , length(units)
    , bytes(std::move(bookBytes))
    , stretches(std::move(bookStretches))
    , encoding(bookEncoding)
    , states(new std::atomic<int>[stretches.size()])
{
    // Pages of the text that are not written yet take no memory.
    if (oneByte)
        narrow = QByteArray(length, Qt::Uninitialized);
    else
        wide = QString(length, Qt::Uninitialized);
    for (size_t i = 0; i < stretches.size(); ++i)
        states[i].store(Waiting, std::memory_order_relaxed);
    complete.store(stretches.empty(), std::memory_order_release);
    if (stretches.empty())
        bytes.clear();
}

LoadedText::~LoadedText()
{
    stopping.store(true);
    if (background.joinable())
        background.join();
}

void LoadedText::decodeInBackground()
{
    if (isComplete() || background.joinable())
        return;
    background = std::thread([this] {
        for (size_t i = 0; i < stretches.size() && !stopping.load(std::memory_order_relaxed); ++i) {
            int waiting = Waiting;
            if (states[i].compare_exchange_strong(waiting, Decoding))
                decodeStretch(i);
        }
    });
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

void LoadedText::decodeStretch(size_t index) const
{
    const Stretch& stretch = stretches[index];
    bool pendingCr = stretch.afterCr;
    const unsigned char* from = bytes.data() + stretch.byteStart;
    const qsizetype size = qsizetype(stretch.byteEnd - stretch.byteStart);
    if (oneByte) {
        decoding::UnitWriter<char> writer { const_cast<char*>(narrow.constData())
            + stretch.unitStart };
        decoding::walk(encoding, from, size, pendingCr, writer);
    } else {
        auto* out = const_cast<char16_t*>(reinterpret_cast<const char16_t*>(wide.constData()));
        decoding::UnitWriter<char16_t> writer { out + stretch.unitStart };
        decoding::walk(encoding, from, size, pendingCr, writer);
    }
    bytes.release(stretch.byteStart, stretch.byteEnd);
    // Complete before the last stretch says it is decoded, so that whoever waits for it finds
    // the whole text complete.
    if (decodedCount.fetch_add(1, std::memory_order_acq_rel) + 1 == stretches.size()) {
        bytes.clear(); // every other stretch is decoded: no thread reads the bytes any more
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
