// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreading.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace document {

// The text of a book view, held once, with an index of where its paragraphs start.
//
// A piece table: the loaded text stays as it came (shared with whoever handed it over, never
// copied, and decoded as it is first needed), typing goes to an append-only buffer, and the text is
// the sequence of pieces of the two. An edit splits at most one piece and moves the paragraph
// starts behind it, so a keystroke in a large book costs no copy of the book. Each piece also
// knows where its text was read, so that a place in the edited text is one in the book's file.
// Positions count UTF-16 code units; a paragraph ends at its "\n" (not part of it) or at the end of
// the text.
class TextBuffer {
public:
    TextBuffer();
    explicit TextBuffer(QString text);
    // A book as it was read, whose paragraph starts are known already.
    explicit TextBuffer(book::BookText book);

    qsizetype size() const { return length; }
    bool isEmpty() const { return length == 0; }

    // The whole text. Unedited, this is the loaded string itself; after edits the pieces are
    // joined once and the join becomes the new loaded string.
    QString text() const;
    QString mid(qsizetype position, qsizetype count) const;
    QChar at(qsizetype position) const;
    // Whether a character may be in two halves (a surrogate pair): never in a text whose scan
    // found none, with nothing beyond the Basic Multilingual Plane typed into it.
    bool mayHoldSurrogates() const { return loaded->mayHoldSurrogates() || typedSurrogates; }
    bool operator==(const TextBuffer& other) const;

    // Whether the whole text is decoded and held, so that a search of it decodes nothing.
    bool isComplete() const { return loaded->isComplete(); }
    // As QStringView's functions of these names; they decode what they search, or wait for it.
    qsizetype indexOf(QStringView searched, qsizetype from) const
    {
        return indexOf(searched, from, length);
    }
    qsizetype lastIndexOf(QStringView searched, qsizetype from) const
    {
        return lastIndexOf(searched, from, 0);
    }
    // Within a stretch, as book::LoadedText's functions of these names.
    qsizetype indexOf(QStringView searched, qsizetype from, qsizetype end) const;
    qsizetype lastIndexOf(QStringView searched, qsizetype from, qsizetype first) const;

    // The text as it stands now, for a reader on another thread (a search aside): the loaded
    // text itself while no edit has changed it, else the pieces joined once, as a search joins
    // them. Later edits leave what it gave as it was.
    std::shared_ptr<const book::LoadedText> loadedText() const;

    void insert(qsizetype position, QStringView inserted);
    void remove(qsizetype position, qsizetype count);

    // Where a position lies in the text as it was read, before any edit: where the character at
    // it was read; inside typed text, where the typing was inserted; where text was removed, just
    // after the removed text; at the end of the text, the end of the text as read.
    qsizetype positionAsRead(qsizetype position) const;
    // The paragraph of the text as read that holds a position of it.
    qsizetype paragraphAtAsRead(qsizetype positionAsRead) const;

    // Where each paragraph starts, in order; the first is 0.
    const book::ParagraphStarts& paragraphStarts() const { return starts; }
    qsizetype paragraphCount() const { return qsizetype(starts.size()); }
    // No paragraph is longer than this: the longest of the book as it was read, and after edits
    // the longest of those they touched, when longer; -1 when not known.
    qsizetype longestParagraphBound() const { return longestBound; }
    qsizetype paragraphStart(qsizetype paragraph) const { return starts[size_t(paragraph)]; }
    // Position of the paragraph's line break, or the end of the text for the last paragraph.
    qsizetype paragraphEnd(qsizetype paragraph) const;
    qsizetype paragraphLength(qsizetype paragraph) const
    {
        return paragraphEnd(paragraph) - paragraphStart(paragraph);
    }
    // The paragraph holding the position; the end of a paragraph (its break) belongs to it.
    qsizetype paragraphAt(qsizetype position) const;

private:
    struct Piece {
        bool added; // in the added buffer, else in the loaded text
        bool typed; // added by an edit: still so once the pieces are joined into the loaded text
        qsizetype start;
        qsizetype length;
        // Where its text starts in the text as read; for typed text, where it was inserted.
        qsizetype startAsRead;
    };

    // Index of the piece holding the position and the position where that piece begins; a
    // position at the very end gives the piece count.
    std::pair<size_t, qsizetype> pieceAt(qsizetype position) const;
    void markEdited();
    // The paragraphs about positions from..to were edited: none is longer than the bound says.
    void widenLongestBound(qsizetype from, qsizetype to);
    void joinPieces(const QString& joined) const;
    void recountPieceStarts() const;
    void splitAt(qsizetype position, size_t* index);

    mutable std::shared_ptr<book::LoadedText> loaded;
    mutable QString added;
    mutable std::vector<Piece> pieces;
    mutable std::vector<qsizetype> pieceStarts;
    book::ParagraphStarts starts;
    // The paragraph starts of the text as read, kept from its first edit on.
    std::shared_ptr<const book::ParagraphStarts> startsAsRead;
    qsizetype length = 0;
    qsizetype lengthAsRead = 0;
    // Whether the pieces are the loaded text whole and in order, as before any edit and after
    // a join.
    mutable bool loadedInOrder = true;
    qsizetype longestBound = -1;
    bool typedSurrogates = false;
};

} // namespace document
