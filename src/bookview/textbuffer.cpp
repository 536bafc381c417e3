// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/textbuffer.h"

#include "book/linebreaks.h"

#include <algorithm>
#include <cstring>

namespace bookview {

// Keeps an editable text as a list of pieces, each a stretch either of the loaded text or of a
// buffer of added text that edits only append to. An edit splits, adds or drops pieces and moves
// the paragraph starts behind it, without rewriting the loaded text. Reads find their first piece
// by binary search over the pieces' positions, which must match the piece list after each edit.
// Asking for the whole text, or searching, first folds an edited text back into a single loaded
// piece, even though those methods are const.
TextBuffer::TextBuffer()
    : TextBuffer(QString())
{
}

TextBuffer::TextBuffer(QString text)
    : TextBuffer(book::BookText { std::make_shared<book::LoadedText>(text), { 0 } })
{
    book::appendParagraphStarts(text, 0, starts);
}

TextBuffer::TextBuffer(book::BookText book)
    : loaded(std::move(book.text))
    , starts(std::move(book.paragraphStarts))
    , length(loaded->size())
    , longestRead(book.longestParagraph)
{
    // An empty text has no pieces, yet it still has one paragraph, starting at 0.
    if (length > 0) {
        pieces.push_back({ false, 0, length });
        pieceStarts.push_back(0);
    }
    if (starts.empty())
        starts.push_back(0);
}

bool TextBuffer::isEdited() const
{
    if (pieces.empty())
        return loaded->size() != 0;
    // This looks at the pieces, not at the characters: a letter typed in the middle and removed
    // again leaves two loaded pieces, and the text still counts as edited.
    return pieces.size() > 1 || pieces[0].added || pieces[0].start != 0
        || pieces[0].length != loaded->size();
}

QString TextBuffer::text() const
{
    if (!isEdited())
        return loaded->toString();
    // Has to be read before anything below is cleared, since it is copied out of the loaded text
    // and the added buffer through the pieces.
    QString joined = mid(0, length);
    // Later reads of the whole text, and of its parts, are then as cheap as before any edit.
    loaded = std::make_shared<book::LoadedText>(joined);
    // Edits may have changed the longest paragraph, so the length known from loading no longer
    // holds; a negative value stands for not known.
    longestRead = -1;
    added.clear();
    pieces.clear();
    pieceStarts.clear();
    if (length > 0) {
        pieces.push_back(Piece { false, 0, length });
        pieceStarts.push_back(0);
    }
    return joined;
}

qsizetype TextBuffer::indexOf(QStringView searched, qsizetype from) const
{
    if (isEdited())
        text();
    return loaded->indexOf(searched, from);
}

qsizetype TextBuffer::lastIndexOf(QStringView searched, qsizetype from) const
{
    if (isEdited())
        text();
    return loaded->lastIndexOf(searched, from);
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
    // The piece is the last one starting at or before the position: with starts 0, 10 and 14,
    // position 10 falls in the second piece.
    const auto after = std::upper_bound(pieceStarts.begin(), pieceStarts.end(), position);
    if (after == pieceStarts.begin())
        return { 0, 0 };
    const auto index = size_t(after - pieceStarts.begin() - 1);
    // The end of the text lies in no piece; the index one past the last tells callers to append
    // there.
    if (position >= pieceStarts[index] + pieces[index].length)
        return { pieces.size(), length };
    return { index, pieceStarts[index] };
}

QString TextBuffer::mid(qsizetype position, qsizetype count) const
{
    position = std::clamp<qsizetype>(position, 0, length);
    // The count is clamped against what remains, so a caller may ask for more than there is, as
    // the comparison above does for its last part.
    count = std::clamp<qsizetype>(count, 0, length - position);
    QString result(count, Qt::Uninitialized);
    QChar* out = result.data();
    auto [index, pieceStart] = pieceAt(position);
    while (count > 0 && index < pieces.size()) {
        const Piece& piece = pieces[index];
        // Only the first piece can be entered part of the way in; for those after it the position
        // equals the piece's start and the offset is 0.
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
    ++asked;
    if (position < 0 || position >= length)
        return QChar();
    // The range check above guarantees a real piece here, as pieceAt gives an index past the end
    // only for positions at or beyond the end.
    const auto [index, pieceStart] = pieceAt(position);
    const Piece& piece = pieces[index];
    const qsizetype within = piece.start + position - pieceStart;
    return piece.added ? added.at(within) : loaded->at(within);
}

void TextBuffer::recountPieceStarts()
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
    // A piece of 10 units starting at 20 and split at 24 becomes one of 4 and one of 6, both still
    // pointing into the same source.
    const qsizetype head = position - pieceStart;
    pieces[found].length = head;
    pieces.insert(pieces.begin() + qsizetype(found) + 1,
        Piece { whole.added, whole.start + head, whole.length - head });
    pieceStarts.insert(pieceStarts.begin() + qsizetype(found) + 1, position);
    *index = found + 1;
}

void TextBuffer::insert(qsizetype position, QStringView inserted)
{
    position = std::clamp<qsizetype>(position, 0, length);
    const qsizetype count = inserted.size();
    if (count == 0)
        return;

    // Typing extends the piece it typed last instead of making a piece a keystroke.
    const auto [index, pieceStart] = pieceAt(position);
    // A piece can grow only while it ends where the added buffer ends; otherwise its longer length
    // would take in characters that belong to another insertion.
    const bool extendsLast = index > 0 && pieceStart == position && pieces[index - 1].added
        && pieces[index - 1].start + pieces[index - 1].length == added.size();
    const bool extendsEnd = index == pieces.size() && !pieces.empty() && pieces.back().added
        && pieces.back().start + pieces.back().length == added.size();
    if (extendsLast || extendsEnd) {
        pieces[index - 1].length += count;
        added.append(inserted);
        for (size_t i = index; i < pieces.size(); ++i)
            pieceStarts[i] += count;
    } else {
        size_t at = 0;
        splitAt(position, &at);
        // The piece takes the buffer's size as its start, so it must be made before the characters
        // are appended.
        pieces.insert(pieces.begin() + qsizetype(at), Piece { true, added.size(), count });
        added.append(inserted);
        recountPieceStarts();
    }
    length += count;

    // A paragraph starting exactly at the position keeps its start, and the inserted text becomes
    // its beginning. With starts 0 and 6, inserting "a\nb" at 6 leaves both and adds 8.
    const auto firstAfter = std::upper_bound(starts.begin(), starts.end(), position);
    for (auto it = firstAfter; it != starts.end(); ++it)
        *it += count;
    book::ParagraphStarts newStarts;
    book::appendParagraphStarts(inserted, position, newStarts);
    // The new starts lie beyond the position and no further than the end of the insertion, so
    // placing them before the shifted ones keeps the list increasing.
    starts.insert(firstAfter, newStarts.begin(), newStarts.end());
}

void TextBuffer::remove(qsizetype position, qsizetype count)
{
    position = std::clamp<qsizetype>(position, 0, length);
    count = std::clamp<qsizetype>(count, 0, length - position);
    if (count == 0)
        return;
    size_t first = 0;
    size_t last = 0;
    splitAt(position, &first);
    // Splitting at the later position second leaves the first index valid, because pieces are then
    // added only behind it.
    splitAt(position + count, &last);
    pieces.erase(pieces.begin() + qsizetype(first), pieces.begin() + qsizetype(last));
    length -= count;
    recountPieceStarts();

    // A paragraph start s follows the break at s - 1; that break is removed when
    // position <= s - 1 < position + count.
    const auto gone = std::upper_bound(starts.begin(), starts.end(), position);
    // With starts 0, 4 and 8, removing 2 units from 3 takes out the break at 3: the start 4 goes
    // and 8 becomes 6.
    const auto kept = std::upper_bound(gone, starts.end(), position + count);
    const auto shifted = starts.erase(gone, kept);
    for (auto it = shifted; it != starts.end(); ++it)
        *it -= count;
}

qsizetype TextBuffer::paragraphEnd(qsizetype paragraph) const
{
    // The end leaves out the line break, which sits one unit before the next start; the last
    // paragraph has none and ends with the text.
    return size_t(paragraph) + 1 < starts.size() ? starts[size_t(paragraph) + 1] - 1 : length;
}

qsizetype TextBuffer::paragraphAt(qsizetype position) const
{
    // A position on a line break belongs to the paragraph that the break ends, and one before the
    // text gives the first paragraph.
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    return std::max<qsizetype>(0, after - starts.begin() - 1);
}

} // namespace bookview
