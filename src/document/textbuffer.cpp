// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/textbuffer.h"

#include "book/linebreaks.h"

#include <algorithm>
#include <cstring>

namespace document {

// Edits splice a list of pieces and shift the paragraph starts; reads find their piece by binary
// search in pieceStarts, which has to match pieces entry for entry. An insertion works out where
// it falls in the text as read while the pieces still describe the text before it. Searches and
// whole reads of an edited text join it first, so these const methods replace the loaded text and
// the pieces, and an index into pieces does not outlast them.
TextBuffer::TextBuffer()
    : TextBuffer(QString())
{
}

TextBuffer::TextBuffer(QString text)
    : TextBuffer(book::BookText { std::make_shared<book::LoadedText>(text), { 0 } })
{
    // The delegated constructor got only the start 0; those after the breaks follow here.
    book::appendParagraphStarts(text, 0, starts);
}

// The initialisers run in the order the members are declared, so length can read loaded and
// lengthAsRead can read length.
TextBuffer::TextBuffer(book::BookText book)
    : loaded(std::move(book.text))
    , starts(std::move(book.paragraphStarts))
    , length(loaded->size())
    , lengthAsRead(length)
    , longestBound(book.longestParagraph)
{
    if (length > 0) {
        pieces.push_back({ false, false, 0, length, 0 });
        pieceStarts.push_back(0);
    }
    if (starts.empty())
        starts.push_back(0);
}

void TextBuffer::markEdited()
{
    loadedInOrder = false;
    // Taken once, by the first edit, so it has to run before starts is changed; a later join
    // leaves it alone.
    if (!startsAsRead)
        startsAsRead = std::make_shared<const book::ParagraphStarts>(starts);
}

QString TextBuffer::text() const
{
    if (loadedInOrder)
        return loaded->toString();
    // Copied out while the pieces still point into the old loaded text and the typed buffer, both
    // of which joinPieces lets go.
    QString joined = mid(0, length);
    joinPieces(joined);
    return joined;
}

// Later reads of the whole text, and of its parts, are then as cheap as before any edit. The
// pieces stay, merged where they continue each other, for where their text was read.
void TextBuffer::joinPieces(const QString& joined) const
{
    // A new object rather than a change to the old one, so whoever holds the earlier text through
    // loadedText keeps it as it was.
    loaded = std::make_shared<book::LoadedText>(joined);
    added.clear();
    std::vector<Piece> rejoined;
    qsizetype start = 0;
    for (const Piece& piece : pieces) {
        Piece* last = rejoined.empty() ? nullptr : &rejoined.back();
        // Loaded neighbours merge when the second was read where the first ends: one read at 0
        // with length 5, the next at 5. Typed ones merge when inserted at the same place, as their
        // startAsRead does not advance.
        const bool continues = last && last->typed == piece.typed
            && piece.startAsRead == last->startAsRead + (piece.typed ? 0 : last->length);
        if (continues)
            last->length += piece.length;
        else
            rejoined.push_back(
                Piece { false, piece.typed, start, piece.length, piece.startAsRead });
        start += piece.length;
    }
    pieces = std::move(rejoined);
    recountPieceStarts();
    loadedInOrder = true;
}

qsizetype TextBuffer::indexOf(QStringView searched, qsizetype from, qsizetype end) const
{
    if (!loadedInOrder)
        text();
    return loaded->indexOf(searched, from, end);
}

qsizetype TextBuffer::lastIndexOf(QStringView searched, qsizetype from, qsizetype first) const
{
    if (!loadedInOrder)
        text();
    return loaded->lastIndexOf(searched, from, first);
}

std::shared_ptr<const book::LoadedText> TextBuffer::loadedText() const
{
    if (!loadedInOrder)
        text();
    return loaded;
}

// Compared a part at a time, so that no whole book is made UTF-16 for it.
bool TextBuffer::operator==(const TextBuffer& other) const
{
    if (length != other.length)
        return false;
    constexpr qsizetype part = 1 << 16;
    for (qsizetype at = 0; at < length; at += part) {
        if (mid(at, part) != other.mid(at, part))
            return false;
    }
    return true;
}

std::pair<size_t, qsizetype> TextBuffer::pieceAt(qsizetype position) const
{
    // Finds the last piece starting at or before the position: with starts 0, 5 and 7, position 5
    // gives the second piece, so a boundary belongs to the piece after it.
    const auto after = std::upper_bound(pieceStarts.begin(), pieceStarts.end(), position);
    if (after == pieceStarts.begin())
        return { 0, 0 };
    const auto index = size_t(after - pieceStarts.begin() - 1);
    if (position >= pieceStarts[index] + pieces[index].length)
        return { pieces.size(), length };
    return { index, pieceStarts[index] };
}

QString TextBuffer::mid(qsizetype position, qsizetype count) const
{
    position = std::clamp<qsizetype>(position, 0, length);
    count = std::clamp<qsizetype>(count, 0, length - position);
    QString result(count, Qt::Uninitialized);
    QChar* out = result.data();
    auto [index, pieceStart] = pieceAt(position);
    while (count > 0 && index < pieces.size()) {
        const Piece& piece = pieces[index];
        const qsizetype offset = position - pieceStart;
        const qsizetype taken = std::min(count, piece.length - offset);
        if (piece.added)
            std::memcpy(
                out, added.constData() + piece.start + offset, size_t(taken) * sizeof(QChar));
        else
            loaded->copy(piece.start + offset, taken, out);
        out += taken;
        position += taken;
        count -= taken;
        pieceStart += piece.length;
        ++index;
    }
    return result;
}

QChar TextBuffer::at(qsizetype position) const
{
    if (position < 0 || position >= length)
        return QChar();
    const auto [index, pieceStart] = pieceAt(position);
    const Piece& piece = pieces[index];
    const qsizetype within = piece.start + position - pieceStart;
    return piece.added ? added.at(within) : loaded->at(within);
}

void TextBuffer::recountPieceStarts() const
{
    pieceStarts.resize(pieces.size());
    qsizetype start = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieceStarts[i] = start;
        start += pieces[i].length;
    }
}

// Makes the position a boundary between pieces; *index becomes the piece that starts there.
void TextBuffer::splitAt(qsizetype position, size_t* index)
{
    const auto [found, pieceStart] = pieceAt(position);
    *index = found;
    if (found >= pieces.size() || pieceStart == position)
        return;
    const Piece whole = pieces[found];
    const qsizetype head = position - pieceStart;
    pieces[found].length = head;
    // Splitting a loaded piece at offset 3 moves the tail's place in the text as read by 3; the
    // tail of a typed piece keeps the one insertion place.
    pieces.insert(pieces.begin() + qsizetype(found) + 1,
        Piece { whole.added, whole.typed, whole.start + head, whole.length - head,
            whole.startAsRead + (whole.typed ? 0 : head) });
    // Kept in step at once, since remove splits a second time before it recounts.
    pieceStarts.insert(pieceStarts.begin() + qsizetype(found) + 1, position);
    *index = found + 1;
}

void TextBuffer::insert(qsizetype position, QStringView inserted)
{
    position = std::clamp<qsizetype>(position, 0, length);
    const qsizetype count = inserted.size();
    if (count == 0)
        return;
    const qsizetype insertedAsRead = positionAsRead(position);
    markEdited();
    typedSurrogates = typedSurrogates
        || std::any_of(
            inserted.begin(), inserted.end(), [](QChar unit) { return unit.isSurrogate(); });

    // Typing extends the piece it typed last instead of making a piece a keystroke.
    const auto [index, pieceStart] = pieceAt(position);
    // Only a piece whose text ends the typed buffer can grow, since the new text is appended
    // there. The places as read must match too: once text just after the typing is removed, the
    // next insertion there lies further on as read and gets its own piece.
    const auto extends = [&](const Piece& piece) {
        return piece.added && piece.start + piece.length == added.size()
            && piece.startAsRead == insertedAsRead;
    };
    const bool extendsLast = index > 0 && pieceStart == position && extends(pieces[index - 1]);
    const bool extendsEnd = index == pieces.size() && !pieces.empty() && extends(pieces.back());
    if (extendsLast || extendsEnd) {
        pieces[index - 1].length += count;
        added.append(inserted);
        for (size_t i = index; i < pieces.size(); ++i)
            pieceStarts[i] += count;
    } else {
        size_t at = 0;
        splitAt(position, &at);
        pieces.insert(pieces.begin() + qsizetype(at),
            Piece { true, true, added.size(), count, insertedAsRead });
        added.append(inserted);
        recountPieceStarts();
    }
    length += count;

    // A start at the position itself stays, as the inserted text joins the paragraph that begins
    // there. The shifted starts lie beyond position + count, so the new ones go in before them in
    // order.
    const auto firstAfter = std::upper_bound(starts.begin(), starts.end(), position);
    for (auto it = firstAfter; it != starts.end(); ++it)
        *it += count;
    book::ParagraphStarts newStarts;
    book::appendParagraphStarts(inserted, position, newStarts);
    starts.insert(firstAfter, newStarts.begin(), newStarts.end());
    widenLongestBound(position, position + count);
}

void TextBuffer::remove(qsizetype position, qsizetype count)
{
    position = std::clamp<qsizetype>(position, 0, length);
    count = std::clamp<qsizetype>(count, 0, length - position);
    if (count == 0)
        return;
    markEdited();
    size_t first = 0;
    size_t last = 0;
    splitAt(position, &first);
    // This position lies behind the first split, so a piece it adds comes after first and leaves
    // that index valid.
    splitAt(position + count, &last);
    pieces.erase(pieces.begin() + qsizetype(first), pieces.begin() + qsizetype(last));
    length -= count;
    recountPieceStarts();

    // A paragraph start s follows the break at s - 1; that break is removed when
    // position <= s - 1 < position + count.
    const auto gone = std::upper_bound(starts.begin(), starts.end(), position);
    // In "ab\ncd\nef", with starts 0, 3 and 6, remove(2, 1) drops the start 3 and moves 6 to 5.
    const auto kept = std::upper_bound(gone, starts.end(), position + count);
    const auto shifted = starts.erase(gone, kept);
    for (auto it = shifted; it != starts.end(); ++it)
        *it -= count;
    widenLongestBound(position, position);
}

// A bound that only grows: a paragraph an edit shortened leaves it as high as it was, which
// only means that more paragraphs are looked at than need be.
void TextBuffer::widenLongestBound(qsizetype from, qsizetype to)
{
    // The edited paragraphs alone cannot bound the others, so an unknown bound stays unknown.
    if (longestBound < 0)
        return;
    for (qsizetype p = paragraphAt(from); p <= paragraphAt(to); ++p)
        longestBound = std::max(longestBound, paragraphLength(p));
}

qsizetype TextBuffer::positionAsRead(qsizetype position) const
{
    position = std::max<qsizetype>(0, position);
    // Checked before pieceAt, whose index at the end is past the last piece.
    if (position >= length)
        return lengthAsRead;
    const auto [index, pieceStart] = pieceAt(position);
    const Piece& piece = pieces[index];
    return piece.startAsRead + (piece.typed ? 0 : position - pieceStart);
}

qsizetype TextBuffer::paragraphAtAsRead(qsizetype positionAsRead) const
{
    // Before the first edit no copy exists, and starts is still that of the text as read.
    const book::ParagraphStarts& read = startsAsRead ? *startsAsRead : starts;
    const auto after = std::upper_bound(read.begin(), read.end(), positionAsRead);
    return std::max<qsizetype>(0, after - read.begin() - 1);
}

qsizetype TextBuffer::paragraphEnd(qsizetype paragraph) const
{
    return book::paragraphEnd(starts, size_t(paragraph), length);
}

qsizetype TextBuffer::paragraphAt(qsizetype position) const
{
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    return std::max<qsizetype>(0, after - starts.begin() - 1);
}

} // namespace document
