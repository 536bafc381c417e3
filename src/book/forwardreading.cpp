// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/forwardreading.h"

#include "book/loadedtext.h"

#include <algorithm>
#include <cstring>

namespace book {

ForwardReading::ForwardReading(const LoadedText& loaded, qsizetype block)
    : text(loaded)
    , length(loaded.size())
    , ownMemory(!loaded.isHeldWhole())
    , block(std::max<qsizetype>(1, block))
{
    if (ownMemory)
        return;
    end = length;
    if (text.isOneBytePerCharacter())
        narrow = text.narrow.constData();
    else
        wide = reinterpret_cast<const char16_t*>(text.wide.constData());
}

void ForwardReading::cover(qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, length);
    to = std::clamp<qsizetype>(to, from, length);
    // Most lines of a book lie in the window already.
    if (to == from || (ownMemory && from >= start && to <= end))
        return;
    // A text held whole keeps all it decodes, and is decoded whole sooner or later for its
    // reader: the block about the window is decoded at once.
    if (!ownMemory) {
        const qsizetype blockStart = from / block * block;
        if (blockStart != readied) {
            text.readyFrom(blockStart, std::min(length - blockStart, block));
            readied = blockStart;
        }
        if (to > blockStart + block)
            text.readyFrom(from, to - from);
        return;
    }
    coverStretches(text.stretchAt(from), text.stretchAt(to - 1));
}

// What the window holds already of the stretches asked for stays, moved to the front of the
// memory; the stretches before them go.
void ForwardReading::coverStretches(size_t firstAsked, size_t lastAsked)
{
    const std::vector<Stretch>& stretches = text.stretches;
    if (firstAsked >= next) {
        first = next = firstAsked;
        start = end = stretches[firstAsked].unitStart;
    } else if (firstAsked > first) {
        const qsizetype kept = stretches[firstAsked].unitStart;
        if (text.isOneBytePerCharacter())
            std::memmove(ownNarrow.data(), narrowAt(kept), size_t(end - kept));
        else
            std::memmove(ownWide.data(), wideAt(kept), size_t(end - kept) * sizeof(char16_t));
        first = firstAsked;
        start = kept;
    }
    if (lastAsked >= next)
        decodeAfter(next, lastAsked);
}

void ForwardReading::decodeAfter(size_t from, size_t last)
{
    const std::vector<Stretch>& stretches = text.stretches;
    const qsizetype newEnd = stretches[last].unitStart + text.unitsOf(last);
    const auto units = size_t(newEnd - start);
    if (text.isOneBytePerCharacter()) {
        if (ownNarrow.size() < units)
            ownNarrow.resize(units);
        narrow = ownNarrow.data();
    } else {
        if (ownWide.size() < units)
            ownWide.resize(units);
        wide = ownWide.data();
    }
    for (size_t i = from; i <= last; ++i) {
        const qsizetype count = text.unitsOf(i);
        const qsizetype at = stretches[i].unitStart;
        void* place = text.isOneBytePerCharacter()
            ? static_cast<void*>(ownNarrow.data() + (at - start))
            : static_cast<void*>(ownWide.data() + (at - start));
        // A book that changed under the reading, or whose index proved wrong, reads as the text
        // that failed to decode does.
        const LoadedText::Outcome outcome = text.decodeTo(stretches[i], count, place);
        if (outcome != LoadedText::Outcome::Decoded)
            text.fail(outcome, place, count);
    }
    end = newEnd;
    next = last + 1;
}

QString ForwardReading::mid(qsizetype position, qsizetype count) const
{
    position = std::clamp<qsizetype>(position, start, end);
    count = std::clamp<qsizetype>(count, 0, end - position);
    if (narrow)
        return QString::fromLatin1(narrowAt(position), count);
    return QString(reinterpret_cast<const QChar*>(wideAt(position)), count);
}

qsizetype ForwardReading::indexOf(QStringView searched, qsizetype from, qsizetype to) const
{
    from = std::max(from, start);
    to = std::min(to, end);
    if (to - from < searched.size())
        return -1;
    if (wide) {
        const qsizetype found = QStringView(wideAt(from), to - from).indexOf(searched);
        return found < 0 ? -1 : from + found;
    }
    if (searched != latin1Of) {
        latin1Of = searched.toString();
        const QByteArray bytes = searched.toLatin1();
        latin1 = QString::fromLatin1(bytes) == searched ? std::optional(bytes) : std::nullopt;
    }
    // A search text with a character beyond U+00FF is nowhere in a text that holds none.
    if (!latin1)
        return -1;
    const void* found
        = ::memmem(narrowAt(from), size_t(to - from), latin1->constData(), size_t(latin1->size()));
    return found ? from + (static_cast<const char*>(found) - narrowAt(from)) : -1;
}

} // namespace book
